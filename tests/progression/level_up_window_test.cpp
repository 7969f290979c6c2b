// The level-up window: when it opens, what its two claims pay, and that the save after its close
// already holds the reward.
#include "ProgressionFixture.h"

#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/Item.h"
#include "progression/LevelUpWindow.h"
#include "progression/QuestSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Follows a level-up from the experience that reaches the target, through the delayed opening of
// the window, to the claim that closes it, raises the level and pays. The tests share one window
// found in the scene and a count of its openings, and they step time by hand because the opening
// waits a second. Claims are also checked against what each save would have held. The last test
// checks the layout of the level bar among its neighbours.
struct LevelUpWindowTest : ProgressionFixture {
    LevelUpWindow* window = nullptr;
    int opened = 0;
    void SetUp() override {
        // The base set-up has to come first, since the window is looked up through the engine.
        ProgressionFixture::SetUp();
        window = engine->FindFirst<LevelUpWindow>();
        LevelUpWindow::OnShowLevelWindow.Attach([this] { ++opened; });
    }
    // Adds exactly what is missing, so the target is met without overshoot from any starting
    // amount below it: 653 on a fresh level 1.
    void ReachTarget() { level->AddExpPoints(level->Level().TargetExperience - level->Level().Experience); }
    Item* Find(const char* name) const { return engine->GetContent().Find<Item>(name); }
};

TEST_F(LevelUpWindowTest, ReportsCloseTogetherOpenOneWindowASecondLaterAndItsCloseRaisesTheLevel) {
    ASSERT_NE(window, nullptr);
    ReachTarget();
    Seconds(0.5f);
    // A second report half a second into the wait. The window opens by 1.2 s, just 0.7 s after
    // this one, so the wait runs from the first report and is not restarted.
    level->AddExpPoints(5);
    Seconds(0.4f);
    EXPECT_EQ(opened, 0) << "the window waits a second";
    Seconds(0.3f);
    EXPECT_EQ(opened, 1);
    // A gain while the window is open reports the target again but must not line up a second
    // window.
    level->AddExpPoints(5);
    Seconds(1.5f);
    EXPECT_EQ(opened, 1) << "one window per level";
    window->OnClaimClicked();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(level->CurrentLevel(), 2);
    Seconds(2);
    EXPECT_EQ(opened, 1) << "the risen level is not at its target";
}

TEST_F(LevelUpWindowTest, ABarredWindowIsNotQueuedAndTheNextGainTriesAgain) {
    struct Bar {
        const char* what;
        std::function<void()> on, off;
    };
    // Two ways of lifting a bar: the inventory has a closing event, while a completed quest bars
    // the window for a time, over once five seconds have passed.
    const Bar bars[] = {
        {"inventory", [] { InventoryView::OnOpenInventory.Raise(); }, [] { InventoryView::OnCloseInventory.Raise(); }},
        {"quest just completed", [] { QuestSystem::OnCompleteQuest.Raise(nullptr, 0); }, [this] { Seconds(5); }},
    };
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.what);
        opened = 0;
        bar.on();
        ReachTarget();
        Seconds(1.5f);
        EXPECT_EQ(opened, 0);
        bar.off();
        Seconds(1.5f);
        EXPECT_EQ(opened, 0) << "nothing was queued";
        // The experience already stands at its target, so one more point is enough to report it
        // again, this time with nothing in the way.
        level->AddExpPoints(1);
        Seconds(1.5f);
        EXPECT_EQ(opened, 1);
        // Closes the window and raises the level, so the next bar starts below a new target.
        window->OnClaimClicked();
    }
}

