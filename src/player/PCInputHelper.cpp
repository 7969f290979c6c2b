#include "player/PCInputHelper.h"

namespace fp {

namespace {
PCInputHelper* g_current = nullptr;
}

PCInputHelper::PCInputHelper(LookCursorLock mouse) : _mouse(std::move(mouse)) { g_current = this; }

PCInputHelper::~PCInputHelper() {
    if (g_current == this) g_current = nullptr;
}

PCInputHelper* PCInputHelper::Current() { return g_current; }

void PCInputHelper::EnableMouseCursor() {
    if (_mouse) _mouse(false);
    _cursorFree = true;
}

void PCInputHelper::DisableMouseCursor() {
    if (_mouse) _mouse(true);
    _cursorFree = false;
}

} // namespace fp
