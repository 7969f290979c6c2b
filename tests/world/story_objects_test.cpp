// The story objects with a record of their own: the gate and its switch, the object thawed by a
// fire over game hours, and the door that opens once.
#include "MiniGameFixture.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/GameRecords.h"
#include "world/BonfireHealth.h"
#include "world/BonfireWarmZone.h"
#include "world/InteractiveDoor.h"
#include "world/StoryObjects.h"

namespace fp::test {
namespace {

// Builds each story object from JSON and drives it by calling its handlers directly, with quest
// numbers, trigger contacts and minute events supplied by the tests. The gate and the heated
// object act only during the quest whose number they were given, so a test announces that quest
// before expecting a change. Both keep their state in a static record, which is read by Load and
// can be put in place beforehand. The door needs no quest and is checked by the seconds that pass.
struct StoryObjects : MiniGameFixture {
    template <class T>
    T* Object(const Json& object) {
        GameObject* g = Build(object);
        // One frame runs before the component is handed out, so tests call an object that has
        // already started.
        Frames(1);
        return g->GetComponent<T>();
    }
};

// The fields name the children they refer to, so renaming a child here means renaming it in the
// field too. Opening carries the leaf from x 0 to the 4 of the Open child in one second.
Json Gate() {
    return {{"name", "Gate"},
            {"components", {{{"type", "GateKPP"}, {"fields", {{"TargetQuestNumber", 2}, {"_moveablePart", "Leaf"}, {"_targetPoint", "Open"},
                                                             {"_pressCollider", "Switch"}, {"_movingTime", 1.0}}}}}},
            {"children", {{{"name", "Leaf"}}, {{"name", "Open"}, {"position", {4, 0, 0}}}, {{"name", "Switch"}, {"components", {Box({0.2f, 0.2f, 0.2f})}}}}}};
}

TEST_F(StoryObjects, TheGateOpensOnceByItsSwitchDuringItsQuestAndStaysOpen) {
    auto* gate = Object<GateKPP>(Gate());
    gate->Load();
    Transform* leaf = gate->GetTransform().Find("Leaf");
    gate->OnNewQuest(nullptr, 1);
    // Quest 1 is not the gate's quest 2, so this press must be ignored. The wait after it is
    // longer than the move, which rules out a leaf that is merely still on its way.
    gate->Press();
    Seconds(1.2f);
    EXPECT_FALSE(gate->Data().IsOpen);
    EXPECT_FLOAT_EQ(leaf->LocalPosition().x, 0);

    gate->OnNewQuest(nullptr, 2);
    gate->Press();
    Seconds(1.2f);
    EXPECT_TRUE(gate->Data().IsOpen);
    EXPECT_FLOAT_EQ(leaf->LocalPosition().x, 4);
    EXPECT_FALSE(gate->GetTransform().Find("Switch")->GetGameObject().GetComponent<Collider>()->Enabled());
    gate->Save();

    // A second gate built from the same JSON starts closed, so what it shows after Load comes from
    // the record. No time is run here: the leaf is put at its open place at once, without a quest
    // or a press.
    auto* again = Object<GateKPP>(Gate());
    again->Load();
    EXPECT_TRUE(again->Data().IsOpen);
    EXPECT_FLOAT_EQ(again->GetTransform().Find("Leaf")->LocalPosition().x, 4);
    EXPECT_FALSE(again->GetTransform().Find("Switch")->GetGameObject().GetComponent<Collider>()->Enabled());
    GateKPP::Clear();
    EXPECT_FALSE(GameRecords::Exists(GateKPP::SaveFilename));
}

// Sets a two-hour object, 120 minutes to heat, beside a burning fire. No physics contact is
// awaited: the tests pass the fire's collider to the trigger handlers themselves.
struct Heating : StoryObjects {
    Heating() {
        heatable = Object<HeatableObject>({{"name", "Engine"},
                                           {"components", {Box({1, 1, 1}, true, true), {{"type", "MeshRenderer"}},
                                                           {{"type", "HeatableObject"}, {"fields", {{"TargetQuestNumber", 5}, {"_gameHoursToHeat", 2},
                                                                                                    {"_targetValue", 100}, {"_skinnedMesh", ""}}}}}}});
        GameObject* fire = engine.CreateObject("Fire");
        fire->AddComponent<BonfireHealth>()->CurrentHealth = 10;
        fire->AddComponent<BonfireWarmZone>();
        // The collider sits on the same object as the fire's health, so the collider handed to the
        // trigger handlers belongs to a fire whose health the tests can change.
        zone = fire->AddComponent<BoxCollider>();
        health = fire->GetComponent<BonfireHealth>();
        HeatableObject::OnUpdateHeatTime.Attach([this](int left, int total) { updates.emplace_back(left, total); });
    }
    // The event is static and outlives the fixture, while its handler holds this. Left attached,
    // it would write into a destroyed updates list in a later test.
    ~Heating() override { HeatableObject::OnUpdateHeatTime.Clear(); }
    void Minutes(int n) {
        for (int i = 0; i < n; ++i) TimeSystem::NewMinute.Raise(i);
    }
    // Load goes first so that a record saved before Start takes effect. Quest 5 is the object's
    // own, and without it the minutes would change nothing.
    void Start() {
        heatable->Load();
        heatable->SetEvents();
        heatable->OnNewQuest(nullptr, 5);
    }
    HeatableObject* heatable = nullptr;
    BonfireHealth* health = nullptr;
    Collider* zone = nullptr;
    std::vector<std::pair<int, int>> updates;
};

// Hours left are rounded up: 61 minutes still count as 2 hours, 60 as 1, and a single minute as 1.
TEST_F(Heating, EachWarmMinuteCountsAndTheHoursLeftAreCountedUp) {
    struct Step {
        int warmMinutes, leftTime, hoursLeft;
    };
    Start();
    heatable->OnTriggerEnter(*zone);
    int done = 0;
    for (const Step& s : {Step{1, 119, 2}, Step{59, 61, 2}, Step{60, 60, 1}, Step{119, 1, 1}, Step{120, 0, 0}}) {
        SCOPED_TRACE(s.warmMinutes);
        // The steps hold running totals, so only the difference is raised, such as 59 - 1 = 58
        // minutes for the second step.
        Minutes(s.warmMinutes - done);
        done = s.warmMinutes;
        EXPECT_EQ(heatable->LeftTime(), s.leftTime);
        EXPECT_EQ(HeatableObject::LeftHours(heatable->LeftTime()), s.hoursLeft);
    }
    // The first tick reports the hours left; then only their changes.
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{2, 2}, {1, 2}, {0, 2}}));
    EXPECT_TRUE(heatable->IsHeatFinished());
    EXPECT_FLOAT_EQ(heatable->GetComponent<MeshRenderer>()->GetBlendShapeWeight(0), 100);
    // Done is done: away from the fire it never cools back.
    heatable->OnTriggerExit(*zone);
    Minutes(30);
    EXPECT_EQ(heatable->LeftTime(), 0);
}

