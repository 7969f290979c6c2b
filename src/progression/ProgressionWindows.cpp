#include "progression/LevelUpWindow.h"
#include "progression/TaskRewardWindow.h"

#include "foundation/MoneySource.h"

namespace fp {

FP_REGISTER(LevelUpWindow);
FP_REGISTER(TaskRewardWindow);
static const MoneySource levelUpCoins{LevelUpWindow::AddPlayerLevelRewardWindow, MoneyKind::LevelUp};
static const MoneySource taskCoins{TaskRewardWindow::AddTaskRewardMoney, MoneyKind::Tasks};
static const MoneySource taskAdvertCoins{TaskRewardWindow::AddTaskRewardRVMoney, MoneyKind::Tasks};

} // namespace fp
