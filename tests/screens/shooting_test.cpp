// Shooting on the real player and HUD: the aim button with a bow in hand, aiming through the
// panel, a shot that spends an arrow and leaves it to pick up in a trunk, one shot per press
// while the bow readies again, and the last arrow that ends aiming with its thought and offer;
// the rifle's impact where its bullet lands, and a deer killed with the rifle in hand thrown away;
// cans and bottles that fly off or vanish when a bullet or an arrow strikes them.
#include "screens/MessagesFixture.h"

#include "economy/AdsSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/LocalizationIDs.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "items/ResourceCountHandler.h"
#include "player/Arrow.h"
#include "player/ShootHandler.h"
#include "screens/GameUI.h"
#include "screens/ShootPanelUI.h"
#include "wildlife/DeathHandler.h"
#include "wildlife/HittableCollider.h"
#include "world/ShotInteraction.h"

namespace fp {
namespace {

// The cases put a weapon in the player's hands with Hold, and most then raise it with Aim, fire
// through the shoot panel and look at the counters, events and objects that the shot left. Control
// passes from the panel to ShootHandler, whose OnShoot event feeds the shared shots counter. The
// order matters: a weapon must be in hand before Aim, and time has to run after each step, since
// the bow and the panel need it to get ready. The constructor's trunk, 12 units ahead of the
// camera, is what a straight shot meets unless a case hides it or puts something nearer.
struct ShootingFixture : test::MessagesFixture {
    InventoryManager* inventory = nullptr;
    ShootPanelUI* panel = nullptr;
    ShootHandler* shooter = nullptr;
    GameObject* trunk = nullptr;
    int shots = 0;
    EventToken shotToken;

    ShootingFixture() {
        inventory = hub->Inventory();
        shooter = hub->Shoot();
        panel = engine.FindFirst<ShootPanelUI>(true);
        // A trunk straight ahead of the camera.
        trunk = engine.CreateObject("Trunk");
        trunk->GetTransform().SetPosition(CameraPosition() + Vector3(0, 0, 12));
        // The box is 4 high around eye level and 1.5 deep, so a level shot meets its near face
        // 0.75 before the centre, at 11.25 from the camera.
        trunk->AddComponent<BoxCollider>()->SetSize({1.5f, 4, 1.5f});
        shotToken = ShootHandler::OnShoot.Attach([this] { ++shots; });
        // Waits until the thought gate has run out, so that a thought shown at start-up cannot
        // hold back one that a case expects.
        Seconds(PlayerManager::ThoughtGateSeconds + 0.2f);
    }
    // OnShoot is static and outlives the fixture, while the handler holds this; left attached, it
    // would write to a destroyed counter at the next test's shot.
    ~ShootingFixture() override { ShootHandler::OnShoot.Detach(shotToken); }
    Vector3 CameraPosition() { return engine.FindByPath("Player/Head/Camera")->GetTransform().Position(); }
    Item* ItemNamed(const char* name) { return engine.GetContent().Find<Item>(name); }
    void HoldBow(int arrows) { Hold("Bow", "Arrow", arrows); }
    void Hold(const char* weaponName, const char* ammunition, int rounds) {
        // Ammunition goes in first, so the rounds are already counted when the weapon is taken in
        // hand.
        if (rounds > 0) inventory->Add(ItemNamed(ammunition), rounds);
        Item* weapon = ItemNamed(weaponName);
        ASSERT_TRUE(weapon && inventory->Add(weapon, 1, 100));
        for (const SlotPtr& cell : inventory->Items())
            if (cell->HasItem() && cell->GetItem() == weapon) inventory->TakeActiveItem(cell);
        Seconds(0.6f);
    }
    int Arrows() { return inventory->ResourceCounter().Arrows(); }
    void Aim() {
        panel->OnStartAim();
        Seconds(0.4f);
    }
};

TEST_F(ShootingFixture, AnArrowShotIntoATrunkLeavesAPickUpAndEachPressFiresOnce) {
    ASSERT_TRUE(panel && shooter && inventory);
    EXPECT_FALSE(panel->IsAimButtonShown()) << "nothing to aim with yet";
    HoldBow(3);
    ASSERT_TRUE(shooter->HasWeapon());
    EXPECT_TRUE(panel->IsAimButtonShown());
    Aim();
    EXPECT_TRUE(shooter->IsAiming() && panel->IsAiming());
    EXPECT_FALSE(panel->IsAimButtonShown());
    EXPECT_FALSE(hub->GameUI()->InventoryButtonsShown()) << "aiming takes the inventory and shop buttons";

    panel->OnShootButtonClick();
    Seconds(0.1f);
    panel->OnShootButtonClick(); // inside the 1.5 s the bow readies again: nothing
    Seconds(1.0f);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Arrows(), 2);
    Arrow* arrow = nullptr;
    for (Arrow* a : engine.FindAll<Arrow>(true)) arrow = a;
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->StuckIn(), trunk);
    GameObject* pickup = arrow->Collectable();
    ASSERT_TRUE(pickup && pickup->ActiveInHierarchy());
    EXPECT_NEAR(pickup->GetTransform().Position().z, trunk->GetTransform().Position().z, 1.5f);

