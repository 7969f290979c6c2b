// Frostpath: the game screen's little panel that counts ten seconds down before a timed or idle
// interstitial, so the advert never cuts into play without a warning.
#pragma once

#include "economy/AdsSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fp {

class Text;

class WarningToAd : public Component {
    FP_TYPE(WarningToAd, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float OffScreenShift = 1000.0f;

    Handle<Text> _timerText;   // "left to the advert"
    Handle<Text> _timerToShow; // the whole seconds left

    void TryToStartInterstitialTimer(InterstitialPlacementTypes placement, int timeToShow);
    bool IsCounting() const { return _timerIsActive; }
    void ShowInterstitial();

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<WarningToAd>& t);

private:
    Vector3 _warningPanelPos{};
    InterstitialPlacementTypes _currentPlacementType = InterstitialPlacementTypes::OnLongAFK;
    bool _timerIsActive = false;
    float _left = 0;
};

} // namespace fp
