// The player hub on the real player template: the interface it builds, thoughts, the activity
// switches as windows and time skips come and go, building approval and the damage sense.
#include "economy/ShopUI.h"
#include "engine/core/Engine.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "player/InteractionView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"
#include "foundation/GameController.h"
#include "foundation/QualitySystem.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "items/InventoryView.h"
#include "player/CollisionHandler.h"
#include "player/HealthController.h"
#include "player/Joystick.h"
#include "player/MobileController.h"
#include "player/MouseLook.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/SurfaceHandler.h"
#include "player/Vision.h"
#include "engine/runner/StateDump.h"
#include "screens/GameOverUI.h"
#include "screens/MessagesUI.h"
#include "screens/TimeSkipUI.h"
#include "wildlife/DamageSenseTargetSupplier.h"
#include "world/BuildingDummy.h"
#include "world/BuildingHandler.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace fp {
namespace {

// Feeds scripted keys to the input system. A test queues names before running a frame; Poll
// delivers them, downs before ups, and empties both lists, so each queued entry is reported in one
// poll only. A press and its release need two frames to be seen apart.
class KeyBackend : public IInputBackend {
public:
    std::vector<std::string> down, up;
    void Poll(InputSystem& in) override {
        for (auto& k : down) in.KeyDown(k);
        for (auto& k : up) in.KeyUp(k);
        down.clear();
        up.clear();
    }
};

// Member order matters: the services need the folder, and the input references need the engine.
// Destruction runs in reverse, so the engine goes first, while the services and the folder still
// exist.
struct HubFixture : ::testing::Test {
    test::TempFolder folder{"fp-hub"};
    ScopedServices services{folder};
    Engine engine;
    InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
    // The input system owns the backend; the fixture keeps only a reference, with the concrete
    // type restored so that tests can fill its key lists.
    KeyBackend& keys = static_cast<KeyBackend&>(input.AddBackend(std::make_unique<KeyBackend>()));
    PlayerManager* hub = nullptr;

    HubFixture() {
        engine.NewEmptyScene("Hub");
        // A slab 1 high centred at -0.5 puts its top at height 0, so the player set down just
        // above it has something to stand on.
        GameObject* ground = engine.CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        engine.Instantiate("Player", nullptr, {0, 0.62f, 0}, Quaternion(1, 0, 0, 0));
        hub = PlayerManager::Instance();
        // Three frames let the template's components start before the hub subscribes. They also
        // use up about 0.05 s of game time, which the thought test relies on being small.
        engine.RunFrames(3, 1.0f / 60.0f);
        hub->SetEvents();
    }
    ~HubFixture() override {
        if (hub) hub->ClearEvents();
    }
    // Runs whole frames of 1/60 s and drops any fraction, so 1.5 gives 90 frames. Waits in the
    // tests are therefore kept clear of the limits they check.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f), 1.0f / 60.0f); }
    MouseLook& Look() const { return *hub->Controller()->Look; }
};

TEST_F(HubFixture, BuildsTheInterfaceRootWithItsWindowsInOrderAndFindsThePlayersParts) {
    ASSERT_NE(hub, nullptr);
    GameObject* ui = hub->UIRoot();
    ASSERT_NE(ui, nullptr);
    std::vector<std::string> names;
    // Children are read in sibling order, so the comparison fixes the order of the windows as well
    // as their names.
    for (Transform* child : ui->GetTransform().Children()) names.push_back(child->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Inventory Window", "Control UI", "Game UI", "Information UI", "Pause UI",
                                               "Game Over UI", "Sleep UI", "Shop UI", "Skipping Time UI"}));
    // The ground was created first and holds index 0. The interface root stands directly before
    // the player in the scene's order.
    EXPECT_EQ(ui->GetTransform().SiblingIndex(), 1);
    EXPECT_EQ(hub->GetTransform().SiblingIndex(), 2);
    EXPECT_TRUE(hub->Inventory() && hub->InventoryWindow() && hub->GameUI() && hub->MessagesUI() && hub->ControlUI());
    EXPECT_TRUE(hub->Controller() && hub->MobileFpsController() && hub->Vision() && hub->Interaction() && hub->Health());
    EXPECT_TRUE(hub->MobileFpsController()->IsInitialized());
    EXPECT_NE(hub->MobileFpsController()->MoveJoystick(), nullptr);
    EXPECT_NE(hub->MobileFpsController()->GetRunController(), nullptr);
    EXPECT_NE(hub->PCInput(), nullptr);
}

