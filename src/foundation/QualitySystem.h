// Frostpath: applies the chosen graphics tier to a game scene's camera, effects and fog, and
// publishes the vision factor that slows or speeds the player's look-rays. One per game scene.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "foundation/Settings.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class QualitySystem : public SingletonBehaviour<QualitySystem>, public IEventable {
    FP_TYPE(QualitySystem, Component)
public:
    // What one tier sets.
    struct Tier {
        float visionKoef;
        bool postProcessing;
        float farClipFraction; // of _maxFarClipPlaneDistance
        bool ambientFx;
        float fogDensity;
    };
    static const Tier& TierOf(QualityTypes type);
    static constexpr float ApplyDelay = 0.5f;
    static constexpr float MiniGameBloom = 0.5f;

    Handle<PostProcessing> _cameraPP;
    Handle<Camera> _virtualCamera;
    Handle<GameObject> _ambientFx;
    float _maxFarClipPlaneDistance = 1000.0f;
    static inline Event<QualityTypes> OnSetQualityLevel;
    float _visionKoefficient = 1.0f;

    // The look-rays multiply their intervals by it.
    float VisionKoef() const { return _visionKoefficient; }

    void Start() override;
    void ApplyQuality();
    void Apply(QualityTypes type);

    // Close-up puzzles brighten the bloom while they run; leaving or solving one returns it to
    // the effect's own setting, not to the value before entering.
    void OnStartMiniGame();
    void OnLeaveMiniGame();
    void SetEvents() override {}
    void ClearEvents() override {}

    static void Describe(TypeBuilder<QualitySystem>& t);
};

} // namespace fp
