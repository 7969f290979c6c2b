// Trees, rocks and crates: which way a tree falls, a felled tree knocking another down, a crate
// shedding its planks, a restored tree that nothing hides again, and the first-breakable report.
#include "BreakFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/storage/Preferences.h"
#include "foundation/Initializer.h"
#include "items/ItemsContainer.h"
#include "world/DestroyableCrate.h"
#include "world/Rock.h"
#include "world/Tree.h"

namespace fp::test {
namespace {

// Checks the sums for falling and shedding through static functions, then follows placed
// breakables through being hit, broken and restored. Place creates an object from a template with
// its settings and full health, and GetHit does the damage. Falling and sinking need simulated
// seconds, while a restore needs the clock moved on and then a call to CheckToRestore. A restored
// tree gets its old trunk back, whereas a restored crate gets new planks and leaves the old ones
// to their fate.
TEST(TreeFall, TheTorqueTurnsTheTreeOverAwayFromThePlayer) {
    struct Case {
        const char* name;
        Vector3 player;
        Vector3 torque;
    };
    const float p = Tree::BreakForcePower;
    // The torque is the up axis crossed with the direction from player to tree, times p. With the
    // player at z = -5 the direction is +z, and y cross z is +x. With the player at x = -5 the
    // direction is +x, and y cross x is -z.
    const Case cases[] = {
        {"player due south", {0, 0, -5}, {p, 0, 0}},  // falls north: about x only
        {"player due north", {0, 0, 5}, {-p, 0, 0}},
        {"player due west", {-5, 0, 0}, {0, 0, -p}},
        {"player above the stump counts only across the ground", {0, 7, -5}, {p, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is at height 2 and the players at 0 or 7. If that difference entered the
        // direction, the horizontal part would come out smaller than p.
        const Vector3 t = Tree::FallTorque({0, 2, 0}, c.player);
        EXPECT_NEAR(t.x, c.torque.x, 1e-2f);
        EXPECT_NEAR(t.y, 0, 1e-6f);
        EXPECT_NEAR(t.z, c.torque.z, 1e-2f);
    }
}

TEST(CrateFragments, AHitShedsItsShareOfThePlanksRoundedUp) {
    struct Case {
        float damage, maxHealth;
        int cells, shed;
    };
    // The share is cells * damage / maxHealth, rounded up: 8 * 10 / 30 is 2.67 and gives 3, and
    // even 1 damage costs a plank. Damage beyond the full health is capped at the number of cells,
    // so the huge value still gives 8.
    for (const Case& c : {Case{10, 30, 8, 3}, Case{30, 30, 8, 8}, Case{0, 30, 8, 0}, Case{1, 30, 8, 1}, Case{1e30f, 30, 8, 8}}) {
        SCOPED_TRACE(c.damage);
        EXPECT_EQ(DestroyableCrate::FragmentsToShed(c.damage, c.maxHealth, c.cells), c.shed);
    }
}

struct Kinds : BreakTest {
    // Each placed object gets its own data, with current and maximum health both taken from the
    // settings. SetEvents comes last, once settings and data are in place. The caller keeps
    // ownership of s.
    template <class T>
    T* Place(const char* templateName, Vector3 at, BreakableObjectSettings* s) {
        GameObject* g = engine.Instantiate(templateName);
        g->GetTransform().SetPosition(at);
        T* b = g->GetComponent<T>();
        b->_setting = s;
        // The settings were set after creation, as a scene file's would be before it.
        b->InitializeData(std::make_shared<BreakableObject::BreakableObjectData>(BreakableObject::BreakableObjectData{s->Health, s->Health, 0, false}));
        b->SetEvents();
        return b;
    }
    Tree* PlaceTree(Vector3 at) { return Place<Tree>("TreeModel", at, &settings); }
    // Moves the clock to the first hour at which the object may return; the caller must still call
    // CheckToRestore. With a destroy hour of 3 and 24 restore hours the clock stands at startTime
    // + 27 * 60 = startTime + 1620 minutes. RestoreHours is read from the fixture's settings, even
    // for an object placed with others.
    void SetHoursForRestore(const BreakableObject& b) {
        clock->SetTimeData(static_cast<float>(clock->startTime + (b.Data()->HourOfDestroy + settings.RestoreHours) * 60));
    }
};

TEST_F(Kinds, AFelledTreeLandingOnAStandingOneFellsItAndGivesItsWood) {
    BuildPlayer();
    settings.Health = 10.5f;
    Tree* standing = PlaceTree({0, 0, 20});
    int hits = 0;
    EventConnections counting;
    counting.Add(Tree::OnHitTree, [&] { ++hits; });
    Tree* felled = PlaceTree({0, 0, 17});
    felled->GetHit({0, 1, 17}, 100);
    ASSERT_FALSE(felled->IsAlive());
    // Drops whatever felling the first tree counted, so the one hit expected below belongs to the
    // tree that is knocked over.
    hits = 0;
    FallingTree* trunk = felled->_trunkBody->GetGameObject().GetComponent<FallingTree>();
    // The contact is made by hand and passed straight to the catcher, so the result does not
    // depend on where physics would let the trunk land.
    Collision contact;
    contact.gameObject = Handle<GameObject>(&felled->_trunkBody->GetGameObject());
    standing->GetGameObject().GetComponent<TreeCatcher>()->OnCollisionEnter(contact);
    EXPECT_FALSE(standing->IsAlive());
    EXPECT_EQ(hits, 1);
    InventoryManager* backpack = inventory;
    EXPECT_EQ(backpack->GetItemCount(&wood), 5);
    EXPECT_EQ(backpack->GetItemCount(&branch), 5);
    EXPECT_TRUE(resources.empty()) << "no drop roll and no resource report";
    // Two felled trunks touching change nothing.
    Collision again;
    again.gameObject = Handle<GameObject>(&standing->_trunkBody->GetGameObject());
    trunk->OnCollisionEnter(again);
    EXPECT_EQ(backpack->GetItemCount(&wood), 5);
}

TEST_F(Kinds, AFellTreeFallsLiesStillSinksAndIsGoneButARestoredOneStaysStanding) {
    BuildPlayer();
    Tree* tree = PlaceTree({0, 0, 6});
    tree->GetHit({0, 1, 6}, 1000);
    ASSERT_FALSE(tree->IsAlive());
    Rigidbody* trunk = tree->_trunkBody.Get();
    EXPECT_FALSE(trunk->IsKinematic());
    EXPECT_EQ(trunk->GetTransform().Parent(), nullptr);
    Seconds(12);
    // The two negations cancel out: the trunk is expected to be active still.
    EXPECT_FALSE(trunk->GetGameObject().ActiveInHierarchy() == false) << "lying, not yet hidden";

    // Restored before its sinking step: the pending steps go with the old trunk's fall.
    SetHoursForRestore(*tree);
    tree->CheckToRestore();
    ASSERT_TRUE(tree->IsAlive());
    // Gives steps left over from the fall time to come due. One that had survived the restore
    // would show here as a hidden or moving trunk.
    Seconds(70);
    EXPECT_TRUE(trunk->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(trunk->IsKinematic());
    // It is the same body that fell, now back under its tree and held still.
    EXPECT_EQ(trunk->GetTransform().Parent(), &tree->GetTransform());
    EXPECT_EQ(tree->_treeObjectToUncutLayer->Layer(), Tree::DefaultLayer);
}

TEST_F(Kinds, ACrateShedsItsNearestPlanksAndOpensItsLootWhenBroken) {
    BuildPlayer();
    BreakableObjectSettings crateSettings;
    crateSettings.Health = 30;
    DestroyableCrate* crate = Place<DestroyableCrate>("CrateModel", {0, 0, 4}, &crateSettings);
    // Zero damage sheds 0 of the 8 planks, so this hit shows the swap of the models alone.
    crate->GetHit({0, 0.4f, 3.7f}, 0);
    EXPECT_FALSE(crate->_wholeModel->ActiveSelf()) << "the first hit swaps the whole crate for its planks";
    EXPECT_EQ(crate->FragmentsLeft(), 8);
    crate->GetHit({0, 0.4f, 3.7f}, 10);
    EXPECT_EQ(crate->FragmentsLeft(), 5);
    // This hit asks for all 8 planks while 5 are left, so the count must stop at 0. It also
    // exceeds the 20 health that remain, which breaks the crate.
    crate->GetHit({0, 0.4f, 3.7f}, 30);
    EXPECT_EQ(crate->FragmentsLeft(), 0);
    EXPECT_FALSE(crate->IsAlive());
    EXPECT_TRUE(crate->_lootContainer->GetGameObject().GetComponent<Collider>()->Enabled());

    // Standing again within the same visit, it is whole and can be smashed as before, while the
    // planks it shed go on lying and sinking away.
    Rigidbody* flying = crate->_cellsBodies[0].Get();
    Seconds(2);
    SetHoursForRestore(*crate);
    crate->CheckToRestore();
    ASSERT_TRUE(crate->IsAlive());
    EXPECT_TRUE(crate->_wholeModel->ActiveSelf());
    EXPECT_FALSE(crate->_cellsHolder->ActiveSelf());
    EXPECT_EQ(crate->FragmentsLeft(), 8);
    EXPECT_FALSE(crate->_lootContainer->GetGameObject().GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(flying->IsKinematic());
    EXPECT_EQ(flying->GetTransform().Parent(), nullptr);
    Rigidbody* rebuilt = crate->_cellsBodies[0].Get();
    EXPECT_NE(rebuilt, flying);
    EXPECT_EQ(rebuilt->GetTransform().Parent(), &crate->_cellsHolder->GetTransform());
    EXPECT_TRUE(rebuilt->IsKinematic());
    crate->GetHit({0, 0.4f, 3.7f}, 10);
    EXPECT_EQ(crate->FragmentsLeft(), 5);
    // Lets the old plank's timers run out. Plank 7 of the new set was not among the three shed by
    // the last hit, so it must still be there.
    Seconds(45);
    EXPECT_FALSE(flying->GetGameObject().ActiveSelf()) << "the old plank kept its own timers";
    EXPECT_TRUE(crate->_cellsBodies[7]->GetGameObject().ActiveInHierarchy());
}

TEST_F(Kinds, TheFirstTreeOrRockBrokenAfterTheTutorialIsReportedOnceAndACrateNever) {
    BuildPlayer();
    engine.CreateObject("Game Controller")->AddComponent<GameController>();
    Preferences& prefs = Services::Prefs();
    BreakableObjectSettings crateSettings;
    Place<DestroyableCrate>("CrateModel", {3, 0, 4}, &crateSettings)->GetHit({3, 0, 4}, 1000);
    EXPECT_FALSE(prefs.HasKey(Initializer::AnalyticFTUEFirstBreakable));
    PlaceTree({0, 0, 9})->GetHit({0, 1, 9}, 1000);
    EXPECT_FALSE(prefs.HasKey(Initializer::AnalyticFTUEFirstBreakable)) << "before the tutorial's marker";
    // The report depends on this marker. The tree broken earlier left no key behind, so the rock
    // is the first one that counts.
    prefs.SetInt(Initializer::AnalyticFTUETutorial, 1);
    Place<Rock>("RockModel", {-4, 0, 9}, &settings)->GetHit({-4, 0.5f, 9}, 1000);
    EXPECT_EQ(prefs.GetInt(Initializer::AnalyticFTUEFirstBreakable, 0), 1);
    // The instance is held statically, so it is dropped here, before the fixture takes the
    // controller's object down.
    GameController::ClearInstance();
}

} // namespace
} // namespace fp::test