TEST_F(HubFixture, ThoughtsWaitForTwoSecondsButResourcePopupsNever) {
    // States the precondition: the fixture's start-up frames must not already have passed the
    // gate, or the first thought would be shown and the test would prove nothing.
    ASSERT_LE(Time::time(), PlayerManager::ThoughtGateSeconds);
    hub->Thought("too early");
    hub->ResourceThought("Wood", 2);
    EXPECT_EQ(hub->MessagesUI()->ThoughtCount(), 0);
    EXPECT_EQ(hub->MessagesUI()->LastResourceCount(), 2);
    // Together with the start-up frames this passes the two-second gate. A final count of 1 shows
    // that the early thought was dropped, not held back and shown later.
    Seconds(2.1f);
    hub->Thought("now");
    EXPECT_EQ(hub->MessagesUI()->LastThought(), "now");
    EXPECT_EQ(hub->MessagesUI()->ThoughtCount(), 1);
}

// Every look-ray in the scene pauses with the inventory, not only the player's.
TEST_F(HubFixture, InventoryPausesMovementAndEveryLookRayAndATimeSkipEndingUnderItKeepsThemOff) {
    Vision* other = engine.CreateObject("Watcher")->AddComponent<Vision>();
    // The added look-ray gets a frame to start, so that its later state comes from the inventory
    // and not from being new.
    engine.RunFrames(1, 1.0f / 60.0f);
    hub->TryOpenInventory();
    EXPECT_FALSE(hub->Controller()->Movement());
    EXPECT_FALSE(Look().IsRotationInputEnabled());
    EXPECT_FALSE(hub->Vision()->IsActive());
    EXPECT_FALSE(other->IsActive());

    // The skip starts and ends while the inventory is open. Its end would normally hand control
    // back, but the open window still has a claim: movement stays off and the cursor stays free
    // until the inventory closes.
    TimeSkipUI::OnStartSkip.Raise();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    TimeSkipUI::OnFinishSkip.Raise();
    EXPECT_FALSE(hub->Controller()->Movement());
    EXPECT_FALSE(Look().LockCursor()); // the cursor stays free

    hub->TryCloseInventory();
    EXPECT_TRUE(hub->Controller()->Movement());
    EXPECT_TRUE(Look().IsRotationInputEnabled());
    EXPECT_TRUE(hub->Vision()->IsActive());
    EXPECT_TRUE(other->IsActive());

    // The same pair of events with no window open gives movement back and locks the cursor, so the
    // difference above comes from the inventory alone.
    TimeSkipUI::OnStartSkip.Raise();
    TimeSkipUI::OnFinishSkip.Raise();
    EXPECT_TRUE(hub->Controller()->Movement());
    EXPECT_TRUE(Look().LockCursor());
}

TEST_F(HubFixture, ABuildingIsPlacedOnceWhenTheTimeSkipAfterASuccessfulApprovalEnds) {
    BuildingHandler* builder = hub->BuildHandler();
    ASSERT_NE(builder, nullptr);
    // The bonfire's recipe is chosen and paid for: approval starts its craft.
    Seconds(0.3f); // past the starting contents
    CraftWindow* craft = hub->Inventory()->Craft();
    Receipt* recipe = engine.GetContent().Find<Receipt>("Receipt_Bonfire");
    ASSERT_TRUE(craft && recipe);
    craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Build));
    // Items and Counts are parallel lists: the count at i belongs to the resource at i. This adds
    // exactly one craft's worth.
    for (size_t i = 0; i < recipe->Resources.Items.size(); ++i)
        hub->Inventory()->Add(recipe->Resources.Items[i], recipe->Resources.Counts[i]);
    craft->SetCraftedReceipt(craft->RowOf(recipe));
    hub->OnStartBuilding(BuildingTypes::Bonfire);
    // The preview stands on ground too steep to build on.
    BuildingDummy* preview = builder->CurrentDummy();
    ASSERT_NE(preview, nullptr);
    preview->GetTransform().SetEulerAngles({40, 0, 0});
    // No frame runs between turning the preview and approving it, so the angle check is refreshed
    // by hand; without this the approval would judge the old slope.
    preview->RefreshAngleCondition();
    // A refused approval must leave nothing pending: the look-ray stays on, and the end of a time
    // skip that follows builds nothing.
    EXPECT_FALSE(hub->OnApproveBuilding());
    EXPECT_TRUE(hub->Vision()->IsActive());
    TimeSkipUI::OnFinishSkip.Raise();
    EXPECT_EQ(builder->BuiltCount(), 0);

    preview->GetTransform().SetEulerAngles({0, 0, 0});
    preview->RefreshAngleCondition();
    // Approval on level ground only starts the craft, so the count is still 0. The first skip end
    // places the building and uses up the pending placement; the second finds nothing to place,
    // and the count stays at 1.
    EXPECT_TRUE(hub->OnApproveBuilding());
    EXPECT_EQ(builder->BuiltCount(), 0);
    TimeSkipUI::OnFinishSkip.Raise();
    TimeSkipUI::OnFinishSkip.Raise();
    EXPECT_EQ(builder->BuiltCount(), 1);

    // Placing it lets go of the skip only: the hub still hears the shop.
    ShopUI::OnOpenShop.Raise();
    EXPECT_FALSE(hub->Controller()->Movement());
    ShopUI::OnCloseShop.Raise();
    EXPECT_TRUE(hub->Controller()->Movement());
}

