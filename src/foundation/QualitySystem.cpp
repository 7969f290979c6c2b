/*
 * Turns the chosen graphics tier into scene state. Start schedules ApplyQuality after a short
 * delay; it reads the settings, or falls back to Middle without them, and hands the tier to Apply.
 * Apply takes the tier's row from a fixed table, sets the scene by it and raises OnSetQualityLevel
 * last, so listeners find the new values in place.
 */
#include "foundation/QualitySystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "foundation/SaveSystem.h"

namespace fp {

FP_REGISTER(QualitySystem);
// The save system looks this slot up by name when it clears the scene singletons, so the text must
// match its list.
static const SaveSystem::SceneInstance qualitySlot{"QualitySystem", &QualitySystem::ClearInstance};

const QualitySystem::Tier& QualitySystem::TierOf(QualityTypes type) {
    static const Tier tiers[] = {
        {1.2f, false, 0.2f, false, 0.01f},  // Low
        {1.0f, false, 0.5f, false, 0.01f},  // Middle
        {0.9f, true, 0.75f, true, 0.005f},  // High
        {0.8f, true, 1.0f, true, 0.005f},   // Ultra
    };
    // An out-of-range value, say 7, reads the Middle row instead of running past the table.
    const int i = static_cast<int>(type);
    return tiers[i >= 0 && i < 4 ? i : static_cast<int>(QualityTypes::Middle)];
}

void QualitySystem::Describe(TypeBuilder<QualitySystem>& t) {
    t.Field("_cameraPP", &QualitySystem::_cameraPP)
        .Field("_virtualCamera", &QualitySystem::_virtualCamera)
        .Field("_ambientFx", &QualitySystem::_ambientFx)
        .Field("_maxFarClipPlaneDistance", &QualitySystem::_maxFarClipPlaneDistance)
        .Field("_visionKoefficient", &QualitySystem::_visionKoefficient);
    t.Method("ApplyQuality", &QualitySystem::ApplyQuality);
}

void QualitySystem::Start() { Invoke("ApplyQuality", ApplyDelay); }

void QualitySystem::ApplyQuality() {
    const Settings* settings = Settings::Instance();
    Apply(settings ? settings->Data.Quality : QualityTypes::Middle);
}

void QualitySystem::Apply(QualityTypes type) {
    const Tier& tier = TierOf(type);
    _visionKoefficient = tier.visionKoef;
    if (PostProcessing* pp = _cameraPP.Get()) pp->SetEnabled(tier.postProcessing);
    // With the default distance of 1000, Middle (0.5) puts the far clip at 500.
    if (Camera* camera = _virtualCamera.Get()) camera->SetFarClip(tier.farClipFraction * _maxFarClipPlaneDistance);
    if (GameObject* fx = _ambientFx.Get()) fx->SetActive(tier.ambientFx);
    RenderSettings::Current()._fogDensity = tier.fogDensity;
    OnSetQualityLevel.Raise(type);
}

void QualitySystem::OnStartMiniGame() {
    if (PostProcessing* pp = _cameraPP.Get()) pp->SetBloomIntensity(MiniGameBloom);
}

void QualitySystem::OnLeaveMiniGame() {
    if (PostProcessing* pp = _cameraPP.Get()) pp->SetBloomIntensity(pp->SettingsBloomIntensity());
}

} // namespace fp
