// The settings screen as a player reaches it: from the main menu and from the pause window, left
// with Escape, which returns to where it was opened and nothing more.
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

// Each case builds a script of clicks, key presses, waits and dumps, runs the whole game headless
// on it through Play, and judges the screens from the JSON that the dumps left behind. Play must
// come first, because Dump and Open read files that exist only once the game has run. Script, save
// data and dumps share one temporary folder, owned by the fixture, so dump names have to be unique
// within a case but not between cases.
class SettingsScenario : public ::testing::Test {
protected:
    void Play(const std::string& scene, const std::string& script) {
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before RunGame reads it.
        std::ofstream(root.Path() / "play.txt") << "wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 1.5\n" << script;
        const std::string d = root.Path().string() + "/";
        ASSERT_EQ(RunGame(root, "--headless --no-tutorial --data-dir '" + d + "data' --scene " + scene + " --script '" + d + "play.txt'"), 0)
            << Slurp(root.Path() / "err.txt");
    }
    std::string DumpAt(const std::string& name) const {
        return "dump \"" + root.Path().string() + "/" + name + ".json\"\nwait 0.1\n";
    }
    Json Dump(const std::string& name) const { return Json::parse(Slurp(root.Path() / (name + ".json"))); }
    static std::string Escape() { return "key down Escape\nwait 0.1\nkey up Escape\nwait 0.6\n"; }
    static bool Open(const Json& dump, const std::string& path) {
        // An object or component absent from the dump counts as not open; the earlier dump, where
        // the same path must be open, shows that the path is right.
        const Json* screen = DumpFields(dump, path, "SettingsUI");
        return screen && (*screen)["_settingsIsOpen"] == true;
    }
    TempFolder root{"fp-settings-scenario"};
};

TEST_F(SettingsScenario, TheMainMenuOpensItAndEscapeReturnsToTheMenuWithoutAskingToQuit) {
    Play("Main_Menu", "click \"UI/Settings Button\"\nwait 0.6\n" + DumpAt("open") +
                          "click \"UI/Settings UI/Music Panel/Switch\"\nwait 0.2\n" + Escape() + DumpAt("left"));
    EXPECT_TRUE(Open(Dump("open"), "UI/Settings UI"));
    const Json left = Dump("left");
    EXPECT_FALSE(Open(left, "UI/Settings UI"));
    const Json* menu = DumpFields(left, "UI", "MainMenuUI");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ((*menu)["_menuIsOpen"], true);
    const Json* dialog = DumpFields(left, "UI/Confirmation UI", "ConfirmationWindow");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ((*dialog)["_isOpen"], false);
    const Json* settings = DumpFields(left, "Systems/Settings System", "Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ((*settings)["Data"]["Music"], false);
}

TEST_F(SettingsScenario, ThePauseWindowOpensItAndEscapeLeavesThePauseWindowOpen) {
    // The first Escape brings up the pause window, the second may close only the settings over it.
    Play("SCENE_01", Escape() + "click \"UI/Pause UI/Panel/Settings Button\"\nwait 0.6\n" + DumpAt("open") + Escape() +
                         DumpAt("left"));
    EXPECT_TRUE(Open(Dump("open"), "UI/Pause UI/Settings UI"));
    const Json left = Dump("left");
    EXPECT_FALSE(Open(left, "UI/Pause UI/Settings UI"));
    const Json* pause = DumpFields(left, "UI/Pause UI", "PauseUI");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ((*pause)["_isActive"], true);
}

} // namespace
} // namespace fp::test
