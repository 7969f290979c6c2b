#include "progression/LevelUpWindow.h"
#include "progression/TaskRewardWindow.h"

namespace fp {

FP_REGISTER(LevelUpWindow);
FP_REGISTER(TaskRewardWindow);

} // namespace fp
