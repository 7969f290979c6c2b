// Frostpath: day and night. Fog, the sun light, the ambient light and the sky follow the game
// clock between eight keyframes a day (every three hours), with another keyframe set on each
// following day; the sun and moon turn smoothly between minute ticks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include <array>
#include <vector>

namespace fp {

enum class QualityTypes;
class DayNightSettingAsset;
class Light;
class Material;

class DayNightSystem : public Component {
    FP_TYPE(DayNightSystem, Component)
public:
    static constexpr int Slots = 8;
    static constexpr int HoursBetweenSettings = 3;

    // The working copy of one keyframe.
    struct DayNightSetting {
        FP_RECORD(DayNightSetting)
        int Hour = 0;
        Color _fogColor;
        float _lightIntensive = 1;
        Color _directionalColor;
        Color _ambientColor;
        float _skyboxCubemapTransition = 0;
        float _skyboxCubemapExposure = 1;
        Color _skyboxCubemapTintColor;
        float _rotationSunMoonZ = 0;
        Color _grassColor;
        Color _bushColor;
        static void Describe(TypeBuilder<DayNightSetting>& t);
    };

    // Entry k of each array is day variant k.
    std::vector<DayNightSettingAsset*> _dayHour00, _dayHour03, _dayHour06, _dayHour09, _dayHour12, _dayHour15, _dayHour18, _dayHour21;
    Handle<Light> _directionalLight;
    Material* _grassMaterial = nullptr;
    Material* _bushMaterial = nullptr;
    Handle<Transform> _rotationObject;

    // Freezes the lighting at the device's local time (the main menu's background).
    void UpdateDeviceTime();
    void UpdateDeviceTime(int hour, int minute);
    // Takes day variant day mod the variant count into the working keyframes.
    void OnNewDay(int day);
    void OnNewMinute(int minute);
    void OnSetQualityLevel(QualityTypes quality);
    // Where a time of day lies between two keyframes.
    void CalculateValue(int minutesSinceMidnight);
    void UpdateMaterials();

    int From() const { return _from; }
    int To() const { return _to; }
    float LerpValue() const { return _lerpValue; }
    int UpdateMaterialMinutes() const { return _updateMaterialMinutes; }
    bool IsTimeFixed() const { return _isTimeFixed; }
    const DayNightSetting& Slot(int s) const { return _daySetting[static_cast<size_t>(s)]; }
    int VariantCount() const { return static_cast<int>(_dayHour00.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<DayNightSystem>& t);

private:
    void ApplyLighting();
    void ApplySunMoon(float offset);
    const std::vector<DayNightSettingAsset*>& Array(int slot) const;

    std::array<DayNightSetting, Slots> _daySetting{};
    float _lerpValue = 0;
    int _from = 0;
    int _to = 1;
    int _updateMaterialMinutes = 5;
    bool _isTimeFixed = true;
    bool _isInitialized = false;
    bool _isEventsSet = false;
};

} // namespace fp
