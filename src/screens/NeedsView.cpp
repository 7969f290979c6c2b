/*
 * Runs the group of need bars and the rewarded refill offer beside them. Start parks the offer
 * button out of view and begins two timers: one polls the remote config for the offer's delay, the
 * other repeats the check that slides the button in or out. _lastTimeRVShowed and _lastRefillTime,
 * both on the Now() clock, space the offers out. Taps come from NeedView and are answered with the
 * percent and a description event. The tutorial hooks switch bars by type or by position, so the
 * order of _needsViews matters.
 */
#include "screens/NeedsView.h"

#include "economy/AdsSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/LocalizationIDs.h"
#include "player/Need.h"
#include "screens/NeedView.h"
#include "screens/SoundSystem.h"

#include <algorithm>
#include <charconv>

namespace fp {

FP_REGISTER(NeedsView);

namespace {
double Now() { return Time::unscaledTime(); }
} // namespace

void NeedsView::Describe(TypeBuilder<NeedsView>& t) {
    t.Field("_needsViews", &NeedsView::_needsViews)
        .Field("_refillNeedButton", &NeedsView::_refillNeedButton)
        .Field("_refillButtonText", &NeedsView::_refillButtonText)
        .Field("_delayToShowRefillRV", &NeedsView::_delayToShowRefillRV)
        .Field("_isRefillOfferShowed", &NeedsView::_isRefillOfferShowed);
    t.Method("OnRefillButtonClick", &NeedsView::OnRefillButtonClick);
}

// The whole text has to be a number: "12.5" gives 12.5, while "12s" stops at the s and gives 0
// with a warning. Empty text gives 0 silently.
float NeedsView::ParseDelay(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        if (!text.empty()) Log::Warning("Needs panel: the refill offer's delay '{}' is not a number; using 0", text);
        return 0;
    }
    return value;
}

void NeedsView::Start() {
    if (Text* text = _refillButtonText.Get()) text->SetKey("Menu_Refill");
    if (GameObject* button = _refillNeedButton.Get()) {
        Transform& t = button->GetTransform();
        // The home position is read before the button is moved; SlideOffer computes both of its
        // targets from it.
        _refillNeedButtonPosition = t.LocalPosition();
        t.SetLocalPosition(_refillNeedButtonPosition + Vector3(0, OfferHiddenOffset, 0));
    }
    // The refill cooldown counts from the panel's start, so no offer appears until it has passed
    // once.
    _lastRefillTime = Now();
    Invoke("CheckNeedToShowRefillOffer", CheckPeriod, [this] { CheckNeedToShowRefillOffer(); });
    Invoke("GetABTestRefillRV", RemoteReadDelay, [this] { GetABTestRefillRV(); });
}

void NeedsView::GetABTestRefillRV() {
    IRemoteConfig& remote = OutsideServices::RemoteConfig();
    if (!remote.IsReady()) {
        // Tries again every RemoteReadDelay seconds until the config is ready; until then the
        // delay keeps its current value.
        Invoke("GetABTestRefillRV", RemoteReadDelay, [this] { GetABTestRefillRV(); });
        return;
    }
    const std::string first = remote.GetString("RvKoef", "0");
    _delayToShowRefillRV = ParseDelay(first);
    // The first value is the fallback for the second key, so "ABRvKoef" wins when it is set. If
    // its text is no number, the result is 0 and not the first value.
    _delayToShowRefillRV = ParseDelay(remote.GetString("ABRvKoef", first));
}

void NeedsView::CheckNeedToShowRefillOffer() {
    // Rearmed before the early returns below; after them, one skipped check would end the polling.
    Invoke("CheckNeedToShowRefillOffer", CheckPeriod, [this] { CheckNeedToShowRefillOffer(); });
    const double now = Now();
    // Holds back hiding as well as showing: with a delay of 60, an offer shown at 100 s is not
    // looked at again until 160 s. The starting -1e18 lets the first check through.
    if (now - _lastTimeRVShowed < _delayToShowRefillRV) return;
    const AdsSystem* ads = AdsSystem::Instance();
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    const GameController* game = GameController::Instance();
    if (!ads || !net || !game) return;
    if (!ads->IsReadyToShowRewarded() || game->IsTutorial || !net->ConnectionStatus()) return;
    // The lowest ratio of the bars decides. With no need found it stays at 1e9, far above a ratio
    // threshold, so nothing is offered.
    float lowest = 1e9f;
    for (const Handle<NeedView>& bar : _needsViews)
        if (const Need* need = bar ? bar->GetNeed() : nullptr) lowest = std::min(lowest, need->GetNormalizedValue());
    const AdsSettings& settings = ads->Settings();
    if (OffersRefill(lowest, settings.NeedsRefillMinValue, now - _lastRefillTime, settings.NeedsRefillCooldown)) {
        if (!_isRefillOfferShowed) {
            SlideOffer(true);
            _lastTimeRVShowed = now;
        }
    } else if (_isRefillOfferShowed) {
        SlideOffer(false);
    }
}

