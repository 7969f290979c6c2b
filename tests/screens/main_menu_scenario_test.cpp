// The way between a game and the main menu as a player takes it: pause, save, leave for the menu
// after the question, then from the menu either continue the saved game or start a new one with
// or without the tutorial.
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

// Runs the game as a player would, from a written script, and judges it by the scene dumps the
// script leaves in a temporary folder. Play writes a fixed opening that saves and leaves for the
// menu, then adds the test's own steps and runs the lot. It has to come before Dump, which parses
// what that run wrote. DumpAt only makes script text, so the name given to it is the name Dump
// later reads.
class MainMenuScenario : public ::testing::Test {
protected:
    // Plays the first scene into the menu with a save made in the pause window, then `menu`.
    void Play(const std::string& menu) {
        const std::string d = root.Path().string() + "/";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // whole on disk before RunGame is called. The menu dump comes ahead of the test's own
        // steps and shows the menu untouched by them.
        std::ofstream(root.Path() / "play.txt") << "wait 0.5\n"
                                                   "click \"UI/FTUE Panel/Accept Button\"\n"
                                                   "wait 1.5\n"
                                                   "key down Escape\nwait 0.1\nkey up Escape\nwait 0.5\n"
                                                   "click \"UI/Pause UI/Panel/Save Button\"\nwait 0.3\n"
                                                   "click \"UI/Pause UI/Panel/Exit Button\"\nwait 0.3\n"
                                                   "click \"UI/Pause UI/Confirmation UI/Panel/Yes Button\"\nwait 1\n"
                                                   "dump \"" << d << "menu.json\"\nwait 0.1\n"
                                                << menu;
        ASSERT_EQ(RunGame(root, "--headless --no-tutorial --data-dir '" + d + "data' --scene SCENE_01 --script '" + d + "play.txt'"), 0)
            << Slurp(root.Path() / "err.txt");
    }
    Json Dump(const std::string& name) const { return Json::parse(Slurp(root.Path() / (name + ".json"))); }
    std::string DumpAt(const std::string& name) const {
        return "dump \"" + root.Path().string() + "/" + name + ".json\"\nwait 0.1\n";
    }
    TempFolder root{"fp-main-menu"};
};

TEST_F(MainMenuScenario, ContinueAfterLeavingThroughThePauseWindowReturnsToTheSavedScene) {
    // Both clicks use the same path in different scenes: the first leaves the menu for the
    // transition scene, and the second leaves that for the saved one.
    Play("click \"UI/Continue Button\"\nwait 3\n" + DumpAt("loading") + "click \"UI/Continue Button\"\nwait 3\n" +
         DumpAt("back"));
    const Json menu = Dump("menu");
    ASSERT_EQ(menu["scenes"][0], "Main_Menu");
    const Json* cont = DumpObject(menu, "UI/Continue Button");
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ((*cont)["active"], true) << "a save exists, so the menu offers to continue";
    EXPECT_EQ(Dump("loading")["scenes"][0], "Transition Scene");
    EXPECT_EQ(Dump("back")["scenes"][0], "SCENE_01");
}

TEST_F(MainMenuScenario, ANewGameOverASaveAsksAndTheTutorialTickChoosesTheFirstScene) {
    const struct {
        bool tick;
        const char* scene;
    } cases[] = {{true, "SCENE_01"}, {false, "SCENE_03_1"}};
    // Both cases share one folder, so the second run starts with the data the first left behind,
    // while the script is written anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string menu = "click \"UI/New Game Button\"\nwait 0.3\n" + DumpAt("asked");
        // The toggle starts off: Yes without this click leads to SCENE_03_1, and with it to
        // SCENE_01.
        if (c.tick) menu += "click \"UI/Confirmation UI/Panel/Tutorial Toggle\"\nwait 0.2\n";
        menu += "click \"UI/Confirmation UI/Panel/Yes Button\"\nwait 3\n" + DumpAt("loading") +
                "click \"UI/Continue Button\"\nwait 3\n" + DumpAt("started");
        Play(menu);
        const Json asked = Dump("asked");
        const Json* dialog = DumpFields(asked, "UI/Confirmation UI", "ConfirmationWindow");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ((*dialog)["_isOpen"], true);
        const Json* toggle = DumpObject(asked, "UI/Confirmation UI/Panel/Tutorial Toggle");
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ((*toggle)["active"], true);
        EXPECT_EQ(Dump("started")["scenes"][0], c.scene);
    }
}

} // namespace
} // namespace fp::test
