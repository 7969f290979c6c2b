// Frostpath: an event of another subsystem that brings the player coins or takes them. The
// subsystem declares one in its own .cpp; while the save system is wired, every declared
// source reaches the current money record, in the bucket its kind names.
//
//   static const MoneySource taskCoins{TaskRewardWindow::AddTaskRewardMoney, MoneyKind::Tasks};
//   static const MoneySource reviveCost{GameOverUI::OnRemoveMoney, MoneyKind::Spent};
//   if (reviveCost.Spend(GameOverUI::RevivePrice)) Revive(); // goods only for coins taken
#pragma once

#include "engine/core/Event.h"

#include <vector>

namespace fp {

enum class MoneyKind { Containers, RewardedVideo, InApp, Tasks, LevelUp, Spent };

class MoneySource {
public:
    MoneySource(Event<int>& event, MoneyKind kind);
    MoneySource(const MoneySource&) = delete;
    MoneySource& operator=(const MoneySource&) = delete;

    Event<int>& Coins() const { return _event; }
    MoneyKind Kind() const { return _kind; }
    // Raises a spend source's event and tells whether the money record took the coins: false
    // when it refused the amount or no money record is listening. Raising the event directly
    // spends just the same, but the caller never learns the answer.
    bool Spend(int coins) const;
    // The money record's answer to the spend being raised (outside Spend it goes nowhere).
    static void AnswerSpend(bool taken);
    // Every declared source, in the order they were declared.
    static const std::vector<const MoneySource*>& All();

private:
    Event<int>& _event;
    MoneyKind _kind;
};

} // namespace fp
