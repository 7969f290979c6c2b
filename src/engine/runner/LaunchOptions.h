// Frostpath engine: what the command line asked of the game, for the few game systems that care
// (the boot scene reads the start-scene override).
#pragma once

#include <optional>
#include <string>

namespace fp {

class LaunchOptions {
public:
    // --scene NAME: the scene to go to in place of the first scene once the boot scene is done.
    // The boot code takes it (taking clears it, so a later return to the menu is ordinary).
    static std::optional<std::string> TakeStartScene();
    static const std::optional<std::string>& StartScene();
    static void SetStartScene(std::optional<std::string> scene);

    // --no-tutorial: the tutorial scenes play as plain scenes. No tutorial starts and its record
    // is left as it was, so a test of the first scenes' play meets no lesson cards or locks.
    static bool TutorialOff();
    static void SetTutorialOff(bool off);

    // True for runs without a window (tests, CI, --headless).
    static bool Headless();
    static void SetHeadless(bool headless);
};

} // namespace fp