// Cooling gives back one minute for each minute without a live fire, and stops at the full 120.
TEST_F(Heating, AwayFromAFireOrByADeadOneItCoolsBackToTheStart) {
    Start();
    heatable->OnTriggerEnter(*zone);
    Minutes(30);
    EXPECT_EQ(heatable->LeftTime(), 90);
    // 30 of the 120 minutes are done, a quarter of the target value of 100.
    EXPECT_FLOAT_EQ(heatable->GetComponent<MeshRenderer>()->GetBlendShapeWeight(0), 25);
    // The object is still inside the zone, so the fire's health has to be looked at as the minutes
    // pass and not just on entering.
    health->CurrentHealth = 0; // the fire burnt out in place
    Minutes(10);
    EXPECT_EQ(heatable->LeftTime(), 100);
    heatable->OnTriggerExit(*zone);
    // 100 + 40 would be 140, which the starting time caps at 120.
    Minutes(40);
    EXPECT_EQ(heatable->LeftTime(), 120);
    // Outside its quest nothing changes.
    heatable->OnNewQuest(nullptr, 6);
    health->CurrentHealth = 10;
    heatable->OnTriggerEnter(*zone);
    Minutes(5);
    EXPECT_EQ(heatable->LeftTime(), 120);
}

TEST_F(Heating, ARecordWithNoTimeLeftLoadsThawedAndFinished) {
    // Saved before Start, whose Load then finds the heating already done and shows the full weight
    // without a single minute passing.
    GameRecords::Save(HeatableObject::SaveFilename, HeatableData{0});
    Start();
    EXPECT_TRUE(heatable->IsHeatFinished());
    EXPECT_FLOAT_EQ(heatable->GetComponent<MeshRenderer>()->GetBlendShapeWeight(0), 100);
    Minutes(20);
    EXPECT_EQ(heatable->LeftTime(), 0);
    // A finished object has no change of hours to report, so listeners hear nothing after such a
    // load.
    EXPECT_TRUE(updates.empty());
}

// The waits fit an opening about eight seconds after the first request. At 8.5 seconds the door
// counts as open but its one-second swing is not over, so the way is still off; by 9.7 it is on.
TEST_F(StoryObjects, TheDoorOpensOnceEvenWhenAskedTwiceAndLetsThroughAfterItsSwing) {
    auto* door = Object<InteractiveDoor>({{"name", "Door"},
                                          {"components", {{{"type", "InteractiveDoor"}, {"fields", {{"_enableColliderOnOpen", "Way"}, {"_openTime", 1.0}}}}}},
                                          {"children", {{{"name", "Way"}, {"components", {Box({1, 2, 1}, false)}}}}}});
    Collider* way = door->GetTransform().Find("Way")->GetGameObject().GetComponent<Collider>();
    door->AutoOpenOnDelay();
    Seconds(3);
    door->AutoOpenOnDelay();
    Seconds(5.5f);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(way->Enabled());
    Seconds(1.2f);
    EXPECT_TRUE(way->Enabled());
    // Switched off by hand as a probe: a second opening would turn it on again. The request made
    // at 3 seconds falls due within the wait that follows, with time for its swing.
    way->SetEnabled(false);
    Seconds(3); // the second request arrives at an open door
    EXPECT_FALSE(way->Enabled());
}

} // namespace
} // namespace fp::test
