// The hands on the shipped player: what they hold and show, the swing whose hit lands from the
// state machine's event, the quicker swing on releases, hiding while running, aiming and the
// shot, the sleeves, and the torch that burns down with its light and bar.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "player/PlayerHandsView.h"
#include "player/PlayerManager.h"
#include "player/RunController.h"
#include "player/ShootHandler.h"
#include "player/Torch.h"
#include "player/TorchView.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// The event connections are declared last, so they are destroyed first, before the engine. Their
// callbacks capture this fixture and write to its counters.
struct HandsFixture : ::testing::Test {
    test::TempFolder folder{"fp-hands"};
    ScopedServices services{folder};
    Engine engine;
    PlayerManager* hub = nullptr;
    InventoryManager* inventory = nullptr;
    PlayerHandsView* hands = nullptr;
    Animator* animator = nullptr;
    int hits = 0, startHits = 0, shots = 0, finishedShots = 0;
    EventConnections heard;

    HandsFixture() {
        engine.NewEmptyScene("Hands");
        engine.Instantiate("ItemsList");
        // The shipped hands on a player whose inventory has a hotbar, so the hand mirrors a cell.
        Json slots = Json::array(), hotbar = Json::array();
        for (int i = 0; i < 20; ++i) slots.push_back({{"name", "Cell " + std::to_string(i)}});
        for (int i = 0; i < 5; ++i) hotbar.push_back({{"name", "Hotbar " + std::to_string(i)}});
        // The hands come from a template under the camera, while the inventory is put together
        // here. The holder paths in its fields must match the names of the children below.
        Json player = {
            {"name", "Player"},
            {"components", {{{"type", "PlayerManager"}}}},
            {"children",
             {{{"name", "Camera"}, {"children", {{{"name", "Hands"}, {"template", "HandsModel"}}}}},
              {{"name", "Inventory"},
               {"components",
                {{{"type", "InventoryManager"},
                  {"fields", {{"_maxWeight", 30.0}, {"_maxOverWeight", 40.0}, {"_slotHolder", "Inventory/Slots"}, {"_hotbarSlotHolder", "Inventory/Hotbar"}}}}}},
               {"children", {{{"name", "Slots"}, {"children", slots}}, {{"name", "Hotbar"}, {"children", hotbar}}}}}}}};
        GameObject* root = engine.InstantiateJson(player, "test");
        hub = PlayerManager::Instance();
        inventory = root->GetComponentInChildren<InventoryManager>();
        hands = root->GetComponentInChildren<PlayerHandsView>();
        // 20 frames are a third of a second. They run before the hands are wired, so nothing that
        // happens in them counts towards the hit and shot counters.
        engine.RunFrames(20, 1.0f / 60.0f); // past the starting contents
        animator = hands ? hands->GetComponent<Animator>() : nullptr;
        if (inventory) inventory->SetEvents();
        // A gtest ASSERT cannot be used in a constructor, so a missing part is only skipped here;
        // the tests check the pointers themselves before using them.
        if (hands) {
            hands->Init(inventory);
            hands->SetEvents();
        }
        // These signals are static, not tied to one hands object, so the counters hear every raise
        // while the fixture lives. A test that needs a fresh count sets them back to zero.
        heard.Add(PlayerHandsView::OnHitSignal, [this] { ++hits; });
        heard.Add(PlayerHandsView::OnStartHitSignal, [this] { ++startHits; });
        heard.Add(PlayerHandsView::OnShotSignal, [this] { ++shots; });
        heard.Add(PlayerHandsView::OnFinishShotSignal, [this] { ++finishedShots; });
    }
    ~HandsFixture() override {
        if (hands) hands->ClearEvents();
        if (inventory) inventory->ClearEvents();
    }
    // Rounded to whole frames: 0.35 s is 21 frames and 0.05 s is 3. Adding 0.5 keeps a product
    // just below a whole number from losing a frame, which would matter to the tight timings
    // below.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f), 1.0f / 60.0f); }
    Item* ItemNamed(const char* name) { return engine.GetContent().Find<Item>(name); }
    // The name may be a path of its own, such as "Torch/Flame". Inactive models are found too, and
    // an unknown name gives null.
    GameObject* Model(const char* name) {
        Transform* t = hands->GetTransform().Find(std::string("Right Hand/") + name);
        return t ? &t->GetGameObject() : nullptr;
    }
    // Puts one unit in the backpack and takes it in hand, as using it from the backpack does.
    SlotPtr Hold(const char* name, int condition = 100) {
        // The cell is matched on item and condition together, so a worn item is not mistaken for a
        // fresh one; with equal cells the first wins. The returned cell is the backpack's, while
        // ActiveSlot() is the hotbar cell that mirrors it. Null comes back when no cell matches.
        Item* item = ItemNamed(name);
        EXPECT_NE(item, nullptr) << name;
        EXPECT_TRUE(inventory->Add(item, 1, condition));
        for (const SlotPtr& cell : inventory->Items())
            if (cell->HasItem() && cell->GetItem() == item && cell->Condition() == condition) {
                inventory->TakeActiveItem(cell);
                return cell;
            }
        return nullptr;
    }
    bool Param(const char* name) { return animator->GetBool(name); }
};

