// Frostpath: the HUD's panel of need bars: the tap that shows a need's percent and description,
// the rewarded needs-refill offer that slides in while a need is low, and which bars the
// tutorial's steps show.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "player/NeedType.h"
#include "progression/ITutoriable.h"

#include <string>
#include <vector>

namespace fp {

class NeedView;
class Text;

class NeedsView : public Component, public ITutoriable {
    FP_TYPE(NeedsView, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float CheckPeriod = 5.0f;
    static constexpr float RemoteReadDelay = 3.0f;
    // The offer waits this far above its home while hidden.
    static constexpr float OfferHiddenOffset = 1000.0f;
    static constexpr float RefillPopTime = 2.0f;

    // The rewarded needs-refill advert was watched.
    static inline Event<> OnRefill;
    // A need was tapped: where, and its description.
    static inline Event<Vector3, std::string> OnDescriptionClick;

    // The offer's rule: some need at or below the threshold and the cooldown strictly passed.
    static bool OffersRefill(float lowestRatio, float minValue, double sinceRefill, double cooldown) {
        return lowestRatio <= minValue && sinceRefill > cooldown;
    }
    // The remote delay's text as seconds; text that is no number gives 0.
    static float ParseDelay(const std::string& text);

    void OnNeedClick(int num);
    // The bar's place in the panel, -1 when it is none of its bars.
    int IndexOf(const NeedView& bar) const;
    void OnRefillButtonClick();
    // The advert paid.
    void OnRefillRV();
    // Shows the bars of that need with the value set, wired once whatever they were before.
    void OnShowNeed(NeedType type, float value);
    // The periodic check of the offer.
    void CheckNeedToShowRefillOffer();

    bool IsRefillOfferShowed() const { return _isRefillOfferShowed; }
    float DelayToShowRefillRV() const { return _delayToShowRefillRV; }
    const std::vector<Handle<NeedView>>& Bars() const { return _needsViews; }

    void Start() override;
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override;

    static void Describe(TypeBuilder<NeedsView>& t);

private:
    void SlideOffer(bool show);
    void GetABTestRefillRV();
    void SetBarsShown(size_t from, bool shown);

    std::vector<Handle<NeedView>> _needsViews;
    Handle<GameObject> _refillNeedButton;
    Handle<Text> _refillButtonText;

    Vector3 _refillNeedButtonPosition{0};
    double _lastRefillTime = 0;
    float _delayToShowRefillRV = 0;
    double _lastTimeRVShowed = -1e18;
    bool _isRefillOfferShowed = false;
    RoutineHandle _slide;
};

} // namespace fp
