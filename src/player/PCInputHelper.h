// Frostpath: the desktop cursor switch of the player hub. Screens that need the pointer free the
// cursor when they open and hand it back to the look when they close.
#pragma once

#include "foundation/WindowCursor.h"

#include <functional>

namespace fp {

class PCInputHelper final : public WindowCursor {
public:
    // Sets the look model's cursor-lock flag: while it is set, the look locks and hides the cursor
    // on its next update (if its rotation input is on).
    using LookCursorLock = std::function<void(bool)>;

    explicit PCInputHelper(LookCursorLock mouse = {});

    // Stops the look re-locking the cursor, then unlocks it and shows it.
    void EnableMouseCursor() override;
    // Lets the look lock and hide the cursor again.
    void DisableMouseCursor() override;

    // The helper of the player in the current scene, or none (menus, scenes without a player).
    static PCInputHelper* Current();

    // Whether this helper last freed the cursor (rather than handed it back to the look).
    bool CursorFree() const { return _cursorFree; }

private:
    LookCursorLock _mouse;
    bool _cursorFree = false;
};

} // namespace fp