TEST_F(HubFixture, TheControlsHideForTheInventoryAndASceneTripAndComeBack) {
    MobileController& glue = *hub->MobileFpsController();
    // The fixture subscribes the hub only, so the touch controls are subscribed here and released
    // at the end of the test.
    glue.SetEvents();
    hub->TryOpenInventory();
    EXPECT_FALSE(glue.IsActive());
    // Two things must follow the inventory: the controller's own active state and the joystick
    // object itself, as one could change without the other.
    EXPECT_FALSE(glue.MoveJoystick()->GetGameObject().ActiveSelf());
    hub->TryCloseInventory();
    EXPECT_TRUE(glue.IsActive());
    EXPECT_TRUE(glue.MoveJoystick()->GetGameObject().ActiveSelf());
    GameController::OnTransite.Raise();
    EXPECT_FALSE(glue.IsActive());
    glue.ClearEvents();
}

TEST_F(HubFixture, TheEKeyPressesAndReleasesTheContextButton) {
    std::vector<std::string> calls;
    auto pressed = InteractionView::OnInteractionButtonPressed.Attach([&](InteractionTypes t) { calls.push_back("press " + std::string(EnumName(t))); });
    auto released = InteractionView::OnInteractionButtonReleased.Attach([&](InteractionTypes t) { calls.push_back("release " + std::string(EnumName(t))); });
    // The down and the up are queued in separate frames, so the button sees a full press and then
    // a release. With no target in view both carry the type Empty.
    keys.down.push_back("E");
    engine.RunFrames(1, 1.0f / 60.0f);
    keys.up.push_back("E");
    engine.RunFrames(1, 1.0f / 60.0f);
    // The events belong to the class and outlast this test, while the lambdas refer to the local
    // list, so they must be detached before it goes out of scope.
    InteractionView::OnInteractionButtonPressed.Detach(pressed);
    InteractionView::OnInteractionButtonReleased.Detach(released);
    EXPECT_EQ(calls, (std::vector<std::string>{"press Empty", "release Empty"}));
}

// The window the hub opens on death is the one the template builds and the dump reads.
TEST_F(HubFixture, DeathOpensTheGameOverWindowAndTheDumpShowsIt) {
    GameOverUI* over = hub->GameOverUI();
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->IsShown());
    // Raises the class-wide event directly. The player's health is untouched, so this checks the
    // hub's reaction to a death and not how one comes about.
    HealthController::OnDie.Raise();
    EXPECT_TRUE(over->IsShown());
    const Json dump = DumpState(engine);
    // Guards against an empty pass: without it the test would succeed if the dump held no such
    // component. The field is read with a default of false, so a missing field fails as well.
    bool seen = false;
    for (const Json& o : dump["objects"])
        for (const Json& c : o["components"])
            if (c["type"] == "GameOverUI") {
                seen = true;
                EXPECT_EQ(c["fields"].value("_isShown", false), true) << c.dump();
            }
    EXPECT_TRUE(seen);
}

// The shipped player: the trigger sensors, the bobbing head, the shooter pivot, a backpack of
// 130 cells and the starting clothes worn.
TEST_F(HubFixture, ThePlayerTemplateCarriesItsSensorsHeadAndShooterAndStartsDressed) {
    ASSERT_NE(CollisionHandler::Instance(), nullptr);
    EXPECT_EQ(&CollisionHandler::Instance()->GetGameObject(), &hub->GetGameObject());
    SurfaceHandler* surfaces = hub->GetComponentInChildren<SurfaceHandler>(true);
    ASSERT_NE(surfaces, nullptr);
    Collider* sensor = surfaces->GetComponent<Collider>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->IsTrigger());

    // Writes the controller out as data, where a link that was not resolved shows up as null. This
    // checks the template's wiring without needing an accessor for each link.
    const Json fields = hub->Controller()->Type().Write(hub->Controller());
    for (const char* link : {"_headTransform", "_shooterPoint", "_handTransform"}) EXPECT_FALSE(fields[link].is_null()) << link;
    EXPECT_FALSE(fields["_moveHeadFloatingCurve"].empty());

    Seconds(1.2f); // past the delayed starting contents and the sensor's start
    EXPECT_TRUE(sensor->Enabled());
    EXPECT_EQ(hub->Inventory()->Items().size(), 130u);
    for (const SlotPtr& worn : {hub->Inventory()->BodyItem(), hub->Inventory()->LegsItem(), hub->Inventory()->FeetItem()})
        EXPECT_TRUE(worn->HasItem());
}

