// The story quest chain: what counts toward each kind of quest, when a quest completes (its
// total exactly), how the chain moves on within and across scenes, the quest data refused at
// load, and the progress a reload keeps.
#include "QuestFixture.h"

#include "engine/physics/Collider.h"
#include "foundation/GameRecords.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "player/PlayerManager.h"
#include "player/Compass.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace fp::test {
namespace {

// Builds short quest chains in a fixture, drives QuestSystem through the handlers the game's
// events call, and checks the completed quest numbers, the progress counter, the world objects and
// the saved record. Quests are added first, Start takes up the chain, and Seconds lets time pass
// for the setups that come with a delay; a step sent before its quest is set up would prove
// nothing. The completed and updates lists gather what the chain reports, with -1 for the chain's
// end. The last test needs no chain: it hands hand-made quests straight to CheckQuest.
TEST_F(QuestFixture, EachKindCountsItsOwnEventsAndCompletesOnItsTotal) {
    Consumable knife, axe;
    struct Case {
        const char* name;
        QuestActionTypes kind;
        int counter;
        std::function<void(QuestSystem&)> step; // one step of progress
        int stepsToComplete;
        std::function<void(QuestSystem&)> unrelated; // counts nothing for this kind
    };
    // The index is captured by value, so a step made for P0 still walks to P0 after walked has
    // moved on to the next point.
    const auto walkTo = [this](int i) { return [this, i](QuestSystem& q) { q.OnMoving(At(fmt::format("Points/P{}", i))); }; };
    int walked = 0, collected = 0, heat = 4;
    const Case cases[] = {
        {"walk", QuestActionTypes::Walk, 1, [&](QuestSystem& q) { walkTo(walked++)(q); }, 3, [](QuestSystem& q) { q.OnMoving({500, 0, 500}); }},
        {"collect", QuestActionTypes::CollectResources, 1,
         [&](QuestSystem& q) { q.OnCollect(Object(fmt::format("Pickups/C{}", collected++))->GetComponent<CollectableResource>()); }, 3,
         [this](QuestSystem& q) { q.OnCollect(Object("Pickups/C3")->GetComponent<CollectableResource>()); }},
        {"safe", QuestActionTypes::EnterCode, 1, [](QuestSystem& q) { q.OnCompleteMiniGame(QuestActionTypes::EnterCode); }, 1,
         [](QuestSystem& q) { q.OnCompleteMiniGame(QuestActionTypes::Lockpicking); }},
        {"build", QuestActionTypes::Build, 2, [](QuestSystem& q) { q.OnBuildComplete(); }, 2, [](QuestSystem& q) { q.OnShootTarget(); }},
        {"shoot", QuestActionTypes::ShootTargets, 3, [](QuestSystem& q) { q.OnShootTarget(); }, 3, [](QuestSystem& q) { q.OnBuildComplete(); }},
        {"heat", QuestActionTypes::WarmingBonfire, 4, [&](QuestSystem& q) {
             // The two updates are (2, 4) and (0, 4): time left against the whole time. The first
             // leaves the quest of 4 open and the second completes it.
             heat -= 2;
             q.OnUpdateHeatTime(heat, 4);
         }, 2,
         [](QuestSystem& q) { q.OnBuildComplete(); }},
        {"craft", QuestActionTypes::CraftItem, 1, [&](QuestSystem& q) { q.OnCraftItem(&knife, 1); }, 1,
         [&](QuestSystem& q) { q.OnCraftItem(&axe, 1); }},
    };
    // Only the walk gets points and only the collect gets objects, three each. Both keep a Counter
    // of 1 and still need three steps, so their total comes from those lists and not from Counter.
    for (const Case& c : cases) {
        Quest& quest = AddQuest(c.kind, c.kind == QuestActionTypes::Walk ? 3 : 0, c.kind == QuestActionTypes::CollectResources ? 3 : 0);
        quest.Counter = c.counter;
        // Each quest gets the knife, but only the craft case has steps that name an item: crafting
        // the knife completes it, crafting the axe counts nothing.
        quest.ItemToCraft = &knife;
        if (c.kind == QuestActionTypes::EnterCode) quest.EnabledMiniGame = "Points/P0";
    }
    Start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Case i has to meet quest i, since the cases were added in this order. A mismatch would
        // send every later step to the wrong kind, so the test stops here.
        ASSERT_EQ(chain->Data().CurrentQuestNumber, static_cast<int>(i));
        ASSERT_TRUE(chain->IsActive());
        // Sent before any real step, so the counter of 0 below can only mean that the event was
        // ignored.
        c.unrelated(*chain);
        EXPECT_EQ(chain->Data().CurrentQuestCounter, 0);
        for (int s = 0; s < c.stepsToComplete; ++s) {
            // Looked at before each step, so a quest that completes early fails here: the walk
            // must still be open before its third point.
            EXPECT_TRUE(completed.empty()) << "step " << s;
            c.step(*chain);
        }
        const int number = static_cast<int>(i);
        const bool last = i + 1 == std::size(cases); // the end of the chain is told first
        // Completing the craft quest, index 6 of seven, gives {-1, 6}; the quests before it give
        // just their own number.
        EXPECT_EQ(completed, (last ? std::vector<int>{-1, number} : std::vector<int>{number}));
        EXPECT_EQ(chain->Data().CurrentQuestCounter, 0);
        completed.clear();
        Seconds(1); // the next quest of the scene is set up 0.8 s later
    }
}

