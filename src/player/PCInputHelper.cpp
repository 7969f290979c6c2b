#include "player/PCInputHelper.h"

#include "engine/input/Input.h"

namespace fp {

PCInputHelper::PCInputHelper(LookCursorLock mouse) : _mouse(std::move(mouse)) {}

// The windows' cursor slot is the one record of the latest helper.
PCInputHelper* PCInputHelper::Current() { return dynamic_cast<PCInputHelper*>(WindowCursor::Current()); }

void PCInputHelper::EnableMouseCursor() {
    if (_mouse) _mouse(false); // first, so the look's next update does not lock it again
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    _cursorFree = true;
}

// The look locks and hides the cursor itself on its next update, and only while its rotation input
// is on, so a screen still open over the look keeps the cursor.
void PCInputHelper::DisableMouseCursor() {
    if (_mouse) _mouse(true);
    _cursorFree = false;
}

} // namespace fp
