// An animal's body parts as the player's look and break handler see them: the species'
// breakable settings, alive while the animal lives, no damage from the break handler's own call,
// the first-hunt event, and the rig point an arrow sticks to.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/TimeSystem.h"
#include "items/ItemKinds.h"
#include "player/Arrow.h"
#include "player/Health.h"
#include "support/DesignEvents.h"
#include "support/TempFolder.h"
#include "wildlife/AnimalRigHandler.h"
#include "wildlife/ComplexHittableCollider.h"
#include "wildlife/HittableCollider.h"
#include "world/BreakableObjectSettings.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Builds animals from JSON in an empty scene, strikes them through a body part, the root holder or
// a pooled arrow, and reads back health, sent events and positions. The wolf carries its settings
// and health on the root, while the part under test is a child that has to reach both through that
// root. Event tests change one condition at a time between strikes. Arrow tests step the engine
// frame by frame, because flight and sliding take simulated time.
struct Claw : IWeapon {
    float GetDamage() const override { return 10; }
    float GetClothDamage() const override { return 0; }
    WeaponTypes GetWeaponType() const override { return WeaponTypes::Knife; }
};


// Members are destroyed in reverse order, so the engine and its objects go first, while the
// services and the folder they were given still exist.
struct HitZoneFixture : ::testing::Test {
    TempFolder folder{"fp-hit-zone"};
    ScopedServices services{folder};
    Engine engine;
    BreakableObjectSettings* settings = nullptr;
    ComplexHittableCollider* holder = nullptr;
    HittableCollider* head = nullptr;

    HitZoneFixture() {
        engine.NewEmptyScene("Hit Zone Test");
        // The asset goes into the content before the wolf is built, since the JSON names it as
        // WolfBody. The content takes ownership, and the fixture keeps a plain pointer to compare
        // against.
        auto asset = std::make_unique<BreakableObjectSettings>();
        asset->SetName("WolfBody");
        settings = static_cast<BreakableObjectSettings*>(&engine.GetContent().AddAsset(std::move(asset)));
        // Only the root names the settings. The Head child has just a damage modifier, so any
        // settings it reports must come from the holder above it.
        Json j = {{"name", "Wolf"},
                  {"components", Json::array({{{"type", "ComplexHittableCollider"}, {"fields", {{"_breakableObjectSettings", "WolfBody"}}}}})},
                  {"children", Json::array({{{"name", "Head"}, {"components", Json::array({{{"type", "HittableCollider"}, {"fields", {{"_damageModifier", 2}}}}})}}})}};
        GameObject* wolf = engine.InstantiateJson(j, "test");
        holder = wolf->GetComponent<ComplexHittableCollider>();
        head = wolf->GetComponentInChildren<HittableCollider>();
    }
    // The analytics object is set globally and writes into a vector local to the test body, which
    // has ended by now. Resetting here keeps it from reaching the next test.
    ~HitZoneFixture() override { OutsideServices::Reset(); }
};

TEST_F(HitZoneFixture, AZoneIsABreakableWithTheAnimalsSettingsThatTheBreakHandlerCannotHurt) {
    IBreakableObject& zone = *head;
    EXPECT_EQ(zone.GetSettings(), settings);
    EXPECT_EQ(static_cast<IBreakableObject&>(*holder).GetSettings(), settings);
    EXPECT_EQ(zone.GetSceneObject(), &head->GetGameObject());
    EXPECT_EQ(zone.GetBreakPoint(), &head->GetTransform());
    // 500 is five times the full health of 100. Had the call passed any damage on, the next two
    // checks would fail.
    zone.GetHit(Vector3(0), 500);
    EXPECT_FLOAT_EQ(holder->GetAbsoluteHealth(), 100);
    EXPECT_TRUE(zone.IsAlive());
    Claw claw;
    holder->OnInteraction(&claw, Vector3(0), &holder->GetTransform(), nullptr, nullptr);
    EXPECT_TRUE(zone.IsAlive()); // the holder's hit is the animal's, not this zone's
    // 1000 is more than the whole health, so whatever the claw took before, the animal is now
    // dead. The zone is never touched here, which shows that it asks the holder whether it lives.
    holder->Health().DecreaseHealth(1000);
    EXPECT_FALSE(zone.IsAlive());
    EXPECT_FALSE(holder->IsAlive());
}