TEST_F(QuestFixture, AHeatUpdatePassingOverTheTotalDoesNotComplete) {
    AddQuest(QuestActionTypes::WarmingBonfire).Counter = 4;
    Start();
    chain->OnUpdateHeatTime(0, 5); // an object heating longer than the quest's counter
    // 5 has passed the total of 4 without being equal to it, so the counter keeps the 5 and no
    // completion is told.
    EXPECT_EQ(chain->Data().CurrentQuestCounter, 5);
    EXPECT_TRUE(completed.empty());
}

TEST_F(QuestFixture, WalkPointsNeedTheirItemAndAStepCountsNothingAfterTheCompletion) {
    Consumable rope;
    Quest& quest = AddQuest(QuestActionTypes::Walk, 2);
    Object("Points/P1")->GetTransform().SetPosition(At("Points/P0") + Vector3{1, 0, 0}); // both within range of one step
    // A second quest stands ready, so progress running on past the first completion would show up
    // in its counter.
    AddQuest(QuestActionTypes::Walk, 1);
    Start();
    ASSERT_NE(chain->MarkerAt(0), nullptr);
    ASSERT_NE(chain->MarkerAt(1), nullptr);
    chain->OnMoving(At("Points/P0"));
    EXPECT_EQ(completed, std::vector<int>{0});
    // An update pairs the counter with the total. One step took both points, since P1 now lies 1
    // unit from P0, and the last update says 2 of 2.
    EXPECT_EQ(updates.back(), std::make_pair(2, 2));
    EXPECT_EQ(chain->MarkerAt(0), nullptr);
    EXPECT_FALSE(Object("Points/P1")->ActiveSelf());
    EXPECT_EQ(chain->Data().CurrentQuestCounter, 0); // the next quest starts from nothing

    // The next point needs a rope carried: reaching it without one counts nothing.
    (void)quest;
    // Changed after the first completion but before the delayed setup has run, so the second quest
    // is set up with this point and this needed item. Done after the wait, the change would come
    // too late for the setup.
    chain->_quests[1]->Points.Points = {"Points/P2"};
    chain->_quests[1]->ReqItemToFinish = &rope;
    Seconds(1);
    ASSERT_TRUE(chain->IsActive());
    chain->OnMoving(At("Points/P2"));
    EXPECT_EQ(chain->Data().CurrentQuestCounter, 0);
    // A counted point is switched off, as P1 was above; this one stays on, so the player can come
    // back with the rope.
    EXPECT_TRUE(Object("Points/P2")->ActiveSelf());
}

TEST_F(QuestFixture, TheLastQuestOfASceneOpensTheNextScenesZoneAndTheVeryLastEndsTheChain) {
    auto* zone = Object("Zone")->GetComponent<Collider>();
    zone->SetEnabled(false);
    AddQuest(QuestActionTypes::Build);
    Quest& away = AddQuest(QuestActionTypes::Build);
    // The second quest belongs to another scene, so completing the first has nothing to set up
    // here and opens the way out instead.
    away.QuestScene = Initializer::SceneNames::SCENE_02;
    away.EnabledTransition = "Zone";
    Start();
    chain->OnBuildComplete();
    EXPECT_EQ(completed, std::vector<int>{0});
    EXPECT_TRUE(zone->Enabled());
    Seconds(3); // nothing is set up here: the next quest waits for its scene
    EXPECT_FALSE(chain->IsActive());
    EXPECT_EQ(leftLocation, 0);

    // Entering the scene again (a reload) finds the quest elsewhere and opens the way on.
    zone->SetEnabled(false);
    // Makes Load begin at the quest of the other scene, as if the player had come back with the
    // first quest done.
    chain->_testStartQuestNumber = 1;
    chain->Load();
    // The setup after Load also comes with a delay; by 2.1 s it has found that the quest is not
    // for this scene.
    Seconds(2.1f);
    EXPECT_EQ(leftLocation, 1);
    EXPECT_TRUE(zone->Enabled());
}

