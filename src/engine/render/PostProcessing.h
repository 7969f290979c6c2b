// Frostpath engine: the camera's screen effects. Enabled is the component's own flag; the
// settings' bloom is what the effect returns to after a temporary change.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class PostProcessing : public Component {
    FP_TYPE(PostProcessing, Component)
public:
    float BloomIntensity() const { return _bloomIntensity; }
    void SetBloomIntensity(float v) { _bloomIntensity = v < 0 ? 0 : v; }
    // The intensity the designer set in the effect's settings.
    float SettingsBloomIntensity() const { return _settingsBloomIntensity; }

    static void Describe(TypeBuilder<PostProcessing>& t) {
        t.Field("_settingsBloomIntensity", &PostProcessing::_settingsBloomIntensity).Field("_bloomIntensity", &PostProcessing::_bloomIntensity);
    }

    void Awake() override { if (_bloomIntensity < 0) _bloomIntensity = _settingsBloomIntensity; }

private:
    float _settingsBloomIntensity = 1.0f;
    float _bloomIntensity = -1.0f; // below 0: take the settings' value when the component wakes
};

} // namespace fp