    // With the 0.1 s and 1.0 s above, 2.6 s will have passed since the first shot, more than the
    // 1.5 s the bow needs.
    Seconds(1.5f);
    EXPECT_TRUE(panel->IsShootReady());
    panel->OnShootButtonClick();
    Seconds(1.0f);
    EXPECT_EQ(shots, 2);

    panel->OnCancelAim();
    Seconds(0.4f);
    EXPECT_FALSE(shooter->IsAiming());
    EXPECT_TRUE(panel->IsAimButtonShown());
    EXPECT_TRUE(hub->GameUI()->InventoryButtonsShown());
}

// The drawn bow holds its arrow tilted well above the view; a shot with nothing in the crosshair
// must still leave along the view, not along that tilt.
TEST_F(ShootingFixture, AnArrowShotIntoNothingLeavesThroughTheCrosshair) {
    // With the trunk hidden, nothing lies in the crosshair to aim the arrow at.
    trunk->SetActive(false);
    HoldBow(2);
    Aim();
    const Transform& camera = engine.FindByPath("Player/Head/Camera")->GetTransform();
    Vector3 view(0), flight(0);
    EventConnections wiring;
    // Both directions are taken inside the event, at the moment of release, because the arrow's
    // direction may change during the half second that follows. Inactive arrows are passed over,
    // as their direction says nothing about this shot.
    wiring.Add(ShootHandler::OnShoot, [&] {
        view = camera.Forward();
        for (Arrow* a : engine.FindAll<Arrow>(true))
            if (a->GetGameObject().ActiveInHierarchy()) flight = a->GetTransform().Forward();
    });
    panel->OnShootButtonClick();
    Seconds(0.5f);
    ASSERT_EQ(shots, 1);
    // A forward vector has length 1, so a length near 0 means that no active arrow was found in
    // the handler and flight kept its starting zero.
    ASSERT_GT(glm::length(flight), 0.5f);
    const float degreesOff = math::Rad2Deg * std::acos(std::clamp(glm::dot(view, flight), -1.0f, 1.0f));
    EXPECT_LT(degreesOff, 1.5f);
}

