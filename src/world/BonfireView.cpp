/*
 * Shows a fire's state through its flame, its light and a panel with a gauge and the time left.
 * Init measures the parts, binds the health's events and brings the picture in line with the
 * current count. After that UpdateHealth follows each change, and OnDeath and OnAlive switch the
 * whole effect. The _isPlayerLookOnBonfire flag decides whether LateUpdate keeps the panel turned
 * to the player.
 */
#include "world/BonfireView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "player/Outline.h"
#include "player/PlayerManager.h"
#include "world/BonfireHealth.h"

#include <cmath>

#include <fmt/format.h>

namespace fp {

FP_REGISTER(BonfireView);

void BonfireView::Describe(TypeBuilder<BonfireView>& t) {
    t.Field("_fireParticle", &BonfireView::_fireParticle).Field("_minParticleScale", &BonfireView::_minParticleScale)
        .Field("_maxParticleScale", &BonfireView::_maxParticleScale).Field("_fireLight", &BonfireView::_fireLight)
        .Field("_healthView", &BonfireView::_healthView).Field("_healthFiller", &BonfireView::_healthFiller)
        .Field("_healthTime", &BonfireView::_healthTime).Field("_fullFillerColor", &BonfireView::_fullFillerColor)
        .Field("_middleFillerColor", &BonfireView::_middleFillerColor).Field("_lowFillerColor", &BonfireView::_lowFillerColor)
        .Field("_isPlayerLookOnBonfire", &BonfireView::_isPlayerLookOnBonfire);
}

std::string BonfireView::TimeText(int burnMinutes) {
    // The tens of minutes are rounded down: 95 gives "~01:30", and 9 gives "~00:00" although the
    // fire still burns.
    const int minutes = std::max(0, burnMinutes);
    return fmt::format("~{:02d}:{:02d}", minutes / 60, ((minutes % 60) / 10) * 10);
}

void BonfireView::Init(BonfireHealth* health) {
    if (_health) ClearEvents();
    _health = Handle<BonfireHealth>(health);
    _isPlayerLookOnBonfire = false;
    if (PlayerManager* player = PlayerManager::Instance()) _playerTransform = Handle<Transform>(&player->GetTransform());
    // Measured once only: by a second Init, UpdateHealth has already scaled the parts, and the
    // shrunken size would be taken for the full one.
    if (!_partsMeasured) {
        // The filler shrinks toward its left end, so the bar reads as a gauge.
        if (auto* filler = _healthFiller.Get()) {
            _fillerFullScale = filler->GetTransform().LocalScale();
            _fillerLeft = filler->GetTransform().LocalPosition() - Vector3(_fillerFullScale.x * 0.5f, 0, 0);
        }
        if (auto* fire = _fireParticle.Get()) _particleScale = fire->GetTransform().LocalScale();
        _partsMeasured = true;
    }
    // A value far from any real share makes the next UpdateHealth redraw, however small the
    // change.
    _lastHealth = std::numeric_limits<float>::lowest();
    UpdateHealth();
    if (auto* outline = GetGameObject().GetComponentInChildren<Outline>(true)) outline->AddEffect(this);
    FacePlayer();
    ShowPanel(true);
    if (!health) return;
    health->OnChangeHealth.Attach(this, &BonfireView::UpdateHealth);
    health->OnDeath.Attach(this, &BonfireView::OnDeath);
    health->OnAlive.Attach(this, &BonfireView::OnAlive);
    // An OnDeath raised before the binding was missed, so a fire that is already out is put into
    // that state here.
    if (health->CurrentHealth == 0) OnDeath();
}

void BonfireView::UpdateHealth() {
    const BonfireHealth* h = _health.Get();
    if (!h) return;
    const float f = h->HealthPercent();
    if (std::abs(f - _lastHealth) > HealthDeltaToUpdate) {
        _lastHealth = f;
        // The two ranges meet at the middle colour: a share of 0.75 is halfway from full to
        // middle, 0.5 is exactly middle, and 0.25 is halfway from middle to low.
        const Color c = f > 0.5f ? Color::Lerp(_fullFillerColor, _middleFillerColor, (1 - f) * 2)
                                 : Color::Lerp(_middleFillerColor, _lowFillerColor, (0.5f - f) * 2);
        if (auto* filler = _healthFiller.Get()) {
            filler->SetColor(c);
            Vector3 scale = _fillerFullScale;
            scale.x *= f;
            filler->GetTransform().SetLocalScale(scale);
            // Scaling works about the centre, so the centre moves to keep the left end still. A
            // filler 2 wide centred on 0 has its left end at -1; at half health it is 1 wide and
            // centred on -0.5.
            filler->GetTransform().SetLocalPosition(_fillerLeft + Vector3(scale.x * 0.5f, 0, 0));
        }
        if (auto* fire = _fireParticle.Get()) fire->GetTransform().SetLocalScale(_particleScale * math::Lerp(_minParticleScale, _maxParticleScale, f));
    }
    // Set outside the threshold, so the text follows the minutes even when the change is too small
    // to redraw the gauge.
    if (auto* text = _healthTime.Get()) text->SetText(TimeText(h->CurrentHealth));
}

bool BonfireView::IsPanelShown() const {
    const GameObject* panel = _healthView.Get();
    return panel && panel->ActiveSelf();
}

void BonfireView::ShowPanel(bool show) {
    if (GameObject* panel = _healthView.Get()) panel->SetActive(show);
}

void BonfireView::FacePlayer() {
    GameObject* panel = _healthView.Get();
    const Transform* player = _playerTransform.Get();
    if (!panel || !player) return;
    Vector3 target = player->Position();
    // Taking the panel's own height keeps it upright, turning only about the vertical axis. A
    // player directly above or below leaves no direction to face, and the turn is skipped.
    target.y = panel->GetTransform().Position().y;
    if (math::SqrMagnitude(target - panel->GetTransform().Position()) > 1e-6f) panel->GetTransform().LookAt(target);
}

// The fire effect with its children; the flame shapes drawn among them go out with it.
void BonfireView::SetFire(bool burning) {
    ParticleSystem* fire = _fireParticle.Get();
    if (!fire) return;
    for (ParticleSystem* p : fire->GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) burning ? p->Play() : p->Stop();
    for (MeshRenderer* r : fire->GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(burning);
}

bool BonfireView::IsFireShown() const {
    const ParticleSystem* fire = _fireParticle.Get();
    return fire && fire->IsPlaying();
}

void BonfireView::OnStartLook() {
    // A fire that is out shows no panel, so looking at it changes nothing.
    if (!_health || !_health->IsAlive()) return;
    _isPlayerLookOnBonfire = true;
    ShowPanel(true);
    FacePlayer();
}

void BonfireView::OnFinishLook() {
    _isPlayerLookOnBonfire = false;
    ShowPanel(false);
}

void BonfireView::OnDeath() {
    // With the flag cleared, LateUpdate stops turning the hidden panel.
    _isPlayerLookOnBonfire = false;
    ShowPanel(false);
    SetFire(false);
    if (auto* light = _fireLight.Get()) light->SetEnabled(false);
}

void BonfireView::OnAlive() {
    // A relit fire counts as looked at without waiting for OnStartLook, so the panel shows and
    // turns until OnFinishLook or OnDeath.
    _isPlayerLookOnBonfire = true;
    ShowPanel(true);
    SetFire(true);
    if (auto* light = _fireLight.Get()) light->SetEnabled(true);
}

void BonfireView::LateUpdate() {
    if (_isPlayerLookOnBonfire) FacePlayer();
}

void BonfireView::Pause() {
    // Only particles are stopped; the light, the flame meshes and the panel stay as they are.
    if (!_health || !_health->IsAlive()) return;
    if (GameObject* fire = _fireParticle ? &_fireParticle->GetGameObject() : nullptr)
        for (ParticleSystem* p : fire->GetComponentsInChildren<ParticleSystem>()) p->Stop();
}

void BonfireView::Resume() {
    // The same test as in Pause keeps a fire that is out from getting its flames back.
    if (!_health || !_health->IsAlive()) return;
    if (GameObject* fire = _fireParticle ? &_fireParticle->GetGameObject() : nullptr)
        for (ParticleSystem* p : fire->GetComponentsInChildren<ParticleSystem>()) p->Play();
}

void BonfireView::ClearEvents() {
    if (BonfireHealth* h = _health.Get()) {
        h->OnChangeHealth.Detach(this, &BonfireView::UpdateHealth);
        h->OnDeath.Detach(this, &BonfireView::OnDeath);
        h->OnAlive.Detach(this, &BonfireView::OnAlive);
    }
}

} // namespace fp
