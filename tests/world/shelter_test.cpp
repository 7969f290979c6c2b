// Shelters: wear by the hour and by sleep, the stage shown, the collapse, and the per-scene
// records with the hours spent away worn off.
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "foundation/TimeSystem.h"
#include "player/SleepHandler.h"
#include "support/TempFolder.h"
#include "world/Shelter.h"
#include "world/ShelterManager.h"
#include "world/ShelterSaveSystem.h"
#include "world/ShelterView.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Wears shelters down in an empty scene along two separate lines of time. Hour events raised by
// hand cost a standing shelter 3 points each, or 13 while sleep is on, and it collapses at the
// event that uses up its points. The clock's reading is set apart from those events, and the saver
// compares it between save and load to charge the hours spent away. Built shelters are counted by
// the saver's manager and written to the record, while predefined ones neither wear nor count.
struct ShelterFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the engine and its objects go before the
    // services, and the services before the folder they were given.
    test::TempFolder folder{"fp-shelters"};
    ScopedServices services{folder};
    Engine engine;
    TimeSystem* clock = nullptr;
    ShelterSaveSystem* saver = nullptr;

    ShelterFixture() {
        engine.NewEmptyScene("SCENE_01");
        clock = engine.Instantiate("TimeSystem")->GetComponent<TimeSystem>();
        saver = engine.CreateObject("Shelter Saver")->AddComponent<ShelterSaveSystem>();
        clock->SetTimeData(clock->startTime); // hour 0 of the game
    }

    // As the builder places one: at a pose, its inner part turned, before its first frame.
    Shelter& Build(const Vector3& at, bool predefined = false, float innerYaw = 0) {
        GameObject* g = engine.Instantiate("ShelterModel", nullptr, at, math::Euler({0, 30, 0}));
        g->GetTransform().GetChild(0)->SetLocalEulerAngles({0, innerYaw, 0});
        Shelter* shelter = g->GetComponent<Shelter>();
        // The ordinary shelter is dropped before it has run a frame. Its replacement comes from
        // JSON that carries no pose, so at and innerYaw have no effect on a predefined shelter.
        if (predefined) shelter = PredefinedCopy(*g);
        engine.RunFrames(1, 1.0f / 60);
        return *shelter;
    }
    // A scene's own shelter is marked predefined in the scene, before it wakes.
    Shelter* PredefinedCopy(GameObject& built) {
        Object::Destroy(built);
        Json scene = {{"name", "Camp Shelter"}, {"template", "ShelterModel"}, {"components", {{{"type", "Shelter"}, {"fields", {{"_isPredefinedShelter", true}}}}}}};
        return engine.InstantiateJson(scene, "test")->GetComponent<Shelter>();
    }
    // Raises the hour event without moving the clock. The number passed restarts at 0 on each
    // call, so the wear checked here follows how many events came, not the hour they name.
    void Hours(int n) {
        for (int i = 0; i < n; ++i) TimeSystem::NewHour.Raise(i);
    }
    // Gives -1 when no count can be loaded, which keeps a missing record apart from a saved count
    // of 0.
    int StoredCount() const {
        Json count;
        return GameRecords::LoadJson(saver->Manager()->SaveFilename(), count) ? count.get<int>() : -1;
    }
};

// With 4 stages, 76 points is a wear of 0.24, and 0.24 * 4 = 0.96 gives stage 0, while 75 points
// gives exactly 1. At 0 points the product is 4, past the last index, so it is held at 3, as it is
// for the negative condition of a collapse.
TEST(ShelterStages, TheStageIsTheWholePartOfTheWearTimesTheStages) {
    const std::pair<int, int> cases[] = {{100, 0}, {76, 0}, {75, 1}, {50, 2}, {25, 3}, {0, 3}, {-2, 3}};
    for (const auto& [condition, stage] : cases) EXPECT_EQ(ShelterView::StageOf(condition / 100.0f, 4), stage) << condition;
    EXPECT_EQ(ShelterView::StageOf(0.3f, 1), 0);
}

// Nine hours leave 100 - 27 = 73, a wear of 0.27 that shows stage 1. After 33 hours 1 point is
// left and the shelter still stands; the next hour takes it to -2.
TEST_F(ShelterFixture, ABuiltShelterLeftAloneCollapsesAtTheThirtyFourthHour) {
    Shelter& shelter = Build({3, 0, 4});
    ShelterView& view = *shelter.GetComponent<ShelterView>();
    EXPECT_EQ(saver->Manager()->Count(), 1u);
    Hours(9);
    EXPECT_EQ(shelter.ConditionPoints(), 73);
    EXPECT_EQ(view.ShownStage(), 1);
    Hours(24);
    EXPECT_EQ(shelter.ConditionPoints(), 1);
    EXPECT_TRUE(shelter.GetGameObject().ActiveSelf());
    // Taken while the shelter still stands, because the collapse detaches the heap from it.
    GameObject* heap = view.DestroyedModel();
    EXPECT_FALSE(heap->ActiveSelf());
    Hours(1);
    EXPECT_FALSE(shelter.GetGameObject().ActiveSelf());
    EXPECT_TRUE(heap->ActiveInHierarchy()); // left in the world where the shelter stood
    EXPECT_EQ(heap->GetTransform().Parent(), nullptr);
    EXPECT_EQ(saver->Manager()->Count(), 0u);

    // The collapsed shelter is forgotten at the next save and does not come back.
    saver->Save();
    EXPECT_EQ(StoredCount(), 0);
    saver->Load();
    EXPECT_TRUE(engine.FindAll<Shelter>().empty());
}

