// Frostpath: the player's coins, one balance kept in five buckets by where they came from. The
// save system owns the record (saved as "PlayerProgressData") and forwards every money event of
// the shop, offers, rewards, containers and pick-ups to it; nothing else changes the balance.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace fp {

class PlayerProgressData {
    FP_RECORD(PlayerProgressData)
public:
    static constexpr std::string_view Key = "PlayerProgressData";
    static constexpr int MaxCountPerAdd = 10000;
    static constexpr int MaxTotalForAdds = 1000000;

    // The new total after every accepted change.
    static inline Event<int> OnChangeMoney;
    // Shows the player the coins just added; the player hub installs it.
    static inline std::function<void(int)> MoneyThought;

    int MoneyFromRV = 0;
    int MoneyFromInApp = 0;
    int MoneyFromContainers = 0;
    int MoneyFromTasks = 0;
    int MoneyFromLevelUp = 0;

    int Money() const;

    void TryToAddRVMoney(int count) { TryToAdd(MoneyFromRV, count); }
    void TryToAddInAppMoney(int count) { TryToAdd(MoneyFromInApp, count); }
    void TryToAddContainerMoney(int count) { TryToAdd(MoneyFromContainers, count); }
    void TryToAddTaskMoney(int count) { TryToAdd(MoneyFromTasks, count); }
    void TryToAddLevelUpMoney(int count) { TryToAdd(MoneyFromLevelUp, count); }
    // True when the coins were taken; callers deliver goods only then.
    bool TryToDecreaseMoney(int count);

    bool CheckAddedCount(int count) const;
    bool CheckDecreasedCount(int count) const;

    static void Describe(TypeBuilder<PlayerProgressData>& t);

private:
    void TryToAdd(int& bucket, int count);
    bool CheckCount(int count) const;
    bool CheckSpacing() const;

    double _minPauseBetweenAddingMoney = 0.1;
    double _lastTimeAddingMoney = -1000.0;
    // One action (taking several coin stacks at once) raises several adds in one frame: they
    // count as one add, so the spacing guard, meant for repeated reward claims, loses none.
    int64_t _lastAddFrame = -1;
    int _frameAddSum = 0;
};

} // namespace fp
