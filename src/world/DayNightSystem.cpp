/*
 * Lights the scene by blending between eight keyframes set three hours apart. A new day copies one
 * variant of each keyframe into _daySetting; a new minute picks the two neighbouring slots and the
 * weight between them, then applies fog, light and sky. Grass and bush glow is refreshed less
 * often, at a rate set by the quality level, and the sun-and-moon pivot turns every frame. These
 * steps share _from, _to and _lerpValue, so CalculateValue has to run before the results are
 * applied. UpdateDeviceTime shows a fixed clock time instead, until the next game minute.
 */
#include "world/DayNightSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "foundation/QualitySystem.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "world/DayNightSettingAsset.h"

#include <cmath>
#include <ctime>

namespace fp {

FP_REGISTER(DayNightSystem);
FP_REGISTER(DayNightSettingAsset);

void DayNightSettingAsset::Describe(TypeBuilder<DayNightSettingAsset>& t) {
    t.Field("Hour", &DayNightSettingAsset::Hour).Field("_fogColor", &DayNightSettingAsset::_fogColor)
        .Field("_lightIntensive", &DayNightSettingAsset::_lightIntensive).Field("_directionalColor", &DayNightSettingAsset::_directionalColor)
        .Field("_ambientColor", &DayNightSettingAsset::_ambientColor)
        .Field("_skyboxCubemapTransition", &DayNightSettingAsset::_skyboxCubemapTransition)
        .Field("_skyboxCubemapExposure", &DayNightSettingAsset::_skyboxCubemapExposure)
        .Field("_skyboxCubemapTintColor", &DayNightSettingAsset::_skyboxCubemapTintColor)
        .Field("_rotationSunMoonZ", &DayNightSettingAsset::_rotationSunMoonZ)
        .Field("_grassEmissiveColor", &DayNightSettingAsset::_grassEmissiveColor)
        .Field("_bushEmissiveColor", &DayNightSettingAsset::_bushEmissiveColor);
}

void DayNightSystem::DayNightSetting::Describe(TypeBuilder<DayNightSetting>& t) {
    t.Field("Hour", &DayNightSetting::Hour).Field("_fogColor", &DayNightSetting::_fogColor)
        .Field("_lightIntensive", &DayNightSetting::_lightIntensive).Field("_directionalColor", &DayNightSetting::_directionalColor)
        .Field("_ambientColor", &DayNightSetting::_ambientColor).Field("_skyboxCubemapTransition", &DayNightSetting::_skyboxCubemapTransition)
        .Field("_skyboxCubemapExposure", &DayNightSetting::_skyboxCubemapExposure)
        .Field("_skyboxCubemapTintColor", &DayNightSetting::_skyboxCubemapTintColor)
        .Field("_rotationSunMoonZ", &DayNightSetting::_rotationSunMoonZ).Field("_grassColor", &DayNightSetting::_grassColor)
        .Field("_bushColor", &DayNightSetting::_bushColor);
}

void DayNightSystem::Describe(TypeBuilder<DayNightSystem>& t) {
    t.Field("_dayHour00", &DayNightSystem::_dayHour00).Field("_dayHour03", &DayNightSystem::_dayHour03)
        .Field("_dayHour06", &DayNightSystem::_dayHour06).Field("_dayHour09", &DayNightSystem::_dayHour09)
        .Field("_dayHour12", &DayNightSystem::_dayHour12).Field("_dayHour15", &DayNightSystem::_dayHour15)
        .Field("_dayHour18", &DayNightSystem::_dayHour18).Field("_dayHour21", &DayNightSystem::_dayHour21)
        .Field("_directionalLight", &DayNightSystem::_directionalLight).Field("_grassMaterial", &DayNightSystem::_grassMaterial)
        .Field("_bushMaterial", &DayNightSystem::_bushMaterial).Field("_rotationObject", &DayNightSystem::_rotationObject)
        .Field("_lerpValue", &DayNightSystem::_lerpValue).Field("_from", &DayNightSystem::_from).Field("_to", &DayNightSystem::_to)
        .Field("_updateMaterialMinutes", &DayNightSystem::_updateMaterialMinutes).Field("_isTimeFixed", &DayNightSystem::_isTimeFixed);
    // Start schedules this method by name, so the string here and the one given to Invoke must
    // match.
    t.Method("UpdateMaterials", &DayNightSystem::UpdateMaterials);
}

namespace {
// Blending works on copies, so the day's settings can be replaced without touching the assets. The
// glow colours change name on the way: the asset's emissive fields become _grassColor and
// _bushColor.
DayNightSystem::DayNightSetting Copy(const DayNightSettingAsset& a) {
    DayNightSystem::DayNightSetting s;
    s.Hour = static_cast<int>(a.Hour);
    s._fogColor = a._fogColor;
    s._lightIntensive = a._lightIntensive;
    s._directionalColor = a._directionalColor;
    s._ambientColor = a._ambientColor;
    s._skyboxCubemapTransition = a._skyboxCubemapTransition;
    s._skyboxCubemapExposure = a._skyboxCubemapExposure;
    s._skyboxCubemapTintColor = a._skyboxCubemapTintColor;
    s._rotationSunMoonZ = a._rotationSunMoonZ;
    s._grassColor = a._grassEmissiveColor;
    s._bushColor = a._bushEmissiveColor;
    return s;
}

// Alpha is left alone; only the colour channels are scaled, and a factor above 1 can take them
// past 1.
Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The angle from a to b by the shorter way round, in degrees.
float LerpAngle(float a, float b, float t) {
    // fmod keeps the sign, so the difference lies between -360 and 360 and one correction is
    // enough. From 350 to 10 it is -340, which becomes +20; halfway gives 360, as the result is
    // not wrapped.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return a + delta * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

const std::vector<DayNightSettingAsset*>& DayNightSystem::Array(int slot) const {
    // The order is the time of day: slot times three is the hour, the same numbering
    // CalculateValue produces. The index is not checked, so it must be from 0 to 7.
    const std::vector<DayNightSettingAsset*>* arrays[Slots] = {&_dayHour00, &_dayHour03, &_dayHour06, &_dayHour09,
                                                               &_dayHour12, &_dayHour15, &_dayHour18, &_dayHour21};
    return *arrays[slot];
}

void DayNightSystem::Awake() {
    // The 00:00 list sets how many variants there are. A shorter list is only logged here;
    // OnNewDay does the substituting.
    for (int s = 0; s < Slots; ++s)
        if (Array(s).size() < _dayHour00.size())
            Log::Error("Day-night '{}': the {:02d}:00 keyframes have {} variants, fewer than the {} of 00:00; the last one stands in",
                       GetGameObject().Path(), s * HoursBetweenSettings, Array(s).size(), _dayHour00.size());
    TimeSystem::NewMinute.Attach(this, &DayNightSystem::OnNewMinute);
    TimeSystem::NewDay.Attach(this, &DayNightSystem::OnNewDay);
    QualitySystem::OnSetQualityLevel.Attach(this, &DayNightSystem::OnSetQualityLevel);
    _isEventsSet = true;
}

void DayNightSystem::OnDestroy() {
    // The events belong to other classes and can outlive this object, so its handlers must be
    // taken off. The flag skips this when Awake never attached them.
    if (!_isEventsSet) return;
    TimeSystem::NewMinute.Detach(this, &DayNightSystem::OnNewMinute);
    TimeSystem::NewDay.Detach(this, &DayNightSystem::OnNewDay);
    QualitySystem::OnSetQualityLevel.Detach(this, &DayNightSystem::OnSetQualityLevel);
    _isEventsSet = false;
}

void DayNightSystem::Start() {
    // Fills the settings at once, without waiting for a NewDay; until then the blends would use
    // default values.
    OnNewDay(TimeSystem::Instance() ? TimeSystem::Instance()->ActiveDay() : 0);
    Invoke("UpdateMaterials", 0.3f);
}

void DayNightSystem::OnNewDay(int day) {
    // Also protects the modulo below from a zero divisor. Without 00:00 keyframes the settings
    // stay as they are, even if other hours have some.
    if (_dayHour00.empty()) return;
    const int variants = static_cast<int>(_dayHour00.size());
    // Adding the count keeps the index from going negative: with 3 variants, day 7 gives 1 and day
    // -1 gives 2.
    const int k = ((day % variants) + variants) % variants;
    for (int s = 0; s < Slots; ++s) {
        const auto& array = Array(s);
        if (array.empty()) continue;
        // Variant 2 of a list with two entries falls back to entry 1. An empty list or a null
        // asset keeps the slot's previous setting.
        const DayNightSettingAsset* asset = array[std::min(static_cast<size_t>(k), array.size() - 1)];
        if (asset) _daySetting[static_cast<size_t>(s)] = Copy(*asset);
    }
}

void DayNightSystem::CalculateValue(int minutes) {
    // At 08:20, 500 minutes, the part is 2 (06:00), the weight is (500 - 360) / 180, about 0.78,
    // and the blend runs from slot 2 to 3. At 22:30 the part is 7 with weight 0.5, and the target
    // wraps to slot 0 for midnight.
    const int part = (minutes / 60) / HoursBetweenSettings;
    const int span = HoursBetweenSettings * 60;
    _lerpValue = static_cast<float>(minutes - part * span) / static_cast<float>(span);
    _from = part % Slots;
    _to = part + 1 >= Slots ? 0 : part + 1;
}

void DayNightSystem::OnNewMinute(int minute) {
    // A new game minute ends the fixed clock time and gives control back to the game's time.
    _isTimeFixed = false;
    // The blend uses the minutes since the day began; the minute argument only decides when the
    // materials are refreshed.
    CalculateValue(TimeSystem::Instance() ? TimeSystem::Instance()->GetMinutesSinceDayStart() : 0);
    ApplyLighting();
    // With a step of 12, minutes 12, 24 and 36 refresh the materials. The first call does so
    // whatever the minute, and a step of zero switches this off and avoids dividing by it.
    if (_updateMaterialMinutes > 0 && (minute % _updateMaterialMinutes == 0 || !_isInitialized)) {
        UpdateMaterials();
        _isInitialized = true;
    }
}

void DayNightSystem::ApplyLighting() {
    const DayNightSetting& a = _daySetting[static_cast<size_t>(_from)];
    const DayNightSetting& b = _daySetting[static_cast<size_t>(_to)];
    const float v = _lerpValue;
    RenderSettings& scene = RenderSettings::Current();
    // Fog has to be set before the sky, because the plain sky further down reads it back from the
    // scene.
    scene._fogColor = Color::Lerp(a._fogColor, b._fogColor, v);
    scene._ambientColor = Color::Lerp(a._ambientColor, b._ambientColor, v);
    if (Light* sun = _directionalLight.Get()) {
        sun->SetIntensity(math::Lerp(a._lightIntensive, b._lightIntensive, v));
        sun->SetColor(Color::Lerp(a._directionalColor, b._directionalColor, v));
    }
    const float transition = math::Lerp(a._skyboxCubemapTransition, b._skyboxCubemapTransition, v);
    const float exposure = math::Lerp(a._skyboxCubemapExposure, b._skyboxCubemapExposure, v);
    const Color tint = Color::Lerp(a._skyboxCubemapTintColor, b._skyboxCubemapTintColor, v);
    if (Material* sky = scene._skybox) {
        // Each property is looked up first, so a sky material that lacks one still receives the
        // others.
        if (sky->HasProperty("_CubemapTransition")) sky->SetFloat("_CubemapTransition", transition);
        if (sky->HasProperty("_Exposure")) sky->SetFloat("_Exposure", exposure);
        if (sky->HasProperty("_TintColor")) sky->SetColor("_TintColor", tint);
    } else {
        // A scene with the plain three-colour sky: the tint lit by the exposure above, fading to the fog below.
        scene._skyTopColor = Scale(tint, exposure);
        // The horizon lies 60% of the way to the fog: a top red of 1.0 and a fog red of 0.5 give
        // 0.7.
        scene._skyHorizonColor = Color::Lerp(scene._skyTopColor, scene._fogColor, 0.6f);
        scene._skyBottomColor = scene._fogColor;
    }
}

// Uses the weight left by the latest CalculateValue and computes no time itself. Between calls the
// plants keep their last glow while the rest of the light moves on.
void DayNightSystem::UpdateMaterials() {
    const DayNightSetting& a = _daySetting[static_cast<size_t>(_from)];
    const DayNightSetting& b = _daySetting[static_cast<size_t>(_to)];
    if (_grassMaterial) _grassMaterial->SetColor("_Emission", Color::Lerp(a._grassColor, b._grassColor, _lerpValue));
    if (_bushMaterial) _bushMaterial->SetColor("_Emission", Color::Lerp(a._bushColor, b._bushColor, _lerpValue));
}

void DayNightSystem::ApplySunMoon(float offset) {
    Transform* pivot = _rotationObject.Get();
    if (!pivot) return;
    // The weight spans 180 minutes, so an offset of 1 moves it by one minute's worth and smooths
    // the turn between minute events. LerpAngle clamps the sum, so the pivot cannot overshoot the
    // next keyframe.
    const float z = LerpAngle(_daySetting[static_cast<size_t>(_from)]._rotationSunMoonZ, _daySetting[static_cast<size_t>(_to)]._rotationSunMoonZ,
                              _lerpValue + offset / 180.0f);
    // Only z is driven; the pivot's other two angles are kept.
    const Vector3 e = pivot->LocalEulerAngles();
    pivot->SetLocalEulerAngles({e.x, e.y, z});
}

void DayNightSystem::Update() {
    // While the time is fixed the pivot stays where UpdateDeviceTime put it; otherwise the next
    // frame would add the game's second offset.
    if (_isTimeFixed) return;
    ApplySunMoon(TimeSystem::Instance() ? TimeSystem::Instance()->GetSecondOffset() : 0.0f);
}

void DayNightSystem::OnSetQualityLevel(QualityTypes quality) {
    // Higher quality means a shorter step, from 12 minutes on Low to 5 on Ultra. The new step is
    // first used at the next minute event.
    switch (quality) {
    case QualityTypes::Low: _updateMaterialMinutes = 12; break;
    case QualityTypes::Middle: _updateMaterialMinutes = 10; break;
    case QualityTypes::High: _updateMaterialMinutes = 8; break;
    case QualityTypes::Ultra: _updateMaterialMinutes = 5; break;
    }
}

void DayNightSystem::UpdateDeviceTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a local struct rather than the static buffer that plain localtime shares between
    // callers.
    localtime_r(&now, &local);
    UpdateDeviceTime(local.tm_hour, local.tm_min);
}

void DayNightSystem::UpdateDeviceTime(int hour, int minute) {
    // Set first so that Update leaves the pivot alone from now on.
    _isTimeFixed = true;
    // Takes the first variant of each slot whatever the day is. These copies stay in _daySetting
    // until the next OnNewDay.
    for (int s = 0; s < Slots; ++s)
        if (!Array(s).empty() && Array(s)[0]) _daySetting[static_cast<size_t>(s)] = Copy(*Array(s)[0]);
    CalculateValue(hour * 60 + minute);
    ApplyLighting();
    // Update no longer turns the pivot, so it is placed once here, with no offset within the
    // minute.
    ApplySunMoon(0);
}

} // namespace fp
