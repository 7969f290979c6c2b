// Frostpath: the task reward window: lists the reward of a finished task and offers a plain claim
// and a claim doubled after a rewarded advert. Coins reach the money record through these events
// (the save system forwards them); other items go into the backpack.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"
#include "progression/Task.h"

#include <vector>

namespace fp {

class Button;
class Image;
class Item;
class Text;

class TaskRewardWindow : public Window {
    FP_TYPE(TaskRewardWindow, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static constexpr float InterstitialDelay = 2.0f;
    static constexpr float SingleRewardScale = 1.4f;

    // A money reward claimed at factor 1.
    static inline Event<int> AddTaskRewardMoney;
    // A money reward claimed after a rewarded advert.
    static inline Event<int> AddTaskRewardRVMoney;
    static inline Event<> OnCloseWindow;

    void Init(const TaskReward& reward, int taskNumber);
    void Hide() override;
    void OnClaimClicked();
    void OnClaimRVClicked();
    void DelayedInterstitial();
    // Whether an interstitial is due after the plain claim that made `completed` tasks; a counter
    // of 0 means never.
    static bool IsInterstitialDue(int completed, int taskCounter);

    bool IsOpen() const { return _isOpen; }
    int LastRewardKoef() const { return _lastRewardKoef; }
    bool IsRewardedClaimShown() const;

    void Start() override;
    static void Describe(TypeBuilder<TaskRewardWindow>& t);

    // Designer data.
    Item* _moneyItem = nullptr;
    Handle<GameObject> _rvIcon;
    std::vector<Handle<GameObject>> _rewardPanels;
    std::vector<Handle<Image>> _rewardIcons;
    std::vector<Handle<Text>> _rewardCounters;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Button> _claimRVButton;
    Handle<Text> _claimRVText;
    Handle<Button> _claimButton;
    Handle<Text> _claimText;
    Handle<GameObject> _aboutMoneyText;

private:
    void LockButtons();
    bool FirstIsMoney() const;

    TaskReward _currentReward;
    int _lastRewardKoef = 1;
    int _taskNumber = 0;
    bool _isOpen = false;
};

} // namespace fp
