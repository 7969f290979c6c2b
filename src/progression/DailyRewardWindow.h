// Frostpath: the daily gift calendar's window, opened from the shop: the days with their gifts,
// the claimed ones marked, today's marked while it can be taken, and the claim that puts it into
// the shop's pick-up container. Closing it goes back to the shop, which keeps the game paused.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/Window.h"

#include <vector>

namespace fp {

class Button;
class DailyRewardItemUI;
class ParticleSystem;
class ShopContainerHandler;
class Text;

class DailyRewardWindow : public Window, public IEventable {
    FP_TYPE(DailyRewardWindow, Window)
public:
    static constexpr float ItemInfoPanelDelay = 1.5f;
    static constexpr float ItemInfoPopTime = 0.3f;
    static constexpr float ItemInfoHideTime = 1.9f;
    static constexpr float ClaimPopTime = 0.3f;

    // A claim, with the claimed day's index counted from 0.
    static inline Event<int> OnClaimRewardClicked;

    void Init() override;
    void Hide() override;
    void OnClaimRewardClick();
    void OnItemClick(int index);
    void OnHideItemInfo();

    bool IsOpen() const { return _isOpen; }
    // Whether today's claim is on offer (a claimed button still pops out before it goes).
    bool IsClaimShown() const;
    bool IsItemInfoShown() const { return _isItemInfoPanelShowed; }
    DailyRewardItemUI* Cell(int index) const;

    void SetEvents() override;
    void ClearEvents() override { _wiring.Reset(); }
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<DailyRewardWindow>& t);

    // Designer data.
    Handle<ShopContainerHandler> _shopContainer;
    std::vector<Handle<DailyRewardItemUI>> _cells; // one per day, day 1 first
    Handle<Button> _claimButton;
    Handle<Text> _claimText;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Text> _alreadyCollectedText;
    Handle<GameObject> _itemInfoPanel;
    Handle<Text> _itemInfoText;
    Handle<ParticleSystem> _claimParticle; // the burst over the claim button

private:
    void FillCells();

    bool _isOpen = false;
    bool _isItemInfoPanelShowed = false;
    EventConnections _wiring;
};

} // namespace fp