// The event needs a running game controller, a played base tutorial and no tutorial in progress.
// The first three hits each miss at least one of these, and the last two meet them all.
TEST_F(HitZoneFixture, TheFirstHitOnAnAnimalAfterTheTutorialIsReportedOncePerInstallation) {
    std::vector<std::string> sent;
    OutsideServices::SetAnalytics(std::make_unique<DesignEvents>(sent));
    TimeSystem* clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
    clock->SetTimeData(static_cast<float>(clock->startTime + 9 * 60)); // nine hours in
    Claw claw;
    // The strike goes in through the head, not the holder, so it is the zone's own interaction
    // that leads to the report.
    const auto strike = [&] { head->OnInteraction(&claw, Vector3(0), &head->GetTransform(), nullptr, nullptr); };
    strike(); // no game scene runs
    GameController* controller = engine.CreateObject("Game")->AddComponent<GameController>();
    strike(); // the base tutorial was never played
    Preferences& prefs = Services::Prefs();
    // With this key set and a controller present, the tutorial flag is the one condition still
    // holding the event back.
    prefs.SetInt(Initializer::AnalyticFTUETutorial, 1);
    controller->IsTutorial = true;
    head->GetHit(Vector3(0), 1); // inside a tutorial
    EXPECT_TRUE(sent.empty());
    // A held-back hit must not leave the key behind, or the first hit that qualifies would count
    // as already reported.
    EXPECT_FALSE(prefs.HasKey(Initializer::AnalyticFTUEFirstKill));
    controller->IsTutorial = false;
    head->GetHit(Vector3(0), 1); // the break handler's call counts as a hit too
    strike();
    // Two qualifying hits leave exactly one entry: the first sends the event and stores the key,
    // and the second finds the key and stays silent.
    EXPECT_EQ(sent, std::vector<std::string>{"First_Kill_2"});
    EXPECT_TRUE(prefs.HasKey(Initializer::AnalyticFTUEFirstKill));
}

// The wolf stands at the origin, so the children's local positions are also their world positions,
// and the distances can be read straight from the JSON.
TEST(AnimalRig, TheNearestPointWinsAndTheEarlierOneOnATie) {
    Engine engine;
    engine.NewEmptyScene("Rig Test");
    Json j = {{"name", "Wolf"},
              {"components", Json::array({{{"type", "AnimalRigHandler"}, {"fields", {{"_rigPoints", {"Spine", "Neck", "Tail"}}}}}})},
              {"children", Json::array({{{"name", "Spine"}, {"position", {1, 0, 0}}}, {{"name", "Neck"}, {"position", {-1, 0, 0}}}, {{"name", "Tail"}, {"position", {0, 0, -3}}}})}};
    auto* rig = engine.InstantiateJson(j, "test")->GetComponent<AnimalRigHandler>();
    // Spine and Neck are both 1 away and Tail is 3 away. Spine wins because it comes first in the
    // rig point list.
    EXPECT_EQ(rig->GetClosestPoint({0, 0, 0})->GetGameObject().Name(), "Spine");
    EXPECT_EQ(rig->GetClosestPoint({-0.9f, 0, 0})->GetGameObject().Name(), "Neck");
    // Tail is 1 away, while the other two are at the square root of 5, about 2.24.
    EXPECT_EQ(rig->GetClosestPoint({0, 0, -2})->GetGameObject().Name(), "Tail");
}

// An arrow shot into a deer's flank along +z stops with its centre at about (0, 1, 9.22); the
// bone stands `boneOffset` to its side.
struct ArrowInAnimal : ::testing::TestWithParam<float> {
    Engine engine;
    // The test destroys the deer itself, so it is held by a handle and not by a plain pointer.
    Handle<GameObject> deer;
    Transform* bone = nullptr;