TEST_F(LevelUpWindowTest, ClaimsPayPlainOrDoubledAndTheSaveAfterTheCloseHoldsTheReward) {
    Item* money = Find("Money");
    Item* arrow = Find("Arrow");
    ASSERT_TRUE(money && arrow);
    struct Case {
        const char* what;
        Item* item;
        bool doubled;
        bool advertReady;
        AdOutcome outcome;
        int coins, items;
    };
    // Doubling needs an advert watched to its end: 50 becomes 100 and 3 arrows become 6. With no
    // advert ready the plain 50 is paid, and with one closed early nothing is paid at all, though
    // the level still rises.
    const Case cases[] = {
        {"coins plain", money, false, true, AdOutcome::Finished, 50, 0},
        {"coins doubled", money, true, true, AdOutcome::Finished, 100, 0},
        {"coins doubled, no advert", money, true, false, AdOutcome::Finished, 50, 0},
        {"coins doubled, advert closed early", money, true, true, AdOutcome::Closed, 0, 0},
        {"items doubled", arrow, true, true, AdOutcome::Finished, 0, 6},
    };
    InventoryManager* backpack = hub->Inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads->loaded = c.advertReady;
        int coins = 0;
        // Coins are paid through this event, while arrows go straight into the backpack; that is
        // why the two are counted differently.
        auto pay = LevelUpWindow::AddPlayerLevelRewardWindow.Attach([&](int n) { coins += n; });
        const int itemsBefore = backpack->GetItemCount(arrow);
        const int levelBefore = level->CurrentLevel();
        std::vector<std::pair<int, int>> atSaves; // level and the reward paid so far, at each save
        // Takes its snapshot inside the save event, so a reward paid after the last save would be
        // missing from it.
        auto saved = SaveSystem::OnSave.Attach([&] { atSaves.emplace_back(level->CurrentLevel(), coins + backpack->GetItemCount(arrow) - itemsBefore); });

        window->Init(c.item, c.item == money ? 50 : 3, levelBefore);
        c.doubled ? window->OnClaimRVClicked() : window->OnClaimClicked();
        EXPECT_FALSE(window->IsOpen()) << "closing is not delayed by the advert";
        EXPECT_EQ(level->CurrentLevel(), levelBefore + 1);
        // The advert ends after the window has closed and the level has risen. The outcome is sent
        // in the plain case too, where it must not pay a second time.
        ads->End(c.outcome);
        Seconds(0.1f); // the network's answer reaches the game on the next frame

        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(backpack->GetItemCount(arrow) - itemsBefore, c.items);
        ASSERT_FALSE(atSaves.empty());
        EXPECT_EQ(atSaves.back(), std::make_pair(levelBefore + 1, c.coins + c.items)) << "the last save holds the level and the reward";
        // Both handlers capture this pass's local variables by reference, so they must be detached
        // before those go out of scope.
        LevelUpWindow::AddPlayerLevelRewardWindow.Detach(pay);
        SaveSystem::OnSave.Detach(saved);
    }
}

// The bar sits among the HUD's top-left panels on every screen shape the game is played on.
TEST_F(LevelUpWindowTest, TheLevelBarSitsClearOfTheQuestAndTaskPanels) {
    // The comparisons are strict, so panels that share an edge do not count as overlapping.
    const auto overlap = [](const Rect& a, const Rect& b) { return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y; };
    engine->Instantiate("Quest UI"); // the story's screen, as the quest system brings it
    for (Vector2 screen : {Vector2{1920, 1080}, Vector2{1280, 720}, Vector2{2400, 1080}, Vector2{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // The size is set before the rectangles are read, because ScreenRect is compared for each
        // screen shape in turn.
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        std::vector<std::pair<const char*, Rect>> panels;
        for (const char* path : {"UI/Information UI/Level Bar", "Quest UI/Quest Panel", "UI/Information UI/Task Panel",
                                 "UI/Information UI/Compass"}) {
            GameObject* g = engine->FindByPath(path);
            ASSERT_NE(g, nullptr) << path;
            panels.emplace_back(path, g->GetComponent<RectTransform>()->ScreenRect());
        }
        // Starting j after i compares each pair once and no panel with itself: four panels make
        // six pairs per screen.
        for (size_t i = 0; i < panels.size(); ++i)
            for (size_t j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(overlap(panels[i].second, panels[j].second)) << panels[i].first << " and " << panels[j].first;
    }
    // The screen size is static and outlives the test, so it is put back for the ones that follow.
    Screen::SetSize(1920, 1080);
}

} // namespace
} // namespace fp::test