void NeedsView::SlideOffer(bool show) {
    _isRefillOfferShowed = show;
    GameObject* button = _refillNeedButton.Get();
    if (!button) return;
    // A slide still under way is stopped first, or two routines would pull the button towards
    // different places.
    StopRoutine(_slide);
    const Vector3 to = show ? _refillNeedButtonPosition : _refillNeedButtonPosition + Vector3(0, OfferHiddenOffset, 0);
    _slide = StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&button->GetTransform()), to, AnimationTime));
}

void NeedsView::OnRefillButtonClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (AdsSystem* ads = AdsSystem::Instance()) ads->TryToShowRewarded(RewardedPlacementTypes::RefillNeeds, [this] { OnRefillRV(); }, this);
    // Slides away whether or not an advert starts. The refill cooldown restarts only in
    // OnRefillRV, so an unpaid tap leaves it running as before.
    SlideOffer(false);
}

void NeedsView::OnRefillRV() {
    // Both clocks restart, so the next offer has to wait out the remote delay and the refill
    // cooldown.
    _lastRefillTime = _lastTimeRVShowed = Now();
    for (const Handle<NeedView>& bar : _needsViews)
        if (bar) StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&bar->GetTransform()), RefillPopTime, true));
    // No need is changed here; the refill is left to the listeners of this event.
    OnRefill.Raise();
}

void NeedsView::OnNeedClick(int num) {
    // Also covers the -1 that IndexOf returns for an unknown bar.
    if (num < 0 || num >= static_cast<int>(_needsViews.size()) || !_needsViews[num]) return;
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    NeedView& bar = *_needsViews[num];
    bar.ShowCounterValue();
    const Need* need = bar.GetNeed();
    const std::string text = need && Services::Installed() ? Services::Localization().Get(need->DescriptionKey()) : "";
    OnDescriptionClick.Raise(bar.GetTransform().Position(), text);
}

int NeedsView::IndexOf(const NeedView& bar) const {
    for (size_t i = 0; i < _needsViews.size(); ++i)
        if (_needsViews[i].Get() == &bar) return static_cast<int>(i);
    return -1;
}

// Bars are matched by the type of their need, so their place in the list does not matter here.
void NeedsView::OnShowNeed(NeedType type, float value) {
    for (const Handle<NeedView>& bar : _needsViews) {
        Need* need = bar ? bar->GetNeed() : nullptr;
        if (!need || need->GetNeedType() != type) continue;
        bar->GetGameObject().SetActive(true);
        need->Set(value);
        bar->ClearEvents();
        // Called directly, so the bar is redrawn even if it was not wired when Set ran. The
        // argument is ignored; the ratio comes from the need just set.
        bar->ValueChanged(value);
        bar->SetEvents();
    }
}

void NeedsView::SetBarsShown(size_t from, bool shown) {
    for (size_t i = from; i < _needsViews.size(); ++i)
        if (_needsViews[i]) _needsViews[i]->GetGameObject().SetActive(shown);
}

void NeedsView::OnStartTutorial() {
    // The 0 has no effect, since ValueChanged reads the ratio from the need; each bar catches up
    // with its need before it is hidden.
    for (const Handle<NeedView>& bar : _needsViews)
        if (bar) bar->ValueChanged(0);
    SetBarsShown(0, false);
}

// The step's need mode: which bars show, and the values it stages.
void NeedsView::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    switch (setting.Needs) {
    case NeedState::None: SetBarsShown(0, false); break;
    case NeedState::EnableTemperature: OnShowNeed(NeedType::Temperature, 0.33f); break;
    case NeedState::OnlyTemperature:
        // Goes by position: the first bar is taken to be the temperature bar. Reordering
        // _needsViews would break this case and the three-bar cases below.
        SetBarsShown(1, false);
        if (!_needsViews.empty() && _needsViews[0]) _needsViews[0]->GetGameObject().SetActive(true);
        break;
    case NeedState::EnableTemperatureAndFoodAndDrink:
        SetBarsShown(3, false);
        OnShowNeed(NeedType::Temperature, 1.0f);
        OnShowNeed(NeedType::Hunger, 0.85f);
        OnShowNeed(NeedType::Thirst, 0.9f);
        break;
    case NeedState::OnlyTempAndFoodAndDrink:
        SetBarsShown(3, false);
        // Shows the first three bars without touching their values, unlike the case above, which
        // stages them. The min keeps a shorter list in range.
        for (size_t i = 0; i < std::min<size_t>(3, _needsViews.size()); ++i)
            if (_needsViews[i]) _needsViews[i]->GetGameObject().SetActive(true);
        break;
    case NeedState::EnableFull:
        SetBarsShown(0, true);
        OnShowNeed(NeedType::Energy, 0.5f);
        break;
    case NeedState::Full: SetBarsShown(0, true); break;
    }
}

void NeedsView::OnFinishTutorial() { SetBarsShown(0, true); }

} // namespace fp
