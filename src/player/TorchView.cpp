/*
 * Shows the torch's flame and a condition bar that shrinks and changes colour. OnAlive and OnDeath
 * switch the flame and bar, and UpdateHealth pulls the share from Torch::Health and redraws only
 * after a visible change.
 */
#include "player/TorchView.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/Torch.h"

#include <cmath>

namespace fp {

FP_REGISTER(TorchView);

void TorchView::Describe(TypeBuilder<TorchView>& t) {
    t.Field("_fireParticle", &TorchView::_fireParticle)
        .Field("_torch", &TorchView::_torch)
        .Field("_healthView", &TorchView::_healthView)
        .Field("_healthFiller", &TorchView::_healthFiller)
        .Field("_fullFillerColor", &TorchView::_fullFillerColor)
        .Field("_middleFillerColor", &TorchView::_middleFillerColor)
        .Field("_lowFillerColor", &TorchView::_lowFillerColor)
        .Field("_isAlive", &TorchView::_isAlive);
}

void TorchView::OnAlive() {
    if (GameObject* bar = _healthView.Get()) bar->SetActive(true);
    if (ParticleSystem* fire = _fireParticle.Get()) {
        fire->GetGameObject().SetActive(true);
        fire->Play();
    }
    // Must be set before UpdateHealth, which returns at once while the view is not alive.
    _isAlive = true;
    UpdateHealth();
}

void TorchView::OnDeath() {
    if (GameObject* bar = _healthView.Get()) bar->SetActive(false);
    if (ParticleSystem* fire = _fireParticle.Get()) fire->GetGameObject().SetActive(false);
    _isAlive = false;
}

Color TorchView::FillColor(float h) const {
    // Each half of the range is stretched to a full blend: h = 0.75 gives (1 - 0.75) * 2 = 0.5,
    // halfway from full to middle. At 0.5 both formulas give the middle colour, so there is no
    // jump.
    if (h > 0.5f) return Color::Lerp(_fullFillerColor, _middleFillerColor, (1 - h) * 2);
    return Color::Lerp(_middleFillerColor, _lowFillerColor, (0.5f - h) * 2);
}

void TorchView::UpdateHealth() {
    const Torch* torch = _torch.Get();
    MeshRenderer* filler = _healthFiller.Get();
    if (!_isAlive || !torch || !filler) return;
    const float h = torch->Health();
    // Compared with the last drawn share, not the last one read, so tiny losses add up until they
    // trigger a redraw.
    if (std::abs(h - _lastHealth) <= HealthDeltaToUpdate) return;
    _lastHealth = h;
    Transform& bar = filler->GetTransform();
    // Measured only once, before the first rescale; later the transform holds the shrunken size.
    if (!_fillerMeasured) {
        _fillerMeasured = true;
        _fillerHeight = bar.LocalScale().y;
        _fillerBottom = bar.LocalPosition().y - _fillerHeight / 2;
    }
    // The bar shrinks toward its foot, as a filled image does.
    const Vector3 scale = bar.LocalScale();
    bar.SetLocalScale({scale.x, _fillerHeight * h, scale.z});
    const Vector3 position = bar.LocalPosition();
    // The position is the bar's centre: with height 1 and foot 0, h = 0.4 gives a scale of 0.4 and
    // a centre at 0.2, leaving the foot in place.
    bar.SetLocalPosition({position.x, _fillerBottom + _fillerHeight * h / 2, position.z});
    filler->SetColor(FillColor(h));
}

} // namespace fp
