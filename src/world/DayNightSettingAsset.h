// Frostpath: one lighting keyframe of the day: fog, sun, ambient light, sky, the sun-and-moon
// angle and the glow of grass and bushes.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace fp {

enum class ControlHours : int { _00 = 0, _03 = 3, _06 = 6, _09 = 9, _12 = 12, _15 = 15, _18 = 18, _21 = 21 };

class DayNightSettingAsset : public Asset {
    FP_TYPE(DayNightSettingAsset, Asset)
public:
    ControlHours Hour = ControlHours::_00; // informative: the slot is the array that holds the asset
    Color _fogColor{0.5f, 0.5f, 0.5f, 1};
    float _lightIntensive = 1;
    Color _directionalColor = Color::White();
    Color _ambientColor{0.3f, 0.3f, 0.3f, 1};
    float _skyboxCubemapTransition = 0;
    float _skyboxCubemapExposure = 1;
    Color _skyboxCubemapTintColor = Color::White();
    float _rotationSunMoonZ = 0;
    Color _grassEmissiveColor = Color::Black();
    Color _bushEmissiveColor = Color::Black();

    static void Describe(TypeBuilder<DayNightSettingAsset>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::ControlHours, _00, _03, _06, _09, _12, _15, _18, _21)
