// Frostpath: the level-up window. It opens when the experience reaches the level's target,
// offers the level's reward plainly or doubled after a rewarded advert, and its closing is what
// raises the level. A money reward reaches the money record through AddPlayerLevelRewardWindow.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "foundation/Window.h"
#include "progression/PlayerLevelTables.h"

namespace fp {

class Button;
class Image;
class Item;
class Quest;
class Text;

class LevelUpWindow : public Window {
    FP_TYPE(LevelUpWindow, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static constexpr float OpenDelay = 1.0f;
    static constexpr float QuestCompleteStopTime = 5.0f;

    // Coins of a claimed level-up reward (count times factor).
    static inline Event<int> AddPlayerLevelRewardWindow;
    static inline Event<> OnCloseWindow;
    static inline Event<> OnShowLevelWindow;

    void Init(Item* rewardItem, int rewardCount, int level);
    void Hide() override;
    void OnClaimClicked();
    void OnClaimRVClicked();

    // A reached target opens the window a second later when nothing bars it then; any number
    // of reports in between open it once.
    void OnGetNewLevelDelay();
    void OnGetNewLevel();
    bool MayShow() const;
    bool IsOpen() const { return _isOpen; }
    int LastRewardKoef() const { return _lastRewardKoef; }

    void OnOpenShop() { _isShopOpen = true; }
    void OnCloseShop() { _isShopOpen = false; }
    void OnStartSkip() { _isTimeSkipActive = true; }
    void OnFinishSkip() { _isTimeSkipActive = false; }
    void OnOpenInventory() { _isInventoryOpen = true; }
    void OnCloseInventory() { _isInventoryOpen = false; }
    void OnCompleteQuest(Quest*, int);
    void DisableQuestCompleteStop() { _isQuestCompleted = false; }

    // Wired by the messages layer with the other HUD parts under it.
    void SetEvents();
    void ClearEvents();
    void Start() override;
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<LevelUpWindow>& t);

    // Designer data.
    Item* _moneyItem = nullptr;
    Handle<GameObject> _claimRvIcon;
    Handle<GameObject> _rewardPanel;
    Handle<Image> _rewardIcon;
    Handle<Text> _rewardCounter;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Text> _skillPointText;
    Handle<Text> _claimX2Text;
    Handle<GameObject> _aboutMoneyText;
    Handle<Button> _claimRVButton;
    Handle<Text> _claimText;
    Handle<Button> _claimButton;

private:
    void LockButtons();

    PlayerLevelReward _currentReward;
    int _lastRewardKoef = 1;
    bool _isOpen = false;
    bool _isShopOpen = false;
    bool _isInventoryOpen = false;
    bool _isTimeSkipActive = false;
    bool _isQuestCompleted = false;
    EventConnections _wiring;
};

} // namespace fp
