// Frostpath: how a bonfire shows itself: a small bar with the time left above the fire while
// the player looks at it burning, flames sized by the minutes left, and the fire's light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"
#include "player/IContainsLookEffect.h"

#include <limits>
#include <string>

namespace fp {

class BonfireHealth;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;

class BonfireView : public Component, public IContainsLookEffect, public IEventable, public IPausable {
    FP_TYPE(BonfireView, Component)
public:
    static constexpr float HealthDeltaToUpdate = 0.01f;

    Handle<ParticleSystem> _fireParticle;
    float _minParticleScale = 0.4f;
    float _maxParticleScale = 1.2f;
    Handle<Light> _fireLight;
    Handle<GameObject> _healthView;
    // The bar's filler: a box scaled along x by the fraction left, from the bar's left end.
    Handle<MeshRenderer> _healthFiller;
    Handle<TextMesh> _healthTime;
    Color _fullFillerColor{0.35f, 0.85f, 0.3f, 1};
    Color _middleFillerColor{0.95f, 0.75f, 0.2f, 1};
    Color _lowFillerColor{0.9f, 0.25f, 0.15f, 1};

    void Init(BonfireHealth* health);
    void UpdateHealth();
    // "~HH:MM", the minutes rounded down to tens.
    static std::string TimeText(int burnMinutes);

    void OnStartLook() override;
    void OnFinishLook() override;
    void Pause() override;
    void Resume() override;
    void SetEvents() override {}
    void ClearEvents() override;
    void LateUpdate() override;

    bool IsPanelShown() const;
    bool IsFireShown() const;
    static void Describe(TypeBuilder<BonfireView>& t);

private:
    void OnDeath();
    void OnAlive();
    void ShowPanel(bool show);
    void SetFire(bool burning);
    void FacePlayer();

    Handle<BonfireHealth> _health;
    Handle<Transform> _playerTransform;
    float _lastHealth = std::numeric_limits<float>::lowest();
    bool _isPlayerLookOnBonfire = false;
    Vector3 _fillerFullScale{1};
    Vector3 _fillerLeft{0};
    Vector3 _particleScale{1};
    bool _partsMeasured = false;
};

} // namespace fp
