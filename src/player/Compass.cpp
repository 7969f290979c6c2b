/*
 * Turns world directions into x offsets on a heading strip. Start derives the pixels per degree
 * that every placement multiplies by. On each unpaused frame the player's pose scrolls the strip
 * and its labels, expired markers are dropped, and the remaining icons are placed by angle and
 * distance. CreateMarker adds a copy of the template to that same list, and PredefinedCompassPoint
 * requests one after a delay, trying again while there is no compass.
 */
#include "player/Compass.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerManager.h"
#include "screens/SoundSystem.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(Marker);
FP_REGISTER(Compass);
FP_REGISTER(PredefinedCompassPoint);

namespace {
Vector2 Ground(const Vector3& v) { return {v.x, v.z}; }

// Maps an angle into -180 up to but not including 180, so 350 becomes -10. fmod keeps the sign of
// its input, hence the correction: -190 gives -10, then 350, then 170.
float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}
} // namespace

// --- Marker --------------------------------------------------------------------------------------

void Marker::Describe(TypeBuilder<Marker>& t) {
    t.Field("_icon", &Marker::_icon)
        .Field("_iconsCollection", &Marker::_iconsCollection)
        .Field("_targetTransform", &Marker::_targetTransform)
        .Field("_lastTargetPos", &Marker::_lastTargetPos)
        .Field("_type", &Marker::_type);
}

void Marker::Init(MarkerTypes type, Transform* target) {
    // A copied marker draws with its own image.
    if (!_icon) _icon = GetComponent<Image>();
    _type = type;
    _targetTransform = Handle<Transform>(target);
    // A null target leaves the stored position alone, and Position() then answers with that.
    if (target) _lastTargetPos = target->Position();
    // The enum value doubles as the index into the sprites. A value beyond the collection keeps
    // the current sprite and logs a warning.
    const auto index = static_cast<std::size_t>(type);
    if (_icon && index < _iconsCollection.size()) _icon->sprite = _iconsCollection[index];
    else if (_icon) Log::Warning("Compass marker: no icon for {}", EnumName(type));
}

Vector2 Marker::Position() const {
    return Ground(_targetTransform ? _targetTransform->Position() : _lastTargetPos);
}

// --- Compass -------------------------------------------------------------------------------------

void Compass::Describe(TypeBuilder<Compass>& t) {
    t.Field("_markerTemplate", &Compass::_markerTemplate)
        .Field("_compassImage", &Compass::_compassImage)
        .Field("_anglePanelController", &Compass::_anglePanelController)
        .Field("_maxDistance", &Compass::_maxDistance)
        .Field("_hideMarkerPosition", &Compass::_hideMarkerPosition)
        .Field("_imageMaxScale", &Compass::_imageMaxScale)
        .Field("_imageMinScale", &Compass::_imageMinScale)
        .Field("_imageMaxAlpha", &Compass::_imageMaxAlpha)
        .Field("_imageMinAlpha", &Compass::_imageMinAlpha)
        .Field("_headingLabels", &Compass::_headingLabels)
        .Field("_questMarkers", &Compass::_questMarkers)
        .Field("_stripRectX", &Compass::_stripRectX)
        .Field("_compassUnit", &Compass::_compassUnit)
        .Field("_isActive", &Compass::_isActive);
    t.Method("OnNavigationPanelClick", &Compass::OnNavigationPanelClick);
}

void Compass::Start() {
    RectTransform* strip = _compassImage ? _compassImage->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // A strip 900 wide gives 5 pixels per degree. This is computed once, so a later change of the
    // strip's width is not followed.
    _compassUnit = strip ? strip->Size().x / VisibleDegrees : 0.0f;
    if (_compassUnit <= 0) Log::Warning("Compass: the strip has no width; every marker stands at its centre");
}

// atan2 of the cross and dot products gives the signed angle whatever the vectors' lengths. If
// either vector is zero, as when the player stands exactly on the target, the result is 0 and the
// marker sits at the centre.
float Compass::SignedAngle(Vector2 from, Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    if (cross == 0 && dot == 0) return 0;
    return std::atan2(cross, dot) * 180.0f / 3.14159265f;
}

float Compass::MarkerX(Vector2 player, Vector2 forward, Vector2 target, float unit) {
    // The order of the arguments sets the side. Facing (0, 1) with the target at offset (1, 0),
    // cross is 1 and dot 0, so the angle is +90; at 5 pixels per degree x is 450. Swapping them
    // would mirror the strip.
    return SignedAngle(target - player, forward) * unit;
}

Compass::Look Compass::LookAt(float distance) const {
    // The first test also keeps a zero maximum out of the division below.
    if (_maxDistance <= 0 || distance > _maxDistance) return {_imageMinScale, _imageMinAlpha};
    const float k = 1.0f - distance / _maxDistance;
    // With the default limits and a range of 200, a target at 50 gives 0.75 for both; at 150, k is
    // 0.25 and the minimums 0.5 and 0.4 apply. std::clamp needs each minimum to be no greater than
    // its maximum.
    return {std::clamp(k, _imageMinScale, _imageMaxScale), std::clamp(k, _imageMinAlpha, _imageMaxAlpha)};
}

