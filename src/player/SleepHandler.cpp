#include "player/SleepHandler.h"

namespace fp {

FP_REGISTER(SleepHandler);

void SleepHandler::Describe(TypeBuilder<SleepHandler>& t) {
    t.Field("_recoveryTime", &SleepHandler::_recoveryTime).Field("_isSleeping", &SleepHandler::_isSleeping);
}

} // namespace fp
