#include "engine/runner/UiBridge.h"

namespace fp {

// The UI event system is not part of this build yet: pointer input stays with the input
// system, and click/drag report that they need it.
void ConnectPointerInput(Engine&, InputSystem&) {}

ScriptPlayer::WidgetLocator MakeWidgetLocator(Engine&) { return {}; }

} // namespace fp