TEST_F(ShootingFixture, ARifleShotPlaysItsImpactWhereTheBulletMeetsTheTrunk) {
    GameObject* impact = engine.FindByPath("Player/Rifle Impact");
    ASSERT_NE(impact, nullptr);
    auto* puff = impact->GetComponent<ParticleSystem>();
    ASSERT_NE(puff, nullptr);
    std::vector<Vector3> struck;
    bool playing = false;
    EventConnections wiring;
    wiring.Add(ShootHandler::OnRifleBulletHit, [&](Vector3 at) {
        struck.push_back(at);
        // Read in the handler, since a short puff may be over by the time the one-second wait
        // ends.
        playing = puff->IsPlaying();
    });
    Hold("Rifle", "Bullet", 2);
    Aim();
    panel->OnShootButtonClick();
    Seconds(1.0f);
    ASSERT_EQ(struck.size(), 1u);
    EXPECT_TRUE(playing);
    EXPECT_NEAR(struck[0].z, trunk->GetTransform().Position().z - 0.75f, 0.05f) << "on the trunk's face";
    EXPECT_NEAR(glm::distance(impact->GetTransform().Position(), struck[0]), 0, 1e-4f);
    EXPECT_EQ(impact->GetTransform().Parent(), nullptr) << "it stays where the bullet struck as the player moves on";
}

TEST_F(ShootingFixture, ADeerKilledWhileTheRifleIsInHandIsThrownAwayFromThePlayer) {
    Hold("Rifle", "Bullet", 2);
    const Vector3 eye = CameraPosition();
    // The deer stands 5 units ahead and is turned 90 degrees, so a throw along its own facing
    // would show up in x instead of z.
    GameObject* deer = engine.Instantiate("DeerModel", nullptr, {eye.x, 0, eye.z + 5}, math::Euler({0, 90, 0}));
    ASSERT_NE(deer, nullptr);
    for (IEventable* e : deer->GetComponentsInChildren<IEventable>(true)) e->SetEvents();
    auto* hook = deer->GetComponent<AI::RigidBodyDeathHandler>();
    Seconds(0.1f);
    // What the rifle's bullet does to the head it meets.
    auto* head = deer->GetTransform().Find("Model/Pose/Head")->GetGameObject().GetComponent<HittableCollider>();
    auto* rifle = static_cast<Weapon*>(ItemNamed("Rifle"));
    // The head is struck directly, without a flying bullet, so the result does not depend on the
    // aim; the rifle stays the active weapon all the while.
    head->OnInteraction(rifle, eye, &head->GetTransform(), nullptr, &hub->GetGameObject());
    Seconds(0.1f);
    ASSERT_NE(hook->Body(), nullptr) << "a bullet in the head kills a deer";
    const Vector3 v = hook->Body()->Velocity();
    EXPECT_GT(v.z, 3.0f) << "away from the player, with the rifle's force";
    EXPECT_NEAR(v.x, 0, 1.0f);
}

TEST_F(ShootingFixture, TheLastArrowEndsAimingWithAThoughtAndTheOfferWhenAdvertsMayShow) {
    AdsSystem* ads = engine.Instantiate("AdsSystem")->GetComponent<AdsSystem>();
    ads->Data = AdsData{};
    ads->Data->IsAdsDisabledOnTutorial = false;
    HoldBow(1);
    Aim();
    panel->OnShootButtonClick();
    Seconds(1.2f);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_FALSE(shooter->IsAiming());
    EXPECT_TRUE(panel->IsAimButtonShown());
    EXPECT_EQ(hub->LastThought(), Localize(LocalizationIDs::Thought_NoArrowAmmo));
    EXPECT_TRUE(panel->IsOfferShown());
    EXPECT_EQ(panel->OfferText(), "+" + std::to_string(ads->Settings().ArrowsForRV));
    // The offer has been up for part of its time already, so ShowTime plus 1.2 s covers the rest
    // and leaves time for its closing.
    Seconds(ShootPanelUI::ShowTime + 1.2f);
    EXPECT_FALSE(panel->IsOfferShown());

    // Aiming again without arrows only says so.
    hub->Thought(""); // lets the bubble's gate pass the next thought alone
    Seconds(4);
    panel->OnStartAim();
    EXPECT_FALSE(panel->IsAiming());
    EXPECT_EQ(hub->LastThought(), Localize(LocalizationIDs::Thought_NoArrowAmmo));
}