TEST_F(HandsFixture, TheHeldToolShowsAfterItsDelayAndASecondChangeInsideTheLockIsDropped) {
    ASSERT_TRUE(hands && animator && inventory);
    EXPECT_EQ(hands->ObjectInHands(), nullptr);
    Hold("Axe");
    EXPECT_TRUE(Param("Axe"));
    EXPECT_EQ(animator->CurrentStateName(), "Change");
    EXPECT_FALSE(Model("Axe")->ActiveSelf()) << "the model comes up 0.1 s later";
    Seconds(0.05f);
    // This call comes 0.05 s after the axe was taken, within the lock. It is dropped rather than
    // queued: 0.15 s after the take the axe is up and the pickaxe is still hidden.
    hands->OnGettingTool(Tool::ToolTypes::Pickaxe); // inside the 0.15 s lock
    Seconds(0.1f);
    EXPECT_TRUE(Model("Axe")->ActiveSelf());
    EXPECT_FALSE(Model("Pickaxe")->ActiveSelf());
    EXPECT_EQ(hands->ObjectInHands(), Model("Axe"));
    EXPECT_EQ(hands->CurrentHitType(), PlayerHandsView::HitTypes::Axe);

    // Now 0.25 s have passed since the axe was taken, so the lock is over and the knife is
    // accepted. The next wait of 0.15 s covers the 0.1 s before its model appears.
    Seconds(0.1f);
    Hold("Knife");
    Seconds(0.15f);
    EXPECT_FALSE(Model("Axe")->ActiveSelf());
    EXPECT_TRUE(Model("Knife")->ActiveSelf());
    EXPECT_TRUE(Param("Knife"));
    EXPECT_FALSE(Param("Axe"));
    EXPECT_EQ(hands->CurrentHitType(), PlayerHandsView::HitTypes::Knife);

    // The hand emptied: nothing shown, every kind off.
    Seconds(0.3f);
    // No frame runs between this call and the checks, so emptying the hand has to take effect at
    // once, unlike taking a tool.
    inventory->ClearHotbarItem(inventory->ActiveSlot());
    EXPECT_FALSE(Model("Knife")->ActiveSelf());
    EXPECT_EQ(hands->ObjectInHands(), nullptr);
    EXPECT_FALSE(Param("Knife"));
}

