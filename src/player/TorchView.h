// Frostpath: the torch's flame and its condition bar, drawn on the torch model. The bar is a
// world shape whose height is the condition and whose colour runs from full to middle to low.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class MeshRenderer;
class ParticleSystem;
class Torch;

class TorchView : public Component {
    FP_TYPE(TorchView, Component)
public:
    static constexpr float HealthDeltaToUpdate = 0.01f;

    void OnAlive();
    void OnDeath();
    // Redraws the bar when the condition moved by more than HealthDeltaToUpdate.
    void UpdateHealth();
    // The bar's colour at a condition share h (0 to 1).
    Color FillColor(float h) const;
    bool IsAlive() const { return _isAlive; }
    float ShownHealth() const { return _lastHealth; }

    static void Describe(TypeBuilder<TorchView>& t);

private:
    Handle<ParticleSystem> _fireParticle;
    Handle<Torch> _torch;
    Handle<GameObject> _healthView;
    Handle<MeshRenderer> _healthFiller;
    Color _fullFillerColor{0.35f, 0.85f, 0.3f, 1};
    Color _middleFillerColor{0.95f, 0.8f, 0.2f, 1};
    Color _lowFillerColor{0.9f, 0.2f, 0.15f, 1};
    float _lastHealth = -3.402823466e38f; // the first update always draws
    bool _isAlive = false;
    // The filler's full height and its foot, read when it is first drawn.
    bool _fillerMeasured = false;
    float _fillerHeight = 0;
    float _fillerBottom = 0;
};

} // namespace fp
