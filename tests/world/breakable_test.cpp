// Hitting things with tools: the drop roll, damage and wear by tool, leaving break mode, the
// scene's saved records and standing again after the restore hours.
#include "BreakFixture.h"

#include "foundation/GameRecords.h"
#include "world/BreakableObjectsSaveSystem.h"

namespace fp::test {
namespace {

// Puts a tool in the player's hand, aims the break handler at a tree and swings, then reads the
// tree's health, the tool's condition, the backpack and the counted events. A target has to be
// accepted by TryGetReadyToBreak before a swing can hurt it. The later tests add a saver that
// holds the scene's trees by list position, and rebuild the scene between Save and Load so that
// what survives comes from the stored records. Restoring depends on the hours passed since the
// tree was broken.
TEST_F(BreakTest, TheDropIsTheFirstEntryWhoseRunningChanceReachesTheDraw) {
    struct Case {
        float r;
        Item* expected;
    };
    // Chances add up along the list and the draw takes the first entry whose sum reaches it: 0.2
    // is still within wood's share, 0.45 needs branch added. The total lies below 0.6, so higher
    // draws give nothing.
    for (const Case& c : {Case{0, &wood}, Case{0.2f, &wood}, Case{0.45f, &branch}, Case{0.5f, &branch}, Case{0.6f, nullptr}, Case{1, nullptr}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(settings.RollDrop(c.r), c.expected);
    }
    // A draw of 0 would be reached by any entry, so null here shows that the empty list itself is
    // handled.
    BreakableObjectSettings empty;
    EXPECT_EQ(empty.RollDrop(0), nullptr);
}

TEST_F(BreakTest, DamageWearAndSwingFollowTheToolInHand) {
    struct Case {
        const char* name;
        Item* held;
        bool checkInstrument;
        bool ready;
        bool swings;
        float healthLost;
        int wear;
    };
    // With the check on, a knife is accepted but does not swing, hurts less (3) and wears more
    // (5), while berries are refused. With it off, the same knife counts as a full tool with 10
    // and 2, and berries swing without doing damage.
    const Case cases[] = {
        {"the axe", &axe, true, true, true, 10, 2},
        {"another tool", &pickaxe, true, true, true, 10, 2}, // its category is the right one
        {"a knife", &knife, true, true, false, 3, 5},
        {"berries", &berries, true, false, false, 0, 0},
        {"any instrument when no tool is asked", &knife, false, true, true, 10, 2},
        {"berries when no tool is asked", &berries, false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager::ClearInstance();
        engine.NewEmptyScene("Vision");
        BuildPlayer();
        settings.NeedToCheckInstrument = c.checkInstrument;
        Hold(*c.held);
        StaticTree* tree = Breakable();
        const int before = HeldCondition();
        EXPECT_EQ(breaker->TryGetReadyToBreak(tree), c.ready);
        EXPECT_EQ(Swinging(), c.swings);
        Swing();
        EXPECT_FLOAT_EQ(tree->GetHealth().CurrentValue(), 30 - c.healthLost);
        if (c.held->HasCondition) {
            EXPECT_EQ(before - HeldCondition(), c.wear);
        }
        EXPECT_EQ(breaks, c.healthLost > 0 ? 1 : 0);
        breaks = 0;
        // The next round builds a new scene and player, so this handler drops its target and its
        // subscriptions while its own scene still stands.
        breaker->StopReadyToBreak();
        breaker->ClearEvents();
    }
    settings.NeedToCheckInstrument = true;
}

TEST_F(BreakTest, TheKillingHitStillRollsWearsAndReportsThenLeavesBreakMode) {
    BuildPlayer();
    Hold(axe);
    // A chance of 1 for the first entry makes every hit give wood. The tree has 30 health and the
    // axe takes 10, so the third swing kills; three drops and a wear of 3 x 2 show that this last
    // hit is processed in full.
    settings.GivenChances = {1.0f, 0};
    StaticTree* tree = Breakable();
    ASSERT_TRUE(breaker->TryGetReadyToBreak(tree));
    for (int i = 0; i < 3; ++i) Swing();
    EXPECT_FALSE(tree->IsAlive());
    EXPECT_EQ(resources.size(), 3u);
    EXPECT_EQ(inventory->GetItemCount(&wood), 3);
    EXPECT_EQ(breaks, 3);
    EXPECT_EQ(HeldCondition(), 94);
    EXPECT_FALSE(breaker->IsReadyToBreak());
    EXPECT_FALSE(Swinging());
    EXPECT_TRUE(tree->Data()->IsBroken);
    EXPECT_EQ(tree->Data()->HourOfDestroy, clock->GetHoursSinceStart());
}

// A drop that does not reach the backpack is no resource the tasks or the level may count.
TEST_F(BreakTest, ADropTheBackpackCannotTakeIsLostAndNotReported) {
    Build(Json::array(), 1.0f, 1);
    // Build is called directly to get a backpack of one cell, so the handler has to be fetched and
    // subscribed here before anything is swung.
    breaker = player->GetComponent<BreakHandler>();
    breaker->SetEvents();
    Hold(axe); // the only cell
    settings.GivenChances = {1.0f, 0};
    StaticTree* tree = Breakable();
    ASSERT_TRUE(breaker->TryGetReadyToBreak(tree));
    Swing();
    EXPECT_TRUE(resources.empty());
    EXPECT_EQ(inventory->GetItemCount(&wood), 0);
    EXPECT_FLOAT_EQ(tree->GetHealth().CurrentValue(), 20) << "the hit still lands";
}

TEST_F(BreakTest, APauseKeepsTheTargetButTheHandsWaitForTheButton) {
    BuildPlayer();
    Hold(axe);
    StaticTree* tree = Breakable();
    ASSERT_TRUE(breaker->TryGetReadyToBreak(tree));
    breaker->StopReadyToBreak();
    EXPECT_EQ(breaker->Target(), nullptr);
    // Stopping clears the current target, yet continuing finds the same tree again. Ready and
    // swinging are separate states: the first returns here, the second does not.
    breaker->ContinueBreak();
    EXPECT_EQ(breaker->Target(), tree);
    EXPECT_TRUE(breaker->IsReadyToBreak());
    EXPECT_FALSE(Swinging());
}

// The scene's saved list: the restore hours, a whole tree coming back whole, and the records
// shared between the breakables and the saver.
struct SavedBreakables : BreakTest {
    BreakableObjectsSaveSystem* saver = nullptr;
    std::vector<StaticTree*> trees;
    void BuildScene(int count) {
        PlayerManager::ClearInstance();
        TimeSystem::ClearInstance();
        engine.NewEmptyScene("SCENE_02");
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        BuildPlayer();
        trees.clear();
        GameObject* g = engine.CreateObject("World Savers");
        saver = g->AddComponent<BreakableObjectsSaveSystem>();
        for (int i = 0; i < count; ++i) {
            trees.push_back(Breakable("Tree " + std::to_string(i)));
            // The position in this list ties a tree to its stored record, so both builds must add
            // the trees in the same order.
            saver->_breakableObjectsList.emplace_back(trees.back());
        }
        saver->SetEvents();
    }
    void Break(StaticTree* tree) {
        Hold(axe);
        breaker->StopReadyToBreak();
        // Swinging ends the loop below because the axe in hand takes 10 of 30 health a time; a
        // target that was refused would never die.
        ASSERT_TRUE(breaker->TryGetReadyToBreak(tree));
        while (tree->IsAlive()) Swing();
    }
    void SetHours(int hours) { clock->SetTimeData(static_cast<float>(clock->startTime + hours * 60)); }
    ~SavedBreakables() override {
        if (saver) saver->ClearEvents();
    }
};

TEST_F(SavedBreakables, ABrokenTreeStaysBrokenUntilItsHoursHavePassed) {
    BuildScene(2);
    SetHours(10);
    Break(trees[0]);
    saver->Save();

    BuildScene(2);
    SetHours(13); // 3 of 4 hours
    saver->Load();
    EXPECT_FALSE(trees[0]->Data()->CurrentHealth > 0);
    EXPECT_TRUE(trees[0]->Data()->IsBroken);
    EXPECT_TRUE(trees[1]->IsAlive());
    SetHours(14);
    // The tree broke at hour 10 and needs 4 hours, so 14 is the first hour that counts. The start
    // of a time skip makes the saver look.
    TimeSystem::OnStartSkipping.Raise();
    EXPECT_TRUE(trees[0]->IsAlive());
    EXPECT_FALSE(trees[0]->Data()->IsBroken);
    EXPECT_FLOAT_EQ(trees[0]->GetHealth().CurrentValue(), 30);
}

TEST_F(SavedBreakables, AWholeTreeSavedHurtComesBackWholeAndStillSharesItsRecord) {
    BuildScene(1);
    Hold(axe);
    ASSERT_TRUE(breaker->TryGetReadyToBreak(trees[0]));
    Swing();
    saver->Save();
    // The stored value is the hurt 20, so the full 30 after the reload is the work of Load, not of
    // Save.
    EXPECT_FLOAT_EQ(GameRecords::Load<BreakableObjectsSaveSystem::BreakableObjectsSaveClass>("SCENE_02BreakableObjectsData")
                        .BreakableObjectsDataList.at(0).CurrentHealth,
                    20);

    BuildScene(1);
    saver->Load();
    EXPECT_FLOAT_EQ(trees[0]->Data()->CurrentHealth, 30);
    EXPECT_FLOAT_EQ(trees[0]->GetHealth().CurrentValue(), 30);
    // Broken after the load, before any save: the skip's restore check sees it at once.
    SetHours(2);
    Break(trees[0]);
    // Tree and saver must point at one record after a load. With a copy, the saver would not learn
    // of a break at hour 2 and could not restore the tree at hour 6.
    EXPECT_EQ(saver->Records().at(0).get(), trees[0]->Data().get());
    SetHours(6);
    TimeSystem::OnStartSkipping.Raise();
    EXPECT_TRUE(trees[0]->IsAlive());
}

TEST_F(SavedBreakables, AStoredListLongerThanTheScenesIsReadOnlyAsFarAsTheScene) {
    BuildScene(3);
    SetHours(1);
    Break(trees[2]);
    saver->Save();
    BuildScene(2);
    saver->Load();
    EXPECT_EQ(saver->Records().size(), 2u);
    // Saving after the shorter load writes two records, so the third tree's entry is gone from the
    // store.
    saver->Save();
    EXPECT_EQ(GameRecords::Load<BreakableObjectsSaveSystem::BreakableObjectsSaveClass>("SCENE_02BreakableObjectsData").BreakableObjectsDataList.size(), 2u);
}

} // namespace
} // namespace fp::test
