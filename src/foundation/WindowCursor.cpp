/*
 * Remembers the cursor constructed last.
 */
#include "foundation/WindowCursor.h"

namespace fp {

namespace {
WindowCursor* g_cursor = nullptr;
}

WindowCursor::WindowCursor() { g_cursor = this; }

WindowCursor::~WindowCursor() {
    // An older cursor's end must not unregister a newer one.
    if (g_cursor == this) g_cursor = nullptr;
}

WindowCursor* WindowCursor::Current() { return g_cursor; }

} // namespace fp
