// Frostpath: the HUD's health bar, blended from the low through the medium to the full colour,
// with the rewarded health-refill offer that slides in while health is low.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <string>

namespace fp {

class Image;
class Text;

class HealthView : public Component, public ITutoriable {
    FP_TYPE(HealthView, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    // The offer waits this far left of its home while hidden.
    static constexpr float OfferHiddenOffset = 1000.0f;

    // The rewarded health-refill advert was watched.
    static inline Event<> OnRVRefillHealth;
    // The bar was tapped: where, and the description to show there.
    static inline Event<Vector3, std::string> OnDescriptionClick;

    // Medium blended towards full above half health, low towards medium below.
    static Color BarColor(float value, const Color& low, const Color& medium, const Color& full);
    // The offer's rule: low enough and the cooldown (seconds since the last refill) reached.
    static bool OffersRefill(float value, float minValue, double sinceRefill, double cooldown) {
        return value <= minValue && sinceRefill >= cooldown;
    }

    // value: the health ratio.
    void UpdateView(float value);
    void Show();
    void Hide();
    void OnHealthViewClick();
    void OnRefillButtonClick();
    // The advert paid.
    void OnRefillRV();

    bool IsRefillOfferShowed() const { return _isRefillOfferShowed; }
    float Fill() const;

    void Start() override;
    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents() { _wiring.Reset(); }
    void OnDestroy() override { ClearEvents(); }
    void OnStartTutorial() override { Hide(); }
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override {}

    static void Describe(TypeBuilder<HealthView>& t);

private:
    void CheckRefillOffer(float value);
    void SlideOffer(bool show);

    Handle<GameObject> _healthBar;
    Handle<Image> _healthFiller;
    Handle<GameObject> _refillHealthButton;
    Handle<Text> _refillButtonText;
    Color _fullColor{0.35f, 0.8f, 0.35f, 1};
    Color _mediumColor{0.95f, 0.75f, 0.2f, 1};
    Color _lowColor{0.85f, 0.15f, 0.15f, 1};

    Vector3 _refillHealthButtonPosition{0};
    double _lastRefillTime = -1e18;
    bool _isRefillOfferShowed = false;
    RoutineHandle _slide;
    EventConnections _wiring;
};

} // namespace fp
