// Pick-ups that regrow: the restore hours counted from the hour a pick-up was taken, checked only
// when a time skip starts or the scene is entered, and the scene's record kept in list order.
#include "items/CollectableObjectsSaveSystem.h"
#include "items/CollectableResource.h"
#include "items/ItemKinds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"
#include "foundation/TimeSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Each test drives a real clock and saver in a small built scene. The folder is declared before
// the services built from it, so it outlives them. The clock, saver and pick-up pointers belong to
// the current scene entry and are replaced by the next EnterScene, so a test must fetch them again
// after that call.
class Collectables : public ::testing::Test {
protected:
    test::TempFolder folder{"frostpath-collectables-test"};
    ScopedServices services{folder};
    Engine engine;
    Consumable wood;
    TimeSystem* clock = nullptr;
    CollectableObjectsSaveSystem* saver = nullptr;
    std::vector<CollectableResource*> pickups;

    Collectables() { wood.SetName("Wood"); }
    // The saver is still null when a test never entered a scene.
    ~Collectables() override {
        if (saver) saver->ClearEvents();
        TimeSystem::ClearInstance();
    }

    // A fresh entry of the scene with `count` listed pick-ups.
    void EnterScene(int count) {
        // This is the last chance to unhook the previous entry's saver, because the pointer is
        // overwritten below.
        if (saver) saver->ClearEvents();
        TimeSystem::ClearInstance();
        engine.NewEmptyScene("SCENE_02");
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        saver = engine.CreateObject("World Savers")->AddComponent<CollectableObjectsSaveSystem>();
        pickups.clear();
        for (int i = 0; i < count; ++i) {
            GameObject* g = engine.CreateObject("Wood " + std::to_string(i));
            GameObject* look = engine.CreateObject("Look");
            look->GetTransform().SetParent(&g->GetTransform());
            auto* pickup = g->AddComponent<CollectableResource>();
            pickup->CollectableItem = &wood;
            pickup->_collider = Handle<Collider>(g->AddComponent<BoxCollider>());
            pickup->_dissapearOnCollectObject = Handle<GameObject>(look);
            pickups.push_back(pickup);
            saver->_collectableObjectsList.emplace_back(pickup);
        }
        saver->SetEvents();
    }
    // Hours become minutes on top of the clock's start time, so SetHours(100) sets startTime +
    // 6000 and a pick-up taken then records hour 100.
    void SetHours(int hours) { clock->SetTimeData(static_cast<float>(clock->startTime + hours * 60)); }
    // Shown and Hidden each demand that the look, the collider and the flag agree, so a
    // half-switched pick-up satisfies neither.
    static bool Shown(const CollectableResource* p) {
        return p->_dissapearOnCollectObject->ActiveSelf() && p->_collider->Enabled() && !p->IsCollected();
    }
    static bool Hidden(const CollectableResource* p) {
        return !p->_dissapearOnCollectObject->ActiveSelf() && !p->_collider->Enabled() && p->IsCollected();
    }
    using Entries = std::vector<std::pair<int, bool>>;
    // Reads the stored record by its scene key instead of asking the saver, so it proves what was
    // really written.
    static Entries Stored() {
        Entries out;
        for (const auto& e : GameRecords::Load<CollectableObjectsSaveSystem::CollectableObjectsSaveClass>("SCENE_02CollectableObjectsData")
                                 .CollectableObjectsDataList)
            out.emplace_back(e.HourOfCollect, e.IsCollected);
        return out;
    }
};

TEST_F(Collectables, ATakenPickupComesBackAtTheFirstSkipAfterItsHoursAndNotOnTheClockTicks) {
    EnterScene(1);
    CollectableResource* p = pickups[0];
    std::vector<std::pair<Item*, int>> taken;
    auto connection = CollectableResource::OnCollectItem.Attach([&](Item* i, int n) { taken.emplace_back(i, n); });
    SetHours(100);
    p->OnCollect(25);
    // The event is static and the lambda writes to a local vector, so it must be detached before
    // the test returns.
    CollectableResource::OnCollectItem.Detach(connection);
    EXPECT_EQ(taken, (std::vector<std::pair<Item*, int>>{{&wood, 25}}));
    EXPECT_TRUE(Hidden(p));
    EXPECT_EQ(p->Data()->HourOfCollect, 100);

    SetHours(147);
    TimeSystem::OnStartSkipping.Raise();
    EXPECT_TRUE(Hidden(p)) << "47 of 48 hours";
    // 49 hours have passed since hour 100, so the pick-up is due; only the kind of event decides
    // whether it returns.
    SetHours(149);
    TimeSystem::NewHour.Raise(149 % 24);
    EXPECT_TRUE(Hidden(p)) << "an hour's tick brings nothing back";
    TimeSystem::OnStartSkipping.Raise();
    EXPECT_TRUE(Shown(p));
}

TEST_F(Collectables, TheRecordKeepsListOrderAndTheSceneEntryAppliesIt) {
    EnterScene(3);
    SetHours(30);
    pickups[1]->OnCollect(1);
    SetHours(40);
    pickups[2]->OnCollect(1);
    saver->Save();
    // A pick-up that was not taken still gets an entry, with hour 0, which keeps positions matched
    // to the scene's list.
    EXPECT_EQ(Stored(), (Entries{{0, false}, {30, true}, {40, true}}));

    // Back 48 hours after the first was taken: it has regrown on entry, the other has not.
    EnterScene(3);
    // The clock is set before the load, which compares against it: 78 - 30 = 48 is just enough, 78
    // - 40 = 38 is not.
    SetHours(78);
    saver->Load();
    EXPECT_TRUE(Shown(pickups[0]));
    EXPECT_TRUE(Shown(pickups[1]));
    EXPECT_TRUE(Hidden(pickups[2]));
    // Taken after the load, before any save: the skip's check reads the pick-up's own state.
    pickups[0]->OnCollect(1);
    // The record and the pick-up share one object, so a later collection shows in the record
    // without a save.
    EXPECT_EQ(saver->Records().at(0).get(), pickups[0]->Data().get());
    // For the first pick-up 126 - 78 = 48 hours have passed, for the third 126 - 40 = 86.
    SetHours(126);
    TimeSystem::OnStartSkipping.Raise();
    EXPECT_TRUE(Shown(pickups[0]));
    EXPECT_TRUE(Shown(pickups[2]));
}

TEST_F(Collectables, ALongerRecordIsReadOnlyAsFarAsTheSceneListsAndAMissingOneChangesNothing) {
    EnterScene(2);
    saver->Load();
    EXPECT_TRUE(Shown(pickups[0]) && Shown(pickups[1])) << "no record: the designer's state";

    EnterScene(4);
    SetHours(5);
    for (CollectableResource* p : pickups) p->OnCollect(1);
    saver->Save();
    EnterScene(2);
    // One hour after the taking, so neither pick-up can have regrown.
    SetHours(6);
    LogCapture log;
    saver->Load();
    // Two surplus entries give one warning for the whole load, not one each.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Hidden(pickups[0]) && Hidden(pickups[1]));
    saver->Save();
    // Saving again cuts the stored record down to the two listed pick-ups.
    EXPECT_EQ(Stored(), (Entries{{5, true}, {5, true}}));
}

} // namespace
} // namespace fp