float Compass::Pinned(float x) const {
    if (std::fabs(x) <= _hideMarkerPosition) return x;
    return x < 0 ? -_hideMarkerPosition : _hideMarkerPosition;
}

Marker* Compass::CreateMarker(MarkerTypes type, Transform* target) {
    if (!_markerTemplate || !_compassImage) {
        Log::Warning("Compass: no marker template or strip; no marker for {}", EnumName(type));
        return nullptr;
    }
    GameObject* copy = Engine::Current().Instantiate(_markerTemplate->GetGameObject(), &_compassImage->GetTransform());
    Marker* marker = copy ? copy->GetComponent<Marker>() : nullptr;
    if (!marker) return nullptr;
    copy->SetName("Marker " + std::string(EnumName(type)));
    // The template is kept inactive, so the copy is switched on explicitly.
    copy->SetActive(true);
    marker->Init(type, target);
    _questMarkers.emplace_back(marker);
    // Places the new icon at once instead of on the next frame, and also while the compass is
    // paused, since the pause flag gates Update alone.
    UpdateCompass();
    return marker;
}

void Compass::DeleteQuestMarker(Marker* marker) {
    auto it = std::find_if(_questMarkers.begin(), _questMarkers.end(), [marker](const Handle<Marker>& h) { return h.Get() == marker; });
    // A null argument could match an expired handle, whose Get() is null as well, so it is refused
    // before anything is erased.
    if (it == _questMarkers.end() || !marker) return;
    _questMarkers.erase(it);
    // The icon is switched off here, not destroyed.
    marker->GetGameObject().SetActive(false);
}

void Compass::OnNavigationPanelClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    OnDescriptionClick.Raise(GetTransform().Position(), Services::Localization().Get("Description_Compass"));
}

void Compass::Update() {
    if (_isActive) UpdateCompass();
}

void Compass::UpdateCompass() {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    const Transform& body = player->GetTransform();
    ScrollStrip(body.LocalEulerAngles().y);
    const Vector2 at = Ground(body.Position());
    Vector2 forward = Ground(body.Forward());
    // Facing straight up or down leaves no ground direction, and normalizing a zero vector would
    // yield NaN positions. Left at zero, it makes every angle 0.
    if (glm::length(forward) > 0) forward = glm::normalize(forward);
    // Must precede the loop, which dereferences each handle without a test.
    std::erase_if(_questMarkers, [](const Handle<Marker>& h) { return !h; });
    for (const Handle<Marker>& marker : _questMarkers) PlaceMarker(*marker.Get(), at, forward);
}

void Compass::PlaceMarker(Marker& marker, Vector2 player, Vector2 forward) {
    Transform& icon = marker.GetTransform();
    const float x = MarkerX(player, forward, marker.Position(), _compassUnit);
    icon.SetLocalPosition({x, 0, 0});
    // Distance is measured on the ground plane, so a target high above the player does not shrink
    // for its height.
    const Look look = LookAt(glm::length(player - marker.Position()));
    icon.SetLocalScale(Vector3(look.scale));
    if (Image* image = marker.GetImage()) image->color = Color(1, 1, 1, look.alpha);
    // Reads back the raw x set above and limits it. At 5 pixels per degree and a limit of 300,
    // targets more than 60 degrees to either side stick to the edge.
    icon.SetLocalPosition({Pinned(icon.LocalPosition().x), 0, 0});
}

// The strip's texture covers a full turn and shows half of it; the heading labels stand where
// that texture would show their heading.
void Compass::ScrollStrip(float yaw) {
    // A full turn moves the rectangle by one texture width, so a yaw of 90 adds 0.25 to the offset
    // used at yaw 0.
    _stripRectX = _anglePanelController + yaw / 360.0f;
    const std::size_t count = _headingLabels.size();
    for (std::size_t i = 0; i < count; ++i) {
        Text* label = _headingLabels[i].Get();
        if (!label) continue;
        const float heading = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        // With eight labels, index 1 stands for 45. At yaw 350 the difference of -305 wraps to 55,
        // so the label sits 55 degrees right of centre instead of far off to the left.
        const float offset = Wrap180(heading - yaw);
        Transform& t = label->GetTransform();
        t.SetLocalPosition({offset * _compassUnit, t.LocalPosition().y, 0});
        label->GetGameObject().SetActive(std::fabs(offset) < VisibleDegrees / 2);
    }
}

// --- Fixed points --------------------------------------------------------------------------------

void PredefinedCompassPoint::Describe(TypeBuilder<PredefinedCompassPoint>& t) {
    t.Field("_type", &PredefinedCompassPoint::_type).Field("_marker", &PredefinedCompassPoint::_marker);
    t.Method("InitMarker", &PredefinedCompassPoint::InitMarker);
}

void PredefinedCompassPoint::Start() { Invoke("InitMarker", DelayBeforeInit); }

void PredefinedCompassPoint::InitMarker() {
    Compass* compass = match::FindFirst<Compass>(true);
    if (!compass) {
        Invoke("InitMarker", DelayBeforeInit);
        return;
    }
    // The retry covers a missing compass alone: if CreateMarker returns null, the handle stays
    // empty and no new attempt is scheduled.
    _marker = Handle<Marker>(compass->CreateMarker(_type, &GetTransform()));
}

} // namespace fp
