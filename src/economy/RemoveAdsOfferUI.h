// Frostpath: removing advertising outside the shop. The game screen's remove-ads button buys the
// store's "RemomeAds" product and is shown only while advertising is on, and, like the HUD's
// inventory and shop buttons, not while the inventory is open, a building is being placed or the
// player aims, nor during the tutorial, which holds adverts back anyway; the in-game advert offer
// only parks itself out of view.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <string>

namespace fp {

class Text;

class RemoveAdsOfferUI : public Component, public IEventable, public ITutoriable {
    FP_TYPE(RemoveAdsOfferUI, Component)
public:
    static constexpr float AnimationTime = 0.5f;
    static inline Event<std::string, int, std::string, std::string, std::string> OnBuyRemoveAds;

    Handle<GameObject> _removeAdsButton;
    std::string _paymentBlockerTemplate;
    Handle<Text> _removeAdsButtonText;
    Handle<Text> _removeAdsButtonPrice;
    Vector3 _messageOffset{1000, 0, 0};

    void OnRemoveAdsButtonClick();

    bool IsButtonShown() const { return _isButtonShown; }

    void Start() override;
    // Advertising can be removed elsewhere too (a shop good, a special offer).
    void Update() override;
    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnDestroy() override { _wiring.Reset(); }
    void OnStartTutorial() override;
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override;
    static void Describe(TypeBuilder<RemoveAdsOfferUI>& t);

private:
    // Shows the button when nothing covers it and advertising is still on.
    void Refresh();
    Vector3 _removeAdsButtonPos{};
    bool _isButtonShown = true;
    bool _isInventoryOpen = false;
    bool _isBuilding = false;
    bool _isAiming = false;
    bool _isTutorial = false;
    EventConnections _wiring;
};

class RemoveAdsInGameOffer : public Component, public IEventable {
    FP_TYPE(RemoveAdsInGameOffer, Component)
public:
    static constexpr float AnimationTime = 1.0f;
    static constexpr float ShowOfferTimer = 5.0f;
    static inline Event<> OnAdsDisabledByRV;

    Handle<Text> _offerText;

    void OnShowIntersitial() {}
    void OnRemoveAdsRVClick() {}

    void Start() override;
    void SetEvents() override {}
    void ClearEvents() override {}
    static void Describe(TypeBuilder<RemoveAdsInGameOffer>& t);

private:
    Vector3 _showPos{}, _hidePos{};
    bool _isOfferShowed = false;
};

} // namespace fp
