// The shop as a player uses it in the first scene: coins bought through the sandbox store, a good
// bought with them and one through the store, both waiting in the pick-up box, taken, saved and
// found again after a restart; and a store answer that comes after the shop was closed.
#include "economy/AdsSystem.h"
#include "economy/InAppSystem.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "foundation/PlayerProgressData.h"
#include "items/Container.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace fp::test {
namespace {

const std::string kShop = "UI/Shop UI/Panel/";
// The wait gives the shop a second to open before the next click.
const std::string kOpenShop = "click \"UI/Game UI/Shop Button\"\nwait 1\n";

// The path is quoted because object names contain spaces. The wait is printed with six decimals,
// so 0.5 becomes 0.500000.
std::string Click(const std::string& path, float wait) { return "click \"" + path + "\"\nwait " + std::to_string(wait) + "\n"; }

class ShopScenario : public ::testing::Test {
protected:
    void Run(const std::string& script, bool firstLaunch = true) {
        // Both openings last 3.5 seconds, so a script starts at the same moment either way. A
        // restart has no consent panel to click, as the first run already answered it.
        std::string text = firstLaunch ? "wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 3\n" : "wait 3.5\n";
        text += script;
        std::ofstream(root.Path() / "script.txt") << text;
        const std::string d = root.Path().string() + "/";
        ASSERT_EQ(RunGame(root, "--headless --no-tutorial --data-dir '" + d + "data' --scene SCENE_01 --script '" + d + "script.txt'"), 0)
            << Slurp(root.Path() / "err.txt");
    }
    // Uses an absolute path, so the dump lands in the test folder whatever the game's working
    // directory is.
    std::string DumpAt(const std::string& name) const { return "dump \"" + root.Path().string() + "/" + name + ".json\"\nwait 0.1\n"; }
    Json Dump(const std::string& name) const { return Json::parse(Slurp(root.Path() / (name + ".json"))); }
    // A field of a component in a dump.
    Json Field(const std::string& dump, const std::string& path, const std::string& type, const std::string& field) const {
        // Kept in a named local because the pointer on the next line is read after that call.
        const Json all = Dump(dump);
        const Json* fields = DumpFields(all, path, type);
        // A missing component or field gives a null value, which fails the comparison in the test
        // instead of crashing it.
        return fields && fields->contains(field) ? (*fields)[field] : Json();
    }
    Json BoxContents(const std::string& dump) const { return Field(dump, "UI/Shop UI/Shop Container", "ItemsContainer", "Contents"); }
    // The records as the game left them.
    template <class T>
    T Record(std::string_view key) const {
        // Opens the storage services over the game's data folder for the length of this read. The
        // record is returned by value, so it outlives them.
        ScopedServices services(root.Path() / "data");
        return GameRecords::Load<T>(key);
    }
    TempFolder root{"fp-shop"};
};

TEST_F(ShopScenario, BuyWithCoinsAndThroughTheStorePickUpSaveAndFindItAllAfterARestart) {
    // Coins come first: the 2.5 second wait lets the sandbox store deliver them before the wood
    // and branches are paid for. Tile 3 then goes through the store and needs the same wait.
    Run(kOpenShop + Click(kShop + "Categories/Category 4", 0.5) + Click(kShop + "Tiles/Tile 0/Buy Button", 2.5) +
        Click(kShop + "Categories/Category 0", 0.5) + Click(kShop + "Tiles/Tile 0/Buy Button", 1) + DumpAt("bought") +
        Click("UI/Shop UI/Bought/Panel/Close Button", 0.5) + Click(kShop + "Tiles/Tile 3/Buy Button", 2.5) + DumpAt("both") +
        Click("UI/Shop UI/Bought/Panel/Open Button", 1) + DumpAt("opened") +
        Click("UI/Inventory Window/Panels/Container/Take All Button", 0.5) + DumpAt("taken") +
        // Escape closes the inventory first, then opens the pause window, where the game is saved.
        "key down Escape\nwait 0.1\nkey up Escape\nwait 0.5\nkey down Escape\nwait 0.1\nkey up Escape\nwait 0.5\n" +
        Click("UI/Pause UI/Panel/Save Button", 0.5));

    EXPECT_EQ(Field("bought", "UI/Shop UI/Bought", "BuyInformationUI", "IsOpen"), true) << "buying a good opens the bought window";
    EXPECT_EQ(BoxContents("bought"), (Json{"Wood x10", "Branch x10"}));
    // The store's good brings 20 wood, which joins the 10 already waiting to make 30. The other
    // items get entries of their own.
    EXPECT_EQ(BoxContents("both"), (Json{"Wood x30", "Branch x10", "Container_Big x1", "Coal x10", "Battery x2"}))
        << "the store's good joins the coins' good in the pick-up box";
    EXPECT_EQ(Field("opened", "UI/Shop UI", "ShopUI", "_isShopOpen"), false) << "the box opens in the inventory window, after the shop closed";
    // Kept for the comparison after the restart, because what stays in the box depends on what
    // could be carried.
    const Json taken = BoxContents("taken");
    EXPECT_LT(taken.size(), 5u) << "take all moved what the backpack could carry";

    // 300 coins from the store, 60 spent (the price 60.9 charges its whole part).
    const auto money = Record<PlayerProgressData>(PlayerProgressData::Key);
    EXPECT_EQ(money.Money(), 240);
    const auto ads = Record<AdsData>("AdsSettings");
    EXPECT_TRUE(ads.IsDoneSomePurchase);
    EXPECT_FLOAT_EQ(ads.AdsTimerKoefficient, 1.25f);

    // The second run plays no purchase; it just dumps, so whatever the box holds was read from
    // disk.
    Run(DumpAt("restart"), false);
    EXPECT_EQ(BoxContents("restart"), taken) << "the box comes back as it was saved";
    EXPECT_EQ(Record<PlayerProgressData>(PlayerProgressData::Key).Money(), 240);
    // Stays open until the test ends, as the two checks below look into the same data folder.
    ScopedServices services(root.Path() / "data");
    EXPECT_TRUE(GameRecords::Exists("InAppSettings"));
    EXPECT_TRUE(GameRecords::Exists("OffersSettings"));
}

TEST_F(ShopScenario, AStoreAnswerAfterTheShopClosedGrantsExactlyOnce) {
    // The game has not run yet, so its data folder has to be made first: opening a file does not
    // create folders.
    std::filesystem::create_directories(root.Path() / "data");
    std::ofstream(root.Path() / "data" / "store_sandbox.json") << R"({"answerSeconds": 4})";
    // Counted from the click on Buy, the shop closes at 1.6 seconds and the first dump follows at
    // about 2.1, before the answer at 4. The second dump comes past 6 seconds and the third past
    // 11.
    Run(kOpenShop + Click(kShop + "Tiles/Tile 3/Buy Button", 1.6) + Click(kShop + "Close Button", 0.5) + DumpAt("closed") +
        "wait 4\n" + DumpAt("answered") + "wait 5\n" + DumpAt("later"));
    EXPECT_EQ(BoxContents("closed"), Json::array());
    const Json expected = {"Container_Big x1", "Wood x20", "Coal x10", "Battery x2"};
    EXPECT_EQ(BoxContents("answered"), expected);
    // A second grant would show here as doubled amounts, such as 40 wood instead of 20.
    EXPECT_EQ(BoxContents("later"), expected);
    // Counts entries, not pieces: four kinds of item were granted.
    EXPECT_EQ(Record<fp::Container>("ShopContainer").IDs().size(), 4u) << "the late grant was saved with the box";
}

} // namespace
} // namespace fp::test
