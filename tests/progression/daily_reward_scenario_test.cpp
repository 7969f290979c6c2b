// The daily gift as a player takes it in the first scene: the shop's gift button opens the
// calendar, the claim puts day 1's gift into the pick-up box, closing goes back to the shop, and
// the next launch on the same day shows day 1 taken and nothing to claim.
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "progression/DailyReward.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

// Runs the whole game headless, twice on one data folder, and checks the daily gift from the
// outside. Each run is driven by a text script of clicks and waits that also writes JSON dumps of
// the scene at chosen moments. After the game exits, the helpers pick single component fields out
// of those dumps by object path. Both runs share the data folder, which is how the second one can
// find the claim made in the first.
const std::string kWindow = "UI/Shop UI/Daily Reward";

std::string Click(const std::string& path, float wait) { return "click \"" + path + "\"\nwait " + std::to_string(wait) + "\n"; }

class DailyRewardScenario : public ::testing::Test {
protected:
    void Run(const std::string& script, bool firstLaunch) {
        // Only a first launch shows the panel that must be accepted. Both branches wait 3.5 s in
        // total before the shop is opened.
        std::string text = firstLaunch ? "wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 3\n" : "wait 3.5\n";
        text += Click("UI/Game UI/Shop Button", 1) + Click("UI/Shop UI/Panel/Bottom/Daily Button", 1) + script;
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the game is started to read it.
        std::ofstream(root.Path() / "script.txt") << text;
        const std::string d = root.Path().string() + "/";
        ASSERT_EQ(RunGame(root, "--headless --no-tutorial --data-dir '" + d + "data' --scene SCENE_01 --script '" + d + "script.txt'"), 0)
            << Slurp(root.Path() / "err.txt");
    }
    std::string DumpAt(const std::string& name) const { return "dump \"" + root.Path().string() + "/" + name + ".json\"\nwait 0.1\n"; }
    // A missing object or field gives a null value, so the comparison in the test fails with a
    // readable message instead of throwing.
    Json Field(const std::string& dump, const std::string& path, const std::string& type, const std::string& field) const {
        const Json all = Json::parse(Slurp(root.Path() / (dump + ".json")));
        const Json* fields = DumpFields(all, path, type);
        return fields && fields->contains(field) ? (*fields)[field] : Json();
    }
    // Days are numbered from 1 in the scene, unlike the record's zero-based day.
    Json Day(const std::string& dump, int day, const char* field) const {
        return Field(dump, kWindow + "/Panel/Days/Day " + std::to_string(day), "DailyRewardItemUI", field);
    }
    Json Box(const std::string& dump) const { return Field(dump, "UI/Shop UI/Shop Container", "ItemsContainer", "Contents"); }
    TempFolder root{"fp-daily"};
};

TEST_F(DailyRewardScenario, ClaimDayOneFromTheShopAndFindItTakenAfterARestart) {
    Run(DumpAt("open") + Click(kWindow + "/Panel/Claim Button", 1) + DumpAt("claimed") + Click(kWindow + "/Panel/Close Button", 1) +
            DumpAt("closed"),
        true);
    EXPECT_EQ(Field("open", kWindow, "DailyRewardWindow", "_isOpen"), true);
    EXPECT_EQ(Day("open", 1, "_isCurrent"), true);
    EXPECT_EQ(Box("open"), Json::array());
    EXPECT_EQ(Box("claimed"), (Json{"Wood x10"}));
    EXPECT_EQ(Day("claimed", 1, "_isCollected"), true);
    EXPECT_EQ(Field("closed", kWindow, "DailyRewardWindow", "_isOpen"), false);
    EXPECT_EQ(Field("closed", "UI/Shop UI", "ShopUI", "_isShopOpen"), true) << "closing the calendar goes back to the shop";
    {
        // Opens the data folder the game has just written and reads the saved record directly. The
        // block closes these services again before the second run uses the same folder.
        ScopedServices services(root.Path() / "data");
        const auto record = GameRecords::Load<DailyRewardData>(DailyReward::DataKey);
        // Day 1 is index 0, so after its claim the record points at index 1, with the collected
        // flag holding that day back.
        EXPECT_EQ(record.CurrentDay, 1);
        EXPECT_TRUE(record.IsCollected);
        EXPECT_TRUE(LocalDateTime::Parse(record.PreviousDate)) << record.PreviousDate;
    }

    Run(DumpAt("restart"), false);
    EXPECT_EQ(Day("restart", 1, "_isCollected"), true);
    EXPECT_EQ(Day("restart", 2, "_isCurrent"), false) << "day 2 waits for a new day";
    // The gift was never taken out, so finding exactly one entry shows both that the box was saved
    // and that the restart gave nothing twice.
    EXPECT_EQ(Box("restart"), (Json{"Wood x10"}));
}

} // namespace
} // namespace fp::test