TEST_F(ShelterFixture, ANightsSleepWearsEveryShelterButThePredefinedOne) {
    Shelter& slept = Build({3, 0, 4});
    Shelter& other = Build({-6, 0, 4});
    Shelter& camp = Build({0, 0, 12}, true);
    EXPECT_EQ(saver->Manager()->Count(), 2u); // the camp's shelter is not saved
    // Sleep stays on until the matching false below. Seven hours at 13 leave 9 points, and the
    // eighth would make it -4.
    SleepHandler::OnSleep.Raise(true, 8 * 60);
    Hours(7);
    EXPECT_EQ(slept.ConditionPoints(), 100 - 7 * 13);
    EXPECT_EQ(other.ConditionPoints(), 100 - 7 * 13);
    Hours(1);
    EXPECT_FALSE(slept.GetGameObject().ActiveSelf());
    EXPECT_FALSE(other.GetGameObject().ActiveSelf());
    SleepHandler::OnSleep.Raise(false, 0);
    // At 3 points an hour this would cost an ordinary shelter 150 points, so an untouched 100
    // shows that waking hours spare the camp too.
    Hours(50);
    EXPECT_EQ(camp.ConditionPoints(), 100);
    EXPECT_TRUE(camp.GetGameObject().ActiveSelf());
}

TEST_F(ShelterFixture, ASavedShelterComesBackWornByTheHoursThatWentForward) {
    // Starting at hour 40 leaves room for the case that goes back 30 hours, which lands on hour
    // 10.
    clock->SetTimeData(static_cast<float>(clock->startTime + 40 * 60));
    Shelter& shelter = Build({3, 0, 4}, false, 75);
    Hours(20);
    EXPECT_EQ(shelter.ConditionPoints(), 40);
    saver->Save();
    EXPECT_EQ(StoredCount(), 1);
    // Still 40, since the twenty hour events above did not move the clock.
    const int savedHour = clock->GetHoursSinceStart();

    // Five hours away cost 15 of the 40 points. Twenty would cost 60, but the load stops at 0.
    struct Case {
        int hoursLater;
        int condition;
    } cases[] = {{0, 40}, {5, 25}, {20, 0}, {-30, 40}}; // an older save owes nothing
    for (const Case& c : cases) {
        for (Shelter* s : engine.FindAll<Shelter>()) Object::Destroy(s->GetGameObject());
        // Lets the destroyed shelters go before the load, so that the one found afterwards came
        // from the record.
        engine.RunFrames(1, 1.0f / 60);
        clock->SetTimeData(static_cast<float>(clock->startTime + (savedHour + c.hoursLater) * 60));
        // Nothing is saved inside the loop, so each case starts from the same 40 points at hour
        // 40.
        saver->Load();
        engine.RunFrames(1, 1.0f / 60);
        const std::vector<Shelter*> loaded = engine.FindAll<Shelter>();
        ASSERT_EQ(loaded.size(), 1u) << c.hoursLater;
        Shelter& back = *loaded[0];
        EXPECT_EQ(back.ConditionPoints(), c.condition) << c.hoursLater;
        EXPECT_TRUE(back.GetGameObject().ActiveSelf()) << "stands until the next game hour";
        EXPECT_LT(glm::length(back.GetTransform().Position() - Vector3(3, 0, 4)), 0.001f);
        EXPECT_NEAR(back.GetTransform().GetChild(0)->LocalEulerAngles().y, 75, 0.01f);
        EXPECT_EQ(saver->Manager()->Count(), 1u);
    }
    Hours(1); // the last case loaded at 40: worn once more
    EXPECT_EQ(engine.FindAll<Shelter>()[0]->ConditionPoints(), 37);
}

// The record holds 40 points and the hours away cost 60. Loading only brings the shelter to 0; the
// collapse itself is left to the hour event.
TEST_F(ShelterFixture, AShelterWornToNothingWhileAwayCollapsesAtTheNextHour) {
    Shelter& shelter = Build({3, 0, 4});
    Hours(20);
    saver->Save();
    Object::Destroy(shelter.GetGameObject());
    engine.RunFrames(1, 1.0f / 60);
    clock->SetTimeData(static_cast<float>(clock->startTime + (clock->GetHoursSinceStart() + 20) * 60));
    saver->Load();
    engine.RunFrames(1, 1.0f / 60);
    Shelter& back = *engine.FindAll<Shelter>()[0];
    EXPECT_EQ(back.ConditionPoints(), 0);
    EXPECT_TRUE(back.GetGameObject().ActiveSelf());
    Hours(1);
    EXPECT_FALSE(back.GetGameObject().ActiveSelf());
}

// A text, a negative, a huge and a fractional count are each refused whole. The shelter built
// first must outlast all four loads, since it is never rebuilt between them.
TEST_F(ShelterFixture, ADamagedCountLoadsNoShelterAndKeepsTheScenesOwn) {
    Build({3, 0, 4});
    for (const Json& damaged : {Json("three"), Json(-1), Json(1000000), Json(2.5)}) {
        GameRecords::SaveJson(saver->Manager()->SaveFilename(), damaged);
        saver->Load();
        EXPECT_EQ(engine.FindAll<Shelter>().size(), 1u) << damaged.dump();
        EXPECT_EQ(saver->Manager()->Count(), 1u) << damaged.dump();
    }
}

} // namespace
} // namespace fp