TEST_F(ShootingFixture, TheTutorialCanHoldThePlayerInAimAndPuttingTheBowAwayEndsIt) {
    HoldBow(5);
    panel->OnStartTutorial();
    panel->OnStartAim();
    EXPECT_FALSE(panel->IsAiming()) << "the tutorial forbids aiming before its step";
    TutorialStateSetting step;
    step.CanExitAim = false;
    // Panel and shooter each get the step, as each has its own tutorial handler; telling one alone
    // would leave the other on its former rules.
    panel->OnUpdateTutorialState(step);
    shooter->OnUpdateTutorialState(step);
    Aim();
    ASSERT_TRUE(shooter->IsAiming());
    // Two ways out are tried, the cancel button and taking another tool, and the step must refuse
    // both.
    panel->OnCancelAim();
    InventoryManager::OnGettingTool.Raise(Tool::ToolTypes::Axe);
    Seconds(0.2f);
    EXPECT_TRUE(shooter->IsAiming()) << "the step keeps the player aiming";
    panel->OnFinishTutorial();
    shooter->OnFinishTutorial();
    // Only after the tutorial is finished may an emptied active slot end the aiming, so this event
    // has to follow the two calls above.
    InventoryManager::OnClearActiveSlot.Raise();
    Seconds(0.2f);
    EXPECT_FALSE(shooter->IsAiming());
    EXPECT_FALSE(panel->IsAimButtonShown());
}

TEST_F(ShootingFixture, ACanStruckByABulletOrAnArrowFliesOffAndABottleVanishes) {
    struct Case { const char* weapon; const char* ammunition; ShotReactionTypes kind; };
    for (const Case c : {Case{"Rifle", "Bullet", ShotReactionTypes::Physic}, Case{"Bow", "Arrow", ShotReactionTypes::Physic},
                         Case{"Rifle", "Bullet", ShotReactionTypes::Destroy}, Case{"Bow", "Arrow", ShotReactionTypes::Destroy}}) {
        SCOPED_TRACE(testing::Message() << c.weapon << " " << EnumToString(c.kind));
        const Vector3 at = CameraPosition() + Vector3(0, 0, 8);
        // Kinematic and without gravity, the prop hangs at eye height, 8 units ahead and so in
        // front of the trunk at 12; the movement measured later must come from the hit.
        GameObject* prop = engine.InstantiateJson(
            {{"name", "Can"},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "BoxCollider"}, {"fields", {{"size", {0.3, 0.4, 0.3}}}}},
               {{"type", "Rigidbody"}, {"fields", {{"mass", 0.3}, {"isKinematic", true}, {"useGravity", false}}}},
               {{"type", "ShotInteraction"}, {"fields", {{"_type", EnumToString(c.kind)}, {"_physicalForceOnHit", 3}}}}}}},
            "test");
        int hits = 0;
        auto token = prop->GetComponent<ShotInteraction>()->OnHit.Attach([&](const HitData&) { ++hits; });
        Hold(c.weapon, c.ammunition, 1);
        Aim();
        panel->OnShootButtonClick();
        Seconds(0.6f);
        EXPECT_EQ(hits, 1);
        if (c.kind == ShotReactionTypes::Destroy) {
            EXPECT_FALSE(prop->ActiveSelf());
        } else {
            EXPECT_GT(prop->GetTransform().Position().z, at.z + 0.3f) << "away from the shooter";
            EXPECT_GT(prop->GetTransform().Position().y, at.y + 0.3f) << "and up";
        }
        // The handler writes to the local hits, so it is detached while the prop still exists and
        // before the counter goes out of scope.
        prop->GetComponent<ShotInteraction>()->OnHit.Detach(token);
        panel->OnCancelAim();
        Object::Destroy(prop);
        Seconds(2.0f); // the weapon readies again
    }
}

} // namespace
} // namespace fp