TEST_F(QuestFixture, TheVeryLastCompletionEndsTheChainBeforeItsOwnEvent) {
    AddQuest(QuestActionTypes::Build);
    Start();
    chain->OnBuildComplete();
    // Listeners hear of the chain's end before the last quest's own completion, and code that
    // handles both has to allow for that order.
    EXPECT_EQ(completed, (std::vector<int>{-1, 0}));
    completed.clear();
    chain->OnQuestComplete(); // the developer's skip past the end changes nothing
    EXPECT_TRUE(completed.empty());
    // The number now equals the count of quests, one past the last index, and the extra call does
    // not push it on to 2.
    EXPECT_EQ(chain->Data().CurrentQuestNumber, 1);
}

TEST_F(QuestFixture, ACraftGivesTheQuestsItemOnlyWhenTheBackpackLacksItAfterwards) {
    engine.Instantiate("ItemsList");
    // A player built from JSON with just the PlayerManager and its inventory template, enough to
    // give the quest a real backpack to look into.
    auto* player = engine.InstantiateJson({{"name", "Player"},
                                           {"components", Json::array({{{"type", "PlayerManager"}, {"fields", {{"_inventoryTemplate", "Inventory"}}}}})}},
                                          "quest test")
                       ->GetComponent<PlayerManager>();
    InventoryManager* backpack = player->Inventory();
    Item* knife = engine.GetContent().Find<Item>("Knife");
    ASSERT_TRUE(backpack && knife);
    AddQuest(QuestActionTypes::CraftItem).ItemToCraft = knife;
    // Both quests ask for the same knife, so the only difference between the two crafts is what
    // the backpack holds.
    AddQuest(QuestActionTypes::CraftItem).ItemToCraft = knife;
    Start();
    backpack->Add(knife, 1); // what the craft itself placed
    chain->OnCraftItem(knife, 1);
    // Still 1 and not 2: the quest sees the crafted knife in the backpack and adds none of its
    // own.
    EXPECT_EQ(backpack->GetItemCount(knife), 1);
    Seconds(1);
    backpack->Remove(knife, 1, false); // a craft that could not place it
    chain->OnCraftItem(knife, 1);
    // The backpack was empty of knives when the craft was told, so this one comes from the quest.
    EXPECT_EQ(backpack->GetItemCount(knife), 1);
    EXPECT_EQ(completed.size(), 3u); // both quests, and the end of the chain
}

TEST_F(QuestFixture, ATutorialStepStopsAllCounting) {
    AddQuest(QuestActionTypes::Build);
    Start();
    // Without this call a single finished build completes such a quest, as the tests above show;
    // an otherwise empty tutorial state is enough to stop it.
    chain->OnUpdateTutorialState(TutorialStateSetting{});
    chain->OnBuildComplete();
    EXPECT_EQ(chain->Data().CurrentQuestCounter, 0);
    EXPECT_TRUE(completed.empty());
}

