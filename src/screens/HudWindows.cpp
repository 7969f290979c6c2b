/*
 * Registers PauseUI, whose few members are defined in its header.
 */
#include "screens/HudWindows.h"
#include "screens/TimeSkipUI.h"

namespace fp {

FP_REGISTER(PauseUI);

} // namespace fp
