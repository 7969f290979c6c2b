// A player's first evenings from a fresh data folder, through the executable: the boot answers the
// consent and reaches the main menu; a new game there (no save yet, so no question) plays past the
// tutorial; the pause window's settings are opened and left, the game saved, and the exit leads
// back to the menu, which now offers to continue; continue returns to the saved scene. The next
// launch, with the tutorial passed and a save, opens the menu by itself.
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

TEST(BootScenario, FromAFreshFolderToTheMenuAGameAndBackAndTheNextLaunchOpensTheMenu) {
    TempFolder root{"fp-boot-scenario"};
    const std::string d = root.Path().string() + "/";
    auto dump = [&](const char* name) { return "dump \"" + d + name + ".json\"\nwait 0.1\n"; };
    auto click = [](const char* path, float wait) { return "click \"" + std::string(path) + "\"\nwait " + std::to_string(wait) + "\n"; };
    const std::string escape = "key down Escape\nwait 0.1\nkey up Escape\nwait 0.6\n";
    std::ofstream(root.Path() / "first.txt")
        << "wait 0.5\n" << click("UI/FTUE Panel/Accept Button", 2.0f) << dump("menu") << click("UI/New Game Button", 3.0f)
        << dump("loading") << click("UI/Continue Button", 3.0f) << dump("game") << escape << click("UI/Pause UI/Panel/Settings Button", 0.6f)
        << dump("settings") << escape << dump("back") << click("UI/Pause UI/Panel/Save Button", 0.3f)
        << click("UI/Pause UI/Panel/Exit Button", 0.3f) << click("UI/Pause UI/Confirmation UI/Panel/Yes Button", 1.5f) << dump("menu-again")
        << click("UI/Continue Button", 3.0f) << click("UI/Continue Button", 3.0f) << dump("continued");
    const std::string data = "--data-dir '" + d + "data'";
    ASSERT_EQ(RunGame(root, "--headless " + data + " --scene Main_Menu --script '" + d + "first.txt'"), 0) << Slurp(root.Path() / "err.txt");

    auto load = [&](const char* name) {
        const std::string text = Slurp(root.Path() / (std::string(name) + ".json"));
        EXPECT_FALSE(text.empty()) << "no dump " << name << "\n" << Slurp(root.Path() / "err.txt").substr(0, 4000);
        return text.empty() ? Json::object() : Json::parse(text);
    };
    auto active = [&](const Json& at, const char* path) {
        const Json* o = DumpObject(at, path);
        return o ? (*o)["active"] : Json{};
    };
    const Json menu = load("menu");
    EXPECT_EQ(menu["scenes"][0], "Main_Menu");
    EXPECT_EQ(active(menu, "UI/Continue Button"), false) << "nothing to continue on a fresh folder";
    EXPECT_EQ(load("loading")["scenes"][0], "Transition Scene");
    EXPECT_EQ(load("game")["scenes"][0], "SCENE_03_1") << "a new game without the tutorial starts past it";
    const Json opened = load("settings");
    const Json* settings = DumpFields(opened, "UI/Pause UI/Settings UI", "SettingsUI");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ((*settings)["_settingsIsOpen"], true);
    const Json back = load("back");
    const Json* pause = DumpFields(back, "UI/Pause UI", "PauseUI");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ((*pause)["_isActive"], true) << "Escape leaves the settings for the pause window";
    const Json again = load("menu-again");
    EXPECT_EQ(again["scenes"][0], "Main_Menu");
    EXPECT_EQ(active(again, "UI/Continue Button"), true);
    EXPECT_EQ(load("continued")["scenes"][0], "SCENE_03_1");

    std::ofstream(root.Path() / "second.txt") << "wait 2\n" << dump("launch");
    ASSERT_EQ(RunGame(root, "--headless " + data + " --script '" + d + "second.txt'"), 0) << Slurp(root.Path() / "err.txt");
    EXPECT_EQ(load("launch")["scenes"][0], "Main_Menu");
}

} // namespace
} // namespace fp::test
