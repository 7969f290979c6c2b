// Escape as a player presses it in the first scene: it closes the inventory first, opens the pause
// window next, closes it again, and the settings changed there reach the settings record.
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

TEST(PauseEscapeScenario, EscapeClosesTheInventoryFirstThenOpensAndClosesThePauseWindow) {
    TempFolder root{"fp-pause-escape"};
    const std::string d = root.Path().string() + "/";
    // A dump is written at the end of its frame, so a wait keeps the next key out of it.
    auto press = [](const char* key) { return std::string("key down ") + key + "\nwait 0.1\nkey up " + key + "\nwait 0.4\n"; };
    std::ofstream(root.Path() / "play.txt") << "wait 0.5\n"
                                               "click \"UI/FTUE Panel/Accept Button\"\n"
                                               "wait 1.5\n"
                                            << press("Tab") << press("Escape") << "dump \"" << d << "inventory.json\"\nwait 0.1\n"
                                            << press("Escape")
                                            << "click \"UI/Pause UI/Panel/Sound Row/Switch\"\n"
                                               "wait 0.2\n"
                                               "dump \"" << d << "paused.json\"\nwait 0.1\n"
                                            << press("Escape") << "dump \"" << d << "resumed.json\"\nwait 0.1\n";
    const std::string data = "--data-dir '" + d + "data'";
    ASSERT_EQ(RunGame(root, "--headless --no-tutorial " + data + " --scene SCENE_01 --script '" + d + "play.txt'"), 0)
        << Slurp(root.Path() / "err.txt");

    auto pauseOpen = [&](const char* name) {
        const Json dump = Json::parse(Slurp(root.Path() / (std::string(name) + ".json")));
        const Json* pause = DumpFields(dump, "UI/Pause UI", "PauseUI");
        return pause ? (*pause)["_isActive"] : Json{};
    };
    EXPECT_EQ(pauseOpen("inventory"), false) << "the Escape that closes the inventory leaves the pause window shut";
    EXPECT_EQ(pauseOpen("paused"), true);
    EXPECT_EQ(pauseOpen("resumed"), false);

    const Json resumed = Json::parse(Slurp(root.Path() / "resumed.json"));
    const Json* look = DumpFields(resumed, "Player", "RigidbodyFirstPersonController");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ((*look)["_isCursorLocked"], true) << "the Escape that continues hands the cursor back to the look";

    const Json paused = Json::parse(Slurp(root.Path() / "paused.json"));
    const Json* settings = DumpFields(paused, "Systems/Settings System", "Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ((*settings)["Data"]["Sound"], false);

    ASSERT_EQ(RunGame(root, "--print-record Settings " + data), 0) << Slurp(root.Path() / "err.txt");
    EXPECT_EQ(Json::parse(Slurp(root.Path() / "out.txt"))["Sound"], false);
}

} // namespace
} // namespace fp::test
