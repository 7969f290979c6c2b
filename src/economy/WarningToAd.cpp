/*
 * Slides a panel in from the side, counts down in whole seconds and then asks for an interstitial.
 * Start stores the on-screen position, TryToStartInterstitialTimer moves the panel there and
 * schedules ShowInterstitial, and Update only refreshes the number. The active flag links them: it
 * refuses a second countdown until ShowInterstitial clears it.
 */
#include "economy/WarningToAd.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/InternetConnectionSystem.h"

#include <cmath>

namespace fp {

FP_REGISTER(WarningToAd);

void WarningToAd::Describe(TypeBuilder<WarningToAd>& t) {
    t.Field("_timerText", &WarningToAd::_timerText)
        .Field("_timerToShow", &WarningToAd::_timerToShow)
        .ReadOnly("IsCounting", &WarningToAd::IsCounting);
    t.Method("ShowInterstitial", &WarningToAd::ShowInterstitial);
}

void WarningToAd::Start() {
    // The on-screen position has to be read before the shift below, since both the slide in and
    // the later hiding are computed from it.
    _warningPanelPos = GetTransform().LocalPosition();
    if (Text* label = _timerText.Get()) label->SetKey("Menu_LeftToShowAd");
    GetTransform().SetLocalPosition(_warningPanelPos + Vector3(OffScreenShift, 0, 0));
}

void WarningToAd::TryToStartInterstitialTimer(InterstitialPlacementTypes placement, int timeToShow) {
    if (_timerIsActive) return;
    const InternetConnectionSystem* net = InternetConnectionSystem::Instance();
    if (!net || !net->ConnectionStatus()) return;
    const AdsSystem* ads = AdsSystem::Instance();
    if (!ads || !ads->IsReadyToShowInterstitial()) return;
    _timerIsActive = true;
    _currentPlacementType = placement;
    _left = static_cast<float>(timeToShow);
    if (Text* timer = _timerToShow.Get()) timer->SetText(std::to_string(timeToShow));
    StartRoutine(BraskLibrary::LocalLinearMovement(Handle<Transform>(&GetTransform()), _warningPanelPos, AnimationTime));
    Invoke("ShowInterstitial", static_cast<float>(timeToShow));
}

void WarningToAd::Update() {
    if (!_timerIsActive) return;
    _left = std::max(0.0f, _left - Time::deltaTime());
    // Rounding up shows 10 while 9.2 seconds are left, and 0 only once the time has run out.
    if (Text* timer = _timerToShow.Get()) timer->SetText(std::to_string(static_cast<int>(std::ceil(_left))));
}

void WarningToAd::ShowInterstitial() {
    _timerIsActive = false;
    GetTransform().SetLocalPosition(_warningPanelPos + Vector3(OffScreenShift, 0, 0));
    AdsSystem* ads = AdsSystem::Instance();
    // Readiness is asked again because it may have changed during the countdown; the panel is
    // already hidden either way.
    if (ads && ads->IsReadyToShowInterstitial()) ads->TryToShowInterstitial(_currentPlacementType);
}

} // namespace fp
