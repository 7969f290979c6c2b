// Frostpath: the container panel of the inventory window. Coins taken out of a container may be
// matched once by a rewarded advert: the panel's extra-coins button offers them, and what the
// advert pays is announced here for the money record and analytics.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class ContainerItemsManager;
class WeightView;

class ContainerItemsView : public Component {
    FP_TYPE(ContainerItemsView, Component)
public:
    // Coins were just taken from the open container: offer as many again for an advert, when
    // money adverts may be shown. A later take replaces the offer rather than adding to it.
    void ShowExtraMoneyRVButton(int count);
    // The panel lives in the window, which the scene may keep away from the inventory object.
    void Init(ContainerItemsManager* manager);
    // The take-all button: the press clicks once, then everything that fits goes to the backpack.
    void TakeAllClick();
    // Shown while the open container holds a stack, weightless coins included.
    void ShowTakeAllButton(bool shown);
    // The button asks for the advert; the coins come only when it was watched to the end.
    void OnExtraMoneyButtonClick();
    // Binding a container withdraws any offer left from the one before.
    void HideExtraMoneyRVButton();
    int ExtraMoneyCount() const { return _extraMoneyCount; }
    // The open container's weight bar.
    WeightView* ContainerWeightView() const;

    // Called by the inventory store with its own wiring.
    void SetEvents();
    void ClearEvents() { _wiring.Reset(); }

    // The extra-coins advert has paid: the coins granted.
    static inline Event<int> OnGettingRVMoney;

    void Awake() override;
    void OnDestroy() override { _wiring.Reset(); }
    static void Describe(TypeBuilder<ContainerItemsView>& t);

private:
    void GetExtraMoney();
    void SetButtonInteractable(bool interactable);

    Handle<WeightView> _containerWeightView;
    Handle<ContainerItemsManager> _containerManager;
    Handle<GameObject> _takeAllButton;
    Handle<GameObject> _extraMoneyButton; // a button with a text child for the amount
    int _extraMoneyCount = 0;
    EventConnections _wiring;
};

} // namespace fp
