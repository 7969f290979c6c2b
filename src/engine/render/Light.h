// Frostpath engine: a light's values (the sun, torches, lamps). Switching a light off is
// disabling the component or hiding its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace fp {

enum class LightType { Directional, Point };

class Light : public Component {
    FP_TYPE(Light, Component)
public:
    LightType GetLightType() const { return _type; }
    void SetLightType(LightType type) { _type = type; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; } // light never goes negative
    // Reach of a point light in world units; directional lights ignore it.
    float Range() const { return _range; }
    void SetRange(float range) { _range = range < 0 ? 0 : range; }
    // For animation events: a lamp's blink switches its light off and on again.
    void SwitchOn() { SetEnabled(true); }
    void SwitchOff() { SetEnabled(false); }

    // The enabled lights on active objects, for the drawing pass that reads them every frame.
    static const std::vector<Handle<Light>>& EnabledLights();
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Light>& t) {
        t.Field("_type", &Light::_type).Field("_color", &Light::_color).Field("_intensity", &Light::_intensity).Field("_range", &Light::_range);
        t.Method("SwitchOn", &Light::SwitchOn).Method("SwitchOff", &Light::SwitchOff);
    }

private:
    LightType _type = LightType::Point;
    Color _color = Color::White();
    float _intensity = 1.0f;
    float _range = 10.0f;
};

} // namespace fp

FP_ENUM_NAMES(fp::LightType, Directional, Point)
