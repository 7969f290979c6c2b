/*
 * Keeps the bar's fill and colour in step with the player's health and decides when the refill
 * button comes and goes. A health value enters through UpdateView, which paints the filler and
 * hands the value to CheckRefillOffer; SlideOffer then moves the button when the answer has
 * changed. Start has to record the button's home before a slide, because SlideOffer computes both
 * end points from it.
 */
#include "screens/HealthView.h"

#include "economy/AdsSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "player/HealthController.h"
#include "player/PlayerManager.h"
#include "screens/SoundSystem.h"
#include "foundation/LocalizationIDs.h"

namespace fp {

FP_REGISTER(HealthView);

namespace {
// The refill stamp and the cooldown check both read this clock, so their difference compares like
// with like.
double Now() { return Time::unscaledTime(); }
} // namespace

void HealthView::Describe(TypeBuilder<HealthView>& t) {
    t.Field("_healthBar", &HealthView::_healthBar)
        .Field("_healthFiller", &HealthView::_healthFiller)
        .Field("_refillHealthButton", &HealthView::_refillHealthButton)
        .Field("_refillButtonText", &HealthView::_refillButtonText)
        .Field("_fullColor", &HealthView::_fullColor)
        .Field("_mediumColor", &HealthView::_mediumColor)
        .Field("_lowColor", &HealthView::_lowColor)
        .Field("_isRefillOfferShowed", &HealthView::_isRefillOfferShowed);
    t.Method("OnHealthViewClick", &HealthView::OnHealthViewClick).Method("OnRefillButtonClick", &HealthView::OnRefillButtonClick);
}

// Both halves stretch their range to 0..1 and meet at medium: 0.75 gives (0.75 - 0.5) * 2 = 0.5,
// halfway from medium to full, while exactly 0.5 takes the second line and gives pure medium.
Color HealthView::BarColor(float value, const Color& low, const Color& medium, const Color& full) {
    if (value > 0.5f) return Color::Lerp(medium, full, (value - 0.5f) * 2.0f);
    return Color::Lerp(low, medium, value * 2.0f);
}

void HealthView::Start() {
    if (GameObject* button = _refillHealthButton.Get()) {
        Transform& t = button->GetTransform();
        // Home is read before the shift; a home at x = 200 puts the hidden button at x = -800.
        _refillHealthButtonPosition = t.LocalPosition();
        t.SetLocalPosition(_refillHealthButtonPosition - Vector3(OfferHiddenOffset, 0, 0));
    }
    if (Text* text = _refillButtonText.Get()) text->SetKey("Menu_Refill");
}

void HealthView::SetEvents() {
    // Dropping the old connection first keeps a repeated call from updating the view twice per
    // change.
    _wiring.Reset();
    _wiring.Add(HealthController::OnChange, this, &HealthView::UpdateView);
    const PlayerManager* player = PlayerManager::Instance();
    // OnChange only tells of later changes, so the current health is drawn at once.
    if (HealthController* health = player ? player->Health() : nullptr) UpdateView(health->GetNormalizedHealth());
}

float HealthView::Fill() const { return _healthFiller ? _healthFiller->FillAmount() : 0.0f; }

void HealthView::UpdateView(float value) {
    if (Image* filler = _healthFiller.Get()) {
        filler->SetFillAmount(value);
        filler->color = BarColor(value, _lowColor, _mediumColor, _fullColor);
    }
    CheckRefillOffer(value);
}

void HealthView::CheckRefillOffer(float value) {
    const GameController* game = GameController::Instance();
    const AdsSystem* ads = AdsSystem::Instance();
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    // These early returns leave the offer as it stands, whether in or out.
    if (game && game->IsTutorial) return;
    if (!ads || !ads->IsReadyToShowRewarded()) return;
    if (!net || !net->ConnectionStatus()) return;
    const AdsSettings& settings = ads->Settings();
    // Before the first refill _lastRefillTime is -1e18, so the elapsed time is huge and the
    // cooldown does not hold the offer back.
    if (OffersRefill(value, settings.HealthRefillMinValue, Now() - _lastRefillTime, settings.HealthRefillCooldown)) {
        // A slide starts only when the answer differs from the flag, so further health changes do
        // not restart a running one.
        if (!_isRefillOfferShowed) SlideOffer(true);
    } else if (_isRefillOfferShowed) {
        SlideOffer(false);
    }
}

void HealthView::SlideOffer(bool show) {
    _isRefillOfferShowed = show;
    GameObject* button = _refillHealthButton.Get();
    if (!button) return;
    // An unfinished slide would otherwise pull the button towards the opposite end.
    StopRoutine(_slide);
    const Vector3 to = show ? _refillHealthButtonPosition : _refillHealthButtonPosition - Vector3(OfferHiddenOffset, 0, 0);
    _slide = StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&button->GetTransform()), to, AnimationTime));
}

void HealthView::OnRefillButtonClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (AdsSystem* ads = AdsSystem::Instance()) ads->TryToShowRewarded(RewardedPlacementTypes::RefillHealth, [this] { OnRefillRV(); }, this);
    SlideOffer(false);
}

void HealthView::OnRefillRV() {
    // Stamped before the event, so if a listener's refill comes back through UpdateView, the
    // cooldown already counts from now.
    _lastRefillTime = Now();
    OnRVRefillHealth.Raise();
}

void HealthView::OnHealthViewClick() {
    const Vector3 at = _healthBar ? _healthBar->GetTransform().Position() : GetTransform().Position();
    OnDescriptionClick.Raise(at, Localize(LocalizationIDs::Description_Health));
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}

void HealthView::Show() {
    if (_healthBar) _healthBar->SetActive(true);
}

void HealthView::Hide() {
    if (_healthBar) _healthBar->SetActive(false);
}

void HealthView::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    if (setting.isHealthbarEnabled) Show();
    else Hide();
}

} // namespace fp