// The hit lands when the swing's state passes its impact, once per swing, and a single swing
// that is let go early still finishes its one hit.
TEST_F(HandsFixture, SwingsLandTheirHitFromTheStatesEvent) {
    ASSERT_TRUE(hands && animator);
    Hold("Axe");
    Seconds(0.5f);
    // Half a second lets the change to the axe finish, and the counters start from zero so that
    // only the swings below are counted.
    hits = startHits = 0;

    hands->OnStartHit();
    EXPECT_TRUE(hands->IsHitting());
    // 0.55 of 0.8 s is 0.44 s, so the checks at 0.4 s and 0.5 s stand on either side of the first
    // impact.
    Seconds(0.4f);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    EXPECT_EQ(hits, 0) << "the impact comes at 0.55 of the 0.8 s swing";
    EXPECT_EQ(startHits, 1);
    Seconds(0.1f);
    EXPECT_EQ(hits, 1);
    // Impacts fall at 0.44, 1.24 and 2.04 s, and the clock now reads 2.1 s, which makes three
    // hits.
    Seconds(1.6f); // two more swings
    EXPECT_EQ(hits, 3);
    // The stop comes early in the wind-down of the third swing, after its impact. That swing plays
    // out to Idle, and the count taken then must not move any more.
    hands->OnStopHit();
    EXPECT_FALSE(hands->IsHitting());
    Seconds(1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    const int afterStop = hits;
    Seconds(1.0f);
    EXPECT_EQ(hits, afterStop);

    hits = 0;
    // The hold ends at 0.3 s, before the impact at 0.44 s, so the hit lands after IsHitting() has
    // turned false. The clock ends at 1.35 s, past 1.24 s where a second swing would have hit, so
    // one hit proves there was no repeat.
    hands->OnSingleHit();
    Seconds(0.35f);
    EXPECT_FALSE(hands->IsHitting()) << "a single swing holds the swing 0.3 s";
    Seconds(1.0f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Releases 0.4 s apart keep the quicker swing until a second after the last one.
TEST_F(HandsFixture, EachReleaseDuringARepeatingSwingKeepsItQuickForASecond) {
    ASSERT_TRUE(hands && animator);
    hands->OnStartHit();
    // The releases come at 0, 0.4 and 0.8 s, and the loop ends at 1.2 s.
    for (int release = 0; release < 3; ++release) {
        hands->OnChopHit();
        EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
        Seconds(0.4f);
    }
    // Now 0.4 s after the third release; its check comes at 1 s.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);

    // Without a repeating swing a release swings once.
    hands->OnStopHit();
    // The second of waiting lets the running swing end, so the next release starts from rest:
    // normal speed, and the 0.3 s hold of a single swing.
    Seconds(1.0f);
    hands->OnChopHit();
    EXPECT_TRUE(hands->IsHitting());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    Seconds(0.35f);
    EXPECT_FALSE(hands->IsHitting());
}

TEST_F(HandsFixture, RunningHidesTheHandsAndStopsTheSwingWhichWalkingDoesNotRestart) {
    ASSERT_TRUE(hands && animator);
    // The resting place comes from the template, so it is read before anything moves the hands and
    // the checks are relative to it.
    const Vector3 rest = hands->GetTransform().LocalPosition();
    hands->OnStartHit();
    // The signals are static, so the test raises them directly without a running player. Hiding
    // lowers the hands by 3 units and stops the swing; walking brings them back to rest but leaves
    // the swing off until it is asked for again.
    RunController::OnRun.Raise();
    Seconds(0.2f);
    EXPECT_TRUE(hands->IsHandsHidden());
    EXPECT_FALSE(hands->IsHitting());
    EXPECT_NEAR(hands->GetTransform().LocalPosition().y, rest.y - 3, 1e-3f);
    RunController::OnWalk.Raise();
    Seconds(0.2f);
    EXPECT_FALSE(hands->IsHandsHidden());
    EXPECT_NEAR(hands->GetTransform().LocalPosition().y, rest.y, 1e-3f);
    EXPECT_TRUE(Param("Walk"));
    EXPECT_FALSE(hands->IsHitting());
}

TEST_F(HandsFixture, AimingLiftsTheBowAndTheShotRaisesItsSignalsFromTheState) {
    ASSERT_TRUE(hands && animator);
    // The arrows go in before the bow is taken, since the arrow on the bow is shown only when the
    // backpack has some.
    inventory->Add(ItemNamed("Arrow"), 12);
    Hold("Bow");
    Seconds(0.6f);
    EXPECT_EQ(hands->CurrentShotType(), PlayerHandsView::ShotTypes::Bow);
    EXPECT_TRUE(Model("Arrow")->ActiveSelf()) << "arrows in the backpack: one rests on the bow";

    hands->OnShoot();
    EXPECT_FALSE(hands->IsShooting()) << "no shot before the bow is lifted";
    ShootHandler::OnStartAim.Raise();
    Seconds(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "LiftToAim");
    // The bow is in its lifting state by now, so this call is accepted. Exactly one shot is
    // counted afterwards, which shows that the refused call above was not kept for later.
    hands->OnShoot();
    Seconds(0.3f);
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(Model("Arrow")->ActiveSelf()) << "the arrow left";
    Seconds(0.6f);
    EXPECT_EQ(finishedShots, 1);
    EXPECT_FALSE(hands->IsShooting());
    // Two seconds have passed since the accepted call, enough for the shot, its finish and the
    // wait for the next arrow.
    Seconds(1.1f);
    EXPECT_TRUE(Model("Arrow")->ActiveSelf()) << "the next arrow a second after the shot";
    ShootHandler::OnFinishAim.Raise();
    Seconds(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(HandsFixture, TheSleevesFollowTheWornShirt) {
    ASSERT_TRUE(hands && inventory);
    auto* sleeve = hands->GetTransform().Find("Left Sleeve")->GetGameObject().GetComponent<MeshRenderer>();
    const Material* bare = engine.GetContent().Find<Material>("Hands_Bare");
    const Material* second = engine.GetContent().Find<Material>("Sleeve_Shirt2");
    // Materials are compared by address, so the sleeve has to share the content's own material and
    // not a copy of it.
    ASSERT_TRUE(sleeve && bare && second);
    // These slots are made on the spot and never enter the inventory: the hands work from the list
    // they are given. Of its four places the second is the one the sleeves are tested with.
    const SlotPtr shirt = std::make_shared<Slot>(ItemNamed("Shirt2"), 1, 100);
    const SlotPtr hat = std::make_shared<Slot>(ItemNamed("Hat1"), 1, 100);
    hands->OnClothesChanged({nullptr, shirt, nullptr, nullptr});
    EXPECT_EQ(sleeve->SharedMaterial(), second);
    hands->OnClothesChanged({nullptr, hat, nullptr, nullptr}); // no sleeve of its own: unchanged
    EXPECT_EQ(sleeve->SharedMaterial(), second);
    hands->OnClothesChanged({nullptr, nullptr, nullptr, nullptr});
    EXPECT_EQ(sleeve->SharedMaterial(), bare);
}

// The torch lights up when taken, burns its condition on game minutes, and at the end its flame,
// bar and light go with it.
TEST_F(HandsFixture, TheTorchBurnsDownWithItsLightAndBreaksAtNothing) {
    ASSERT_TRUE(hands && inventory);
    auto* torch = Model("Torch")->GetComponent<Torch>();
    auto* view = Model("Torch")->GetComponent<TorchView>();
    auto* light = hands->GetTransform().Find("Right Hand/Torch Light")->GetGameObject().GetComponent<Light>();
    ASSERT_TRUE(torch && view && light);
    const SlotPtr cell = Hold("Torch", 2);
    EXPECT_TRUE(torch->IsActive());
    EXPECT_TRUE(view->IsAlive());
    // The bar shows the condition as a share of 100, so 2 becomes 0.02. It is right at once,
    // before any frame has run, whereas the light is given 0.2 s to reach full strength.
    EXPECT_FLOAT_EQ(view->ShownHealth(), 0.02f);
    Seconds(0.2f);
    EXPECT_TRUE(light->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
    EXPECT_TRUE(Model("Torch/Flame")->ActiveSelf());
    EXPECT_TRUE(Model("Torch/Condition Bar")->ActiveSelf());

    // One step every three minutes, -1 each: 2 -> 1, then broken.
    for (int minute = 0; minute < 3; ++minute) TimeSystem::NewMinute.Raise(minute);
    EXPECT_EQ(cell->Condition(), 1);
    EXPECT_TRUE(torch->IsActive());
    for (int minute = 0; minute < 3; ++minute) TimeSystem::NewMinute.Raise(minute);
    EXPECT_FALSE(torch->IsActive());
    EXPECT_FALSE(view->IsAlive());
    // Breaking clears both ends: the hotbar cell that mirrored the torch and the unit in the
    // backpack.
    EXPECT_FALSE(inventory->ActiveSlot()->HasItem());
    EXPECT_EQ(inventory->GetItemCount(ItemNamed("Torch")), 0);
    // The flame, bar and light are checked only after a wait, since going out takes time although
    // the torch is already inactive.
    Seconds(0.3f);
    EXPECT_FALSE(Model("Torch/Flame")->ActiveSelf());
    EXPECT_FALSE(Model("Torch/Condition Bar")->ActiveSelf());
    EXPECT_FALSE(light->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(light->Intensity(), 0.0f);
}

// Putting the torch away keeps its count of minutes; a bow after it puts the light out, and
// emptying the hands then leaves the light alone.
TEST_F(HandsFixture, TheTorchLightGoesOutWhenAnotherItemIsTaken) {
    ASSERT_TRUE(hands && inventory);
    auto* torch = Model("Torch")->GetComponent<Torch>();
    auto* light = hands->GetTransform().Find("Right Hand/Torch Light")->GetGameObject().GetComponent<Light>();
    const SlotPtr cell = Hold("Torch", 50);
    Seconds(0.3f);
    // Two minutes are one short of the three that cost a point, so the condition is still 50 when
    // the bow replaces the torch.
    TimeSystem::NewMinute.Raise(0);
    TimeSystem::NewMinute.Raise(1);
    Hold("Bow");
    EXPECT_FALSE(torch->IsActive());
    Seconds(0.3f);
    EXPECT_FALSE(light->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Model("Torch")->ActiveSelf());
    EXPECT_TRUE(Model("Bow")->ActiveSelf());
    // Five more minutes would be enough for a step if the torch were still listening.
    for (int minute = 0; minute < 5; ++minute) TimeSystem::NewMinute.Raise(minute);
    EXPECT_EQ(cell->Condition(), 50) << "a torch put away does not burn";

    inventory->ClearHotbarItem(inventory->ActiveSlot());
    Seconds(0.3f);
    EXPECT_FALSE(light->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Model("Bow")->ActiveSelf());

    Hold("Torch", 50);
    // This third counted minute completes the step, so 50 becomes 49. It is raised with 0 again,
    // which shows that the torch counts the signals and does not look at the minute's number.
    TimeSystem::NewMinute.Raise(0);
    EXPECT_EQ(inventory->ActiveSlot()->Condition(), 49) << "the two minutes counted before carry on";
}

TEST_F(HandsFixture, TheTorchBarDrawsFirstTimeAlwaysThenOnlyOnChangesAboveAHundredth) {
    ASSERT_TRUE(hands && inventory);
    auto* view = Model("Torch")->GetComponent<TorchView>();
    auto* filler = Model("Torch/Condition Bar/Filler")->GetComponent<MeshRenderer>();
    // Taken before the torch is held, because drawing the bar scales the filler and the full
    // height could not be read afterwards.
    const float fullHeight = filler->GetTransform().LocalScale().y;
    const SlotPtr cell = Hold("Torch", 80);
    EXPECT_FLOAT_EQ(view->ShownHealth(), 0.8f);
    EXPECT_NEAR(filler->GetTransform().LocalScale().y, 0.8f * fullHeight, 1e-5f);
    cell->ChangeCondition(-1);
    // The hotbar cell keeps its own condition and has to be brought up to date from the backpack
    // cell it is linked to; without this the view would still see the old value.
    inventory->ActiveSlot()->UpdateConditionFromLinkedSlot();
    view->UpdateHealth();
    EXPECT_FLOAT_EQ(view->ShownHealth(), 0.8f) << "0.01 is no change worth drawing";
    cell->ChangeCondition(-2);
    inventory->ActiveSlot()->UpdateConditionFromLinkedSlot();
    // The condition is now 77, which is 0.03 below the shown 0.8 and therefore above the
    // threshold, so the bar is drawn again.
    view->UpdateHealth();
    EXPECT_FLOAT_EQ(view->ShownHealth(), 0.77f);

    struct Case {
        float h;
        Color expected;
    };
    const Color full{0.35f, 0.85f, 0.3f, 1}, middle{0.95f, 0.8f, 0.2f, 1}, low{0.9f, 0.2f, 0.15f, 1};
    // The colour runs in two halves that meet at 0.5. At 0.75 it is halfway between full and
    // middle, red (0.35 + 0.95) / 2 = 0.65; at 0.25 it is halfway between middle and low, green
    // (0.8 + 0.2) / 2 = 0.5.
    for (const Case& c : {Case{1.0f, full}, Case{0.75f, Color::Lerp(full, middle, 0.5f)}, Case{0.5f, middle},
                          Case{0.25f, Color::Lerp(middle, low, 0.5f)}, Case{0.0f, low}}) {
        SCOPED_TRACE(c.h);
        const Color got = view->FillColor(c.h);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
    }
}

// A saved game takes its item in hand before the hands are wired; wiring shows it.
TEST_F(HandsFixture, WiringTheHandsShowsWhatIsAlreadyHeld) {
    ASSERT_TRUE(hands && inventory);
    // With the events cleared the hands miss the take altogether, so the pickaxe stays hidden
    // however long the test waits. SetEvents() must therefore look at the active slot itself and
    // not just listen for later changes; the 0.2 s after it cover the usual delay of the model.
    hands->ClearEvents();
    Hold("Pickaxe");
    Seconds(0.3f);
    EXPECT_FALSE(Model("Pickaxe")->ActiveSelf());
    hands->SetEvents();
    Seconds(0.2f);
    EXPECT_TRUE(Model("Pickaxe")->ActiveSelf());
    EXPECT_TRUE(Param("Pickaxe"));
}

} // namespace
} // namespace fp