// A hidden context button takes no key: the inventory and the shop hide it. A press it took is
// released even when it hides in between.
TEST_F(HubFixture, TheEKeyActsOnlyOnAVisibleContextButton) {
    InteractionView* button = engine.FindFirst<InteractionView>(true);
    ASSERT_NE(button, nullptr);
    button->SetEvents(); // the scene start does this for every listener
    std::vector<std::string> calls;
    auto pressed = InteractionView::OnInteractionButtonPressed.Attach([&](InteractionTypes) { calls.push_back("press"); });
    auto released = InteractionView::OnInteractionButtonReleased.Attach([&](InteractionTypes) { calls.push_back("release"); });
    // One full key tap over two frames. The tap looks the same whether the button is visible or
    // not, so any difference in calls comes from the window.
    auto tap = [&] {
        keys.down.push_back("E");
        engine.RunFrames(1, 1.0f / 60.0f);
        keys.up.push_back("E");
        engine.RunFrames(1, 1.0f / 60.0f);
    };
    // hide and show are the two halves of one window's visit. They are run as a pair, so every row
    // leaves the button visible for the next.
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"inventory", [&] { hub->TryOpenInventory(); }, [&] { hub->TryCloseInventory(); }},
        {"shop", [] { ShopUI::OnOpenShop.Raise(); }, [] { ShopUI::OnCloseShop.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.hide();
        // The tap under the window must report nothing. The one after it must report exactly one
        // press and one release, which also shows that the hidden tap was not saved up.
        tap();
        EXPECT_TRUE(calls.empty());
        c.show();
        tap();
        EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
    }
    calls.clear();
    // The key goes down while the button is visible and comes up after the inventory has hidden
    // it. The release must still arrive, or whoever heard the press would wait for its end.
    keys.down.push_back("E");
    engine.RunFrames(1, 1.0f / 60.0f);
    hub->TryOpenInventory();
    keys.up.push_back("E");
    engine.RunFrames(1, 1.0f / 60.0f);
    hub->TryCloseInventory();
    button->ClearEvents();
    InteractionView::OnInteractionButtonPressed.Detach(pressed);
    InteractionView::OnInteractionButtonReleased.Detach(released);
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
}

// Scenario runs read damage and the carried load from the dump.
TEST_F(HubFixture, TheDumpShowsThePlayersHealthAndCarriedWeight) {
    Seconds(0.3f); // past the starting contents
    hub->Health()->Health().DecreaseHealth(25);
    InventoryManager& inventory = *hub->Inventory();
    // The player already carries the starting contents, so the load is measured first and only the
    // difference is checked: 3 stones of 2 add 6.
    const float carried = inventory.Weight().CurrentWeight();
    Consumable stone;
    stone.Weight = 2;
    stone.IsStackable = true;
    ASSERT_TRUE(inventory.Add(&stone, 3));
    const Json dump = DumpState(engine);
    // Finds the first component of the given type in the dump and returns a copy of its fields.
    // The reads below default to -1, a value none of them can match, so a missing field fails.
    auto fields = [&](const char* type) {
        for (const Json& o : dump["objects"])
            for (const Json& c : o["components"])
                if (c["type"] == type) return c["fields"];
        return Json();
    };
    const Json health = fields("HealthController");
    EXPECT_FLOAT_EQ(health.value("CurrentHealth", -1.0f), 75.0f) << health.dump();
    EXPECT_FLOAT_EQ(health.value("MaxHealth", -1.0f), 100.0f);
    const Json load = fields("InventoryManager");
    EXPECT_FLOAT_EQ(load.value("CurrentWeight", -1.0f), carried + 6) << load.dump();
    EXPECT_FLOAT_EQ(load.value("MaxWeight", -1.0f), inventory.Weight().MaxWeight());
}

TEST_F(HubFixture, TheDamageSenseRemembersTheAttackerUntilItsWaitPasses) {
    GameObject* wolf = engine.CreateObject("Wolf");
    HitData hit;
    hit.Attacker = wolf;
    hit.Damage = 1;
    // Raises the hit event alone, without any damage being applied, so the sense is tested through
    // its subscription.
    hub->Health()->OnHit.Raise(hit);
    EXPECT_TRUE(hub->IsUnderAttack());
    // Brackets the wait: the attacker is still remembered after 4 s and forgotten after 5.5 s in
    // total. A changed wait must stay between these two, or the checks must move with it.
    Seconds(4.0f);
    EXPECT_TRUE(hub->IsUnderAttack());
    Seconds(1.5f);
    EXPECT_FALSE(hub->IsUnderAttack());
}

} // namespace
} // namespace fp
