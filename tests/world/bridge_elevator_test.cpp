// The fifth location's story objects worked from a distance: the bridge built from handed-in
// items, the ropes shot to drop the winch, and the elevator with its buttons and danger zone.
#include "MiniGameFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/GameRecords.h"
#include "items/Item.h"
#include "progression/QuestSystem.h"
#include "world/BuildableObject.h"
#include "world/BuildableView.h"
#include "world/DestroyableDamageTaker.h"
#include "world/Elevator.h"
#include "world/WinchHolder.h"

namespace fp::test {
namespace {

// Builds small scenes from JSON for three quest objects and works them through their own methods:
// handing items to a bridge, pressing elevator buttons, shooting the ropes of a winch. Each Make
// helper runs a frame, loads the saved record and then announces a quest number, since the bridge
// and the ropes respond during their own quest alone. The tests then read state back from the
// objects, their children and the static events. Saved records are written first wherever a test
// starts from an earlier state.
TEST(BridgeParts, PartsShowInProportionToWhatWasHandedIn) {
    struct Case {
        int parts, current, total, shown;
    };
    // The share is rounded up, so any progress shows something: 4 x 6 / 10 = 2.4 gives 3 and 1 x 1
    // / 9 gives 1. Exact results such as 4 x 5 / 10 = 2 stay as they are, and no parts give 0.
    for (const Case& c : {Case{4, 0, 10, 0}, Case{4, 5, 10, 2}, Case{4, 6, 10, 3}, Case{4, 10, 10, 4}, Case{3, 1, 5, 1},
                          Case{5, 2, 5, 2}, Case{1, 1, 9, 1}, Case{0, 3, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, " << c.current << "/" << c.total);
        EXPECT_EQ(BuildableObject::ShownParts(c.parts, c.current, c.total), c.shown);
    }
}

struct Bridge : MiniGameFixture {
    Bridge() {
        plank = engine.GetContent().Find<Item>("Wood");
        rope = engine.GetContent().Find<Item>("Iron");
        stone = engine.GetContent().Find<Item>("Stone");
        BuildableObject::OnBuildComplete.Attach([this] { ++completions; });
    }
    // The event is static and the listener captures this, so it must not outlive the fixture.
    // Clear removes every listener, not just this one.
    ~Bridge() override { BuildableObject::OnBuildComplete.Clear(); }
    BuildableObject* Make() {
        Json parts = Json::array(), paths = Json::array();
        for (int i = 0; i < 4; ++i) {
            parts.push_back({{"name", "Part " + std::to_string(i)}, {"active", false}});
            paths.push_back("Parts/Part " + std::to_string(i));
        }
        // Wood is asked for twice, 3 and then 2, with one Iron between, which makes 6 items in
        // total and lets a test see which entry an item goes to. The parts and the view start
        // inactive, so what is shown later was switched on by the bridge. The cage travels from y
        // 0 to y 5.
        GameObject* g = Build({{"name", "Bridge"},
                               {"components", {{{"type", "BuildableObject"},
                                                {"fields", {{"TargetQuestNumber", 3}, {"_openedObjects", paths}, {"_blockingCage", "Cage"}, {"_view", "Panel"},
                                                            {"_blockingCageStartPoint", "Cage Start"}, {"_blockingCageFinishPoint", "Cage End"},
                                                            {"_requiriments", {{{"Item", "Wood"}, {"Count", 3}}, {{"Item", "Iron"}, {"Count", 1}}, {{"Item", "Wood"}, {"Count", 2}}}}}}}}},
                               {"children", {{{"name", "Parts"}, {"children", parts}}, {{"name", "Cage"}}, {{"name", "Cage Start"}},
                                             {{"name", "Cage End"}, {"position", {0, 5, 0}}},
                                             {{"name", "Panel"}, {"components", {{{"type", "BuildableView"}, {"fields", {{"_view", "Panel/View"}}}}}},
                                              {"children", {{{"name", "View"}, {"active", false}}}}}}}});
        Frames(1);
        auto* bridge = g->GetComponent<BuildableObject>();
        // Load comes before the quest number, so the quest is announced to a bridge that already
        // knows its saved counts.
        bridge->Load();
        bridge->OnNewQuest(nullptr, 3);
        return bridge;
    }
    Item *plank = nullptr, *rope = nullptr, *stone = nullptr;
    int completions = 0;
};

TEST_F(Bridge, ItemsGoToTheFirstUnmetRequirementAndTheLastCompletesItOnce) {
    ASSERT_TRUE(plank && rope && stone);
    BuildableObject* bridge = Make();
    EXPECT_EQ(bridge->GetCurrentRequiredItem(), (std::vector<Item*>{plank, rope, plank}));
    for (int i = 0; i < 4; ++i) bridge->AddItem(plank, 1);
    bridge->AddItem(stone, 1); // needed nowhere: not counted
    // Three planks fill the first entry, and the fourth passes over the unmet rope entry to the
    // second plank entry. The stone leaves the counts at 4 of 6.
    EXPECT_EQ(bridge->Data().CurrentCounts, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(bridge->GetCurrentRequiredItem(), (std::vector<Item*>{rope, plank}));
    EXPECT_TRUE(bridge->GetTransform().Find("Parts/Part 1")->GetGameObject().ActiveSelf());  // 4 x 4/6 > 1
    EXPECT_TRUE(bridge->GetTransform().Find("Parts/Part 2")->GetGameObject().ActiveSelf());  // and > 2
    EXPECT_FALSE(bridge->GetTransform().Find("Parts/Part 3")->GetGameObject().ActiveSelf());
    // The cage moves with the share handed in: 4 / 6 of the way from 0 to 5 is about 3.33.
    EXPECT_NEAR(bridge->GetTransform().Find("Cage")->LocalPosition().y, 5 * 4.0f / 6, 1e-4f);

    bridge->OnNewQuest(nullptr, 4); // outside its quest nothing is taken
    bridge->AddItem(rope, 1);
    // Outside the quest the answer is no list at all, which differs from a list of what is still
    // needed; a finished bridge answers the same way below.
    EXPECT_EQ(bridge->GetCurrentRequiredItem(), std::nullopt);
    bridge->OnNewQuest(nullptr, 3);
    bridge->AddItem(rope, 1);
    // The rope makes 5 of 6, so completion must wait for the last plank.
    EXPECT_EQ(completions, 0);
    bridge->AddItem(plank, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(bridge->GetTransform().Find("Cage")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bridge->GetTransform().Find("Panel")->GetGameObject().GetComponent<BuildableView>()->IsFinished());
    EXPECT_EQ(bridge->GetCurrentRequiredItem(), std::nullopt);
    bridge->Save();

    // Built stays built; the load says so again, for whoever listens then.
    BuildableObject* again = Make();
    EXPECT_TRUE(again->IsComplete());
    EXPECT_TRUE(again->GetTransform().Find("Parts/Part 3")->GetGameObject().ActiveSelf());
    // The second bridge completed without any item being added: its load raised the event once
    // more.
    EXPECT_EQ(completions, 2);
}

TEST(Elevator, ReverseSendsThePlatformTheOtherWay) {
    using M = ElevatorControlMovementType;
    struct Case {
        M pressed, current, next;
    };
    // Reverse is the one button whose result depends on the current direction; Up and Down give
    // their own direction whichever way the platform was going.
    for (const Case& c : {Case{M::Reverse, M::Down, M::Up}, Case{M::Reverse, M::Up, M::Down}, Case{M::Up, M::Up, M::Up},
                          Case{M::Up, M::Down, M::Up}, Case{M::Down, M::Up, M::Down}})
        EXPECT_EQ(Elevator::NextDirection(c.pressed, c.current), c.next);
}

struct Lift : MiniGameFixture {
    Elevator* Make(ElevatorData saved = {}) {
        // Written before the scene is built, so that the Load further down reads this state
        // instead of one left by an earlier Make.
        GameRecords::Save(Elevator::SaveFilename, saved);
        Json buttons = Json::array(), paths = Json::array();
        const char* types[] = {"Up", "Down", "Reverse"};
        for (const char* type : types) {
            buttons.push_back({{"name", type},
                               {"components", {Box({0.1f, 0.1f, 0.1f}),
                                               {{"type", "ElevatorControlPanel"}, {"fields", {{"_elevator", ""}, {"_collider", std::string("Buttons/") + type}, {"_type", type}}}}}}});
            paths.push_back(std::string("Buttons/") + type);
        }
        // The height value runs from 0 at Down to 1 at Up, which is 10 higher, and changes by 0.5
        // a second, so a full trip takes 2 seconds and a value of 0.5 puts the platform at y 5.
        // The danger zone's limit is 0.5 on the same scale. The helpers below read through root,
        // so they speak of the latest elevator made.
        root = Build({{"name", "Elevator"},
                      {"components", {{{"type", "Elevator"},
                                       {"fields", {{"TargetQuestNumber", 6}, {"_controlPanels", paths}, {"_dangerZone", "Danger"}, {"_movingPlatform", "Platform"},
                                                   {"_downPoint", "Down"}, {"_upPoint", "Up"}, {"_movingSpeed", 0.5}, {"_enableWinchQuestNumber", 7},
                                                   {"_winchInMechanism", "Winch"}}}}}},
                      {"children", {{{"name", "Buttons"}, {"children", buttons}}, {{"name", "Down"}}, {{"name", "Up"}, {"position", {0, 10, 0}}},
                                    {{"name", "Winch"}, {"active", false}},
                                    {{"name", "Platform"}, {"components", {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}}, Box({3, 0.2f, 3})}}},
                                    {{"name", "Danger"}, {"components", {Box({3, 1, 3}, false, true),
                                                                         {{"type", "ElevatorDangerZoneCheck"}, {"fields", {{"_elevator", ""}, {"_collider", "Danger"}, {"_limitToEnable", 0.5}}}}}}}}}});
        Frames(1);
        auto* elevator = root->GetComponent<Elevator>();
        elevator->Load();
        elevator->OnNewQuest(nullptr, 6);
        return elevator;
    }
    ElevatorControlPanel* Button(const char* type) const {
        return root->GetTransform().Find(std::string("Buttons/") + type)->GetGameObject().GetComponent<ElevatorControlPanel>();
    }
    // A button that is down has its collider switched off, so it cannot be pressed again until it
    // is raised.
    bool ButtonUp(const char* type) const { return Button(type)->_collider->Enabled(); }
    float PlatformY() const { return root->GetTransform().Find("Platform")->Position().y; }
    bool Armed() const { return root->GetTransform().Find("Danger")->GetGameObject().GetComponent<ElevatorDangerZoneCheck>()->IsArmed(); }
    GameObject* root = nullptr;
};

TEST_F(Lift, ThePlatformTravelsToItsEndStopsThereAndRaisesEveryButton) {
    Elevator* elevator = Make();
    Button("Reverse")->Press(); // fresh: down, so up
    EXPECT_TRUE(elevator->Data().IsMoving);
    // The pressed button goes down and the Up button stays available during the ride.
    EXPECT_FALSE(ButtonUp("Reverse"));
    EXPECT_TRUE(ButtonUp("Up"));
    Seconds(1);
    EXPECT_NEAR(elevator->CurrentValue(), 0.5f, 0.02f);
    EXPECT_NEAR(PlatformY(), 5, 0.2f);
    elevator->Pause(); // the game paused: the platform holds
    Seconds(1);
    EXPECT_NEAR(elevator->CurrentValue(), 0.5f, 0.02f);
    elevator->Resume();
    // From 0.5, another 1.5 seconds would lead to 1.25; the platform has to stop at exactly 1,
    // which is why the checks below allow no tolerance beyond float rounding.
    Seconds(1.5f);
    EXPECT_FALSE(elevator->Data().IsMoving);
    EXPECT_FLOAT_EQ(elevator->CurrentValue(), 1);
    EXPECT_FLOAT_EQ(PlatformY(), 10);
    EXPECT_TRUE(ButtonUp("Reverse"));
    EXPECT_TRUE(ButtonUp("Up"));
    EXPECT_FALSE(root->GetTransform().Find("Winch")->GetGameObject().ActiveSelf());
    elevator->OnNewQuest(nullptr, 7);
    EXPECT_TRUE(root->GetTransform().Find("Winch")->GetGameObject().ActiveSelf());
}

TEST_F(Lift, OnlyADescentFromHighUpWatchesTheGroundBelowEvenAfterALoad) {
    // The third value is the starting height. From 0.4 a descent of 1 second would pass the bottom
    // by 0.1, so it also shows the stop at 0.
    Elevator* elevator = Make({false, false, 0.4f});
    Button("Down")->Press();
    EXPECT_FALSE(Armed()); // started below the limit
    Seconds(1);
    EXPECT_FLOAT_EQ(elevator->CurrentValue(), 0);

    elevator = Make({false, true, 0.9f});
    Button("Down")->Press();
    EXPECT_TRUE(Armed());
    // The limit matters at the start of the descent: 0.9 - 0.5 = 0.4 is already under 0.5, and
    // disarming there would leave the last stretch unwatched.
    Seconds(1); // now below the limit: still watching
    EXPECT_TRUE(Armed());
    elevator->OnPlayerInDangerZone();
    const float stoppedAt = elevator->CurrentValue();
    // Half a second of travel would change the value by 0.25, so an equal value proves that the
    // platform stands still.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(elevator->CurrentValue(), stoppedAt);
    EXPECT_TRUE(ButtonUp("Down"));

    // Saved in the middle of a descent from high up: it goes on, watching the ground.
    elevator = Make({true, false, 0.8f});
    // No button was pressed on this elevator: the load itself resumes the ride and arms the zone,
    // since 0.8 is above the limit. Half a second later it is at 0.8 - 0.25 = 0.55.
    EXPECT_TRUE(Armed());
    Seconds(0.5f);
    EXPECT_NEAR(elevator->CurrentValue(), 0.55f, 0.02f);
}

struct Winch : MiniGameFixture {
    Winch() { DestroyableDamageTaker::OnDestroyObject.Attach([this] { ++cuts; }); }
    // The static event would otherwise keep a listener that points at a destroyed fixture.
    ~Winch() override { DestroyableDamageTaker::OnDestroyObject.Clear(); }
    WinchHolder* Make(int questNumber) {
        Json ropes = Json::array(), paths = Json::array();
        for (int i = 0; i < 2; ++i) {
            const std::string path = "Ropes/Rope " + std::to_string(i);
            ropes.push_back({{"name", "Rope " + std::to_string(i)},
                             {"components", {Box({0.1f, 2, 0.1f}), {{"type", "DestroyableDamageTaker"}, {"fields", {{"_winch", ""}, {"_collider", path}}}}}}});
            paths.push_back(path);
        }
        // The winch hangs as a kinematic body without gravity, so a body that is no longer
        // kinematic is the sign that it was dropped. Two ropes hold it, which gives two lives.
        root = Build({{"name", "Winch Holder"},
                      {"components", {{{"type", "WinchHolder"},
                                       {"fields", {{"TargetQuestNumber", 4}, {"_damageTakers", paths}, {"_ropeObject", "Bundle"}, {"_givenItem", "Wood"},
                                                   {"_givenCount", 1}, {"_collectableWhinchRb", "Winch"}, {"_collectableCollider", "Winch"}}}}}},
                      {"children", {{{"name", "Ropes"}, {"children", ropes}}, {{"name", "Bundle"}},
                                    {{"name", "Winch"}, {"position", {0, 2, 0}},
                                     {"components", {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}}, Box({0.5f, 0.5f, 0.5f})}}}}}});
        Frames(1);
        auto* winch = root->GetComponent<WinchHolder>();
        winch->Load();
        winch->OnNewQuest(nullptr, questNumber);
        return winch;
    }
    DestroyableDamageTaker* Rope(int i) const {
        return root->GetTransform().Find("Ropes/Rope " + std::to_string(i))->GetGameObject().GetComponent<DestroyableDamageTaker>();
    }
    // Calls the rope's hit handler directly with null for the pointers, so the outcome depends on
    // which rope is hit and on the quest, not on a weapon or a ray.
    void Shoot(int i) { Rope(i)->OnInteraction(nullptr, {0, 0, 0}, nullptr, nullptr, nullptr); }
    Rigidbody* Body() const { return root->GetTransform().Find("Winch")->GetGameObject().GetComponent<Rigidbody>(); }
    bool PickupShown() const { return root->GetTransform().Find("Winch")->GetGameObject().ActiveSelf(); }
    GameObject* root = nullptr;
    int cuts = 0;
};

TEST_F(Winch, TheLastRopeCutDropsTheWinchAndRopesOutsideTheirQuestIgnoreShots) {
    WinchHolder* winch = Make(3);
    Shoot(0);
    EXPECT_EQ(cuts, 0);
    winch->OnNewQuest(nullptr, 4);
    Shoot(0);
    EXPECT_EQ(cuts, 1);
    EXPECT_TRUE(Body()->IsKinematic());
    Shoot(0); // cut already
    // Two lives less one cut. Counting the repeated shot would bring this to 0 and drop the winch
    // with a rope still whole.
    EXPECT_EQ(winch->Lifes(), 1);
    Shoot(1);
    EXPECT_EQ(cuts, 2);
    EXPECT_EQ(winch->Lifes(), 0);
    EXPECT_FALSE(Body()->IsKinematic());
    EXPECT_EQ(winch->Data().IsDestroyedPart, (std::vector<bool>{true, true}));
    winch->OnHit(Rope(0)); // a shot at a dropped winch changes nothing
    EXPECT_EQ(winch->Lifes(), 0);
    winch->Save();
}

TEST_F(Winch, ALoadWithEveryRopeCutDropsItAgainUntilTheStoryHasTakenIt) {
    GameRecords::Save(WinchHolder::SaveFilename, DestroyableData{{true, true}});
    QuestSystemPlayerData progress;
    progress.CurrentQuestNumber = 4;
    // Make loads the holder before it announces the quest, so the story's progress has to be in
    // the records by then.
    GameRecords::Save(QuestSystem::PlayerDataKey, progress);
    Make(4);
    // No shot was fired here: the load raised the event for both ropes.
    EXPECT_EQ(cuts, 2); // the cuts are shown again
    EXPECT_TRUE(PickupShown());
    EXPECT_FALSE(root->GetTransform().Find("Bundle")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Body()->IsKinematic());

    // Past the winch's quest the pick-up stays gone, whether or not the item is still carried.
    progress.CurrentQuestNumber = 6;
    GameRecords::Save(QuestSystem::PlayerDataKey, progress);
    // The first holder is taken away and a frame is run before the second is made, so that the two
    // do not stand in the scene together.
    Object::Destroy(root);
    Frames(1);
    Make(6);
    EXPECT_FALSE(PickupShown());
    // The cuts stay on record although the pick-up is hidden, so the ropes do not count as whole
    // again later.
    EXPECT_EQ(GameRecords::Load<DestroyableData>(WinchHolder::SaveFilename).IsDestroyedPart, (std::vector<bool>{true, true}));
}

} // namespace
} // namespace fp::test
