// Frostpath engine: the scene's lighting and atmosphere: ambient light, fog and sky. Scene
// files set them on an object carrying this component; code reaches them through Current().
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace fp {

class RenderSettings : public Component {
    FP_TYPE(RenderSettings, Component)
public:
    // The active scene's settings. A scene that has none gets a "Render Settings" object with
    // the defaults, so game code can always write fog and ambient values.
    static RenderSettings& Current();

    Color _ambientColor{0.2f, 0.2f, 0.2f, 1};
    bool _fog = false;
    Color _fogColor{0.5f, 0.5f, 0.5f, 1};
    float _fogDensity = 0.01f;
    // A plain three-colour sky; a skybox material replaces it when set.
    Color _skyTopColor{0.35f, 0.5f, 0.75f, 1};
    Color _skyHorizonColor{0.8f, 0.85f, 0.9f, 1};
    Color _skyBottomColor{0.9f, 0.9f, 0.95f, 1};
    Material* _skybox = nullptr;

    static void Describe(TypeBuilder<RenderSettings>& t) {
        t.Field("_ambientColor", &RenderSettings::_ambientColor).Field("_fog", &RenderSettings::_fog)
            .Field("_fogColor", &RenderSettings::_fogColor).Field("_fogDensity", &RenderSettings::_fogDensity)
            .Field("_skyTopColor", &RenderSettings::_skyTopColor).Field("_skyHorizonColor", &RenderSettings::_skyHorizonColor)
            .Field("_skyBottomColor", &RenderSettings::_skyBottomColor).Field("_skybox", &RenderSettings::_skybox);
    }
};

} // namespace fp
