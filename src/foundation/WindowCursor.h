// Frostpath: the desktop cursor as the windows see it. The player's look holds the cursor; a
// window frees it while open and hands it back when it closes. The player subsystem supplies
// the cursor of the scene's player; a scene without one has nothing to free.
#pragma once

namespace fp {

class WindowCursor {
public:
    // Stops the look taking the cursor back, then unlocks and shows it.
    virtual void EnableMouseCursor() = 0;
    // Lets the look lock and hide the cursor again.
    virtual void DisableMouseCursor() = 0;

    // The latest cursor made that still exists, or none.
    static WindowCursor* Current();

    WindowCursor(const WindowCursor&) = delete;
    WindowCursor& operator=(const WindowCursor&) = delete;

protected:
    WindowCursor();
    virtual ~WindowCursor();
};

} // namespace fp