TEST_F(QuestFixture, ScatteredQuestItemsKeepTheirSpotsAndCountedOnesStayHiddenAfterAReload) {
    Quest& quest = AddQuest(QuestActionTypes::CollectQuestItems, 0, 3);
    // Three objects are shared out over the four spots under this holder, so one spot stays free.
    quest.QuestObjects.ItemsRandomPointsHolder = "Spots";
    Start();
    // Entry i holds the spot number of object i, and entries past the quest's objects stay at -1.
    // A copy is kept to compare with after the reload.
    const auto spots = chain->Data().CurrentQuestPoints;
    std::vector<int> chosen(spots.begin(), spots.begin() + 3);
    for (int s : chosen) EXPECT_TRUE(s >= 0 && s < 4);
    EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()).size(), 3u); // one object per spot
    EXPECT_EQ(spots[3], -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(At(fmt::format("Pickups/C{}", i)), At(fmt::format("Spots/S{}", chosen[static_cast<size_t>(i)])));
    EXPECT_TRUE(GameRecords::Exists(QuestSystem::PlayerDataKey)); // saved at once, so a reload keeps them

    chain->OnCollect(Object("Pickups/C1")->GetComponent<CollectableResource>());
    chain->Save();
    // Switched on again by hand, as a freshly loaded scene would have it, so that it is Load that
    // must hide the collected object.
    Object("Pickups/C1")->SetActive(true);
    chain->Load();
    Seconds(2.1f);
    // The spots come from the record and are not drawn again; otherwise the objects would jump at
    // each reload.
    EXPECT_EQ(std::vector<int>(chain->Data().CurrentQuestPoints.begin(), chain->Data().CurrentQuestPoints.begin() + 3), chosen);
    EXPECT_FALSE(Object("Pickups/C1")->ActiveSelf());
    EXPECT_TRUE(Object("Pickups/C0")->ActiveSelf());
    EXPECT_EQ(chain->Data().CurrentQuestCounter, 1);
}

TEST_F(QuestFixture, TooFewSpotsLeaveTheObjectsWhereTheyLieInsteadOfDrawingForever) {
    Quest& quest = AddQuest(QuestActionTypes::CollectQuestItems, 0, 4);
    // Four objects need four different spots and this holder offers none, so a draw that repeats
    // until it finds a free one could not end.
    quest.QuestObjects.ItemsRandomPointsHolder = "Spots/S0"; // no children
    const Vector3 before = At("Pickups/C2");
    Start();
    EXPECT_TRUE(chain->IsActive());
    EXPECT_EQ(At("Pickups/C2"), before);
    // The objects still count where they lie, so the quest keeps its full total and can be
    // completed.
    EXPECT_EQ(chain->TotalCounter(), 4);
}

TEST(QuestData, FaultsThatWouldNeverCompleteOrOverrunAreNamed) {
    struct Case {
        const char* name;
        std::function<void(Quest&)> make;
        const char* fault; // part of the message; nullptr for sound data
    };
    Consumable knife;
    // Each lambda changes only what its case is about. An untouched Quest is a walk without
    // points, which is why the sound walk sets nothing but a point.
    const Case cases[] = {
        {"a sound walk", [](Quest& q) { q.Points.Points = {"A"}; }, nullptr},
        {"17 points", [](Quest& q) { q.Points.Points.assign(17, "A"); }, "17 points, at most 16"},
        {"17 objects", [](Quest& q) { q.Kind = QuestActionTypes::CollectResources, q.QuestObjects.Items.assign(17, "A"); }, "17 quest objects"},
        {"a walk with no point", [](Quest&) {}, "never completes"},
        {"a collect with nothing", [](Quest& q) { q.Kind = QuestActionTypes::CollectResources; }, "never completes"},
        {"scattered items without spots", [](Quest& q) { q.Kind = QuestActionTypes::CollectQuestItems, q.QuestObjects.Items = {"A"}; }, "no spot holder"},
        {"a build of nothing", [](Quest& q) { q.Kind = QuestActionTypes::Build, q.Counter = 0; }, "counter 0"},
        {"a craft of nothing", [](Quest& q) { q.Kind = QuestActionTypes::CraftItem; }, "no item to craft"},
        {"a sound craft", [&](Quest& q) { q.Kind = QuestActionTypes::CraftItem, q.ItemToCraft = &knife; }, nullptr},
        {"a puzzle without its puzzle", [](Quest& q) { q.Kind = QuestActionTypes::Lockpicking; }, "names no puzzle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a fault set by one case cannot leak into the next.
        Quest quest;
        quest.ShortDescCode = "Quest_3_Short";
        c.make(quest);
        const auto faults = QuestSystem::CheckQuest(quest, 3);
        if (!c.fault) {
            // faults.front() is evaluated only when the check fails, and then there is at least
            // one fault to print.
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        // One mistake must give one message; a second would mean that two checks overlap. It also
        // guards the reads of faults[0] below.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // number handed to CheckQuest.
        EXPECT_EQ(faults[0].rfind("quest 3", 0), 0u) << faults[0];
    }
}

} // namespace
} // namespace fp::test