    ArrowInAnimal() {
        engine.NewEmptyScene("Arrow Rig Test");
        const float boneOffset = GetParam();
        // Body's box is centred at z 10 with its near face at 9.5. Spine stands at z 9.22 and
        // height 1, level with the stopped arrow, so their distance is just boneOffset. Hips, at z
        // 13, is nearly 4 away and cannot be the nearest.
        Json j = {{"name", "Deer"},
                  {"position", {0, 0, 10}},
                  {"components", Json::array({{{"type", "ComplexHittableCollider"}},
                                              {{"type", "AnimalRigHandler"}, {"fields", {{"_rigPoints", {"Pose/Hips", "Pose/Spine"}}}}}})},
                  {"children", Json::array({{{"name", "Pose"},
                                             {"children", Json::array({{{"name", "Body"},
                                                                        {"position", {0, 1, 0}},
                                                                        {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}},
                                                                                                    {{"type", "HittableCollider"}}})}},
                                                                       {{"name", "Hips"}, {"position", {0, 1, 3}}},
                                                                       {{"name", "Spine"}, {"position", {boneOffset, 1, -0.78f}}}})}}})}};
        deer = Handle<GameObject>(engine.InstantiateJson(j, "test"));
        bone = deer->GetTransform().Find("Pose/Spine");
    }
    // Returns null when the pool gives no object or one without an Arrow, so the caller has to
    // check before stepping. The flight starts at the origin's z and aims at the deer's centre, 10
    // ahead.
    Arrow* Shoot() {
        GameObject* g = ObjectPool::Get().Spawn("Arrow", nullptr, {0, 1, 0}, Quaternion(1, 0, 0, 0));
        Arrow* arrow = g ? g->GetComponent<Arrow>() : nullptr;
        if (arrow) arrow->StartFlying({0, 1, 10}, nullptr, nullptr);
        return arrow;
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 0.3 s gives 18 steps.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Step(1.0f / 60);
    }
    float FromBone(const Arrow& arrow) const { return glm::distance(arrow.GetTransform().Position(), bone->Position()); }
};

TEST_P(ArrowInAnimal, TheArrowRidesItsNearestBoneCloseInAndGoesBackWhenTheAnimalGoes) {
    const float boneOffset = GetParam();
    Arrow* arrow = Shoot();
    ASSERT_NE(arrow, nullptr);
    Seconds(0.3f);
    ASSERT_TRUE(arrow->IsStuck());
    EXPECT_EQ(arrow->StuckIn(), &bone->GetGameObject());
    Seconds(0.35f); // the slide has run its 0.3 s
    // Only an arrow farther than the square root of 0.05 (about 0.22) slides in to 0.05.
    const float expected = boneOffset * boneOffset > HittableCollider::ArrowBoneReachSquared ? HittableCollider::ArrowBoneDepth : boneOffset;
    EXPECT_NEAR(FromBone(*arrow), expected, 0.02f);

    // The body falls on its side: the arrow keeps its place at the bone.
    Transform& pose = *deer->GetTransform().Find("Pose");
    // The place is kept in the bone's own space. An arrow left behind in the world would get
    // different local coordinates once the pose turns by 90 degrees.
    const Vector3 local = bone->InverseTransformPoint(arrow->GetTransform().Position());
    pose.SetLocalRotation(math::Euler({0, 0, 90}));
    Seconds(0.1f);
    EXPECT_NEAR(glm::distance(bone->InverseTransformPoint(arrow->GetTransform().Position()), local), 0, 1e-4f);
    EXPECT_NEAR(FromBone(*arrow), expected, 0.02f);

    // The arrow is stuck in the deer at this moment. It has to come loose and return to the pool,
    // not be destroyed along with the body.
    Object::Destroy(deer.Get());
    Seconds(0.1f);
    EXPECT_FALSE(arrow->GetGameObject().ActiveSelf());
    EXPECT_EQ(ObjectPool::Get().AvailableCount("Arrow"), 1);
}

// One value on each side of the limit: 0.3 squared is 0.09, above 0.05, so the arrow slides in;
// 0.2 squared is 0.04, so it stays at 0.2.
INSTANTIATE_TEST_SUITE_P(BoneOffsets, ArrowInAnimal, ::testing::Values(0.3f, 0.2f));

} // namespace
} // namespace fp::test
