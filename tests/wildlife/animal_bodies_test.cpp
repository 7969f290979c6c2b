// Every species' body as the designers built it: the config it answers to, hit zones with their
// colliders, bones for arrows near every zone, a clip in its animator for every state it plays,
// and the corpse hook.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "wildlife/AIAnimator.h"
#include "wildlife/AIMovementController.h"
#include "wildlife/AnimalController.h"
#include "wildlife/AnimalRigHandler.h"
#include "wildlife/DeathHandler.h"
#include "wildlife/HittableCollider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fp::test {
namespace {

struct Body {
    const char* templateName;
    const char* species;
};

class AnimalBodies : public ::testing::TestWithParam<Body> {};

TEST_P(AnimalBodies, ABodyHasItsZonesBonesClipsAndCorpseHook) {
    Engine engine;
    engine.NewEmptyScene("Bodies");
    GameObject* animal = engine.Instantiate(GetParam().templateName, nullptr, Vector3(0), Quaternion(1, 0, 0, 0));
    ASSERT_NE(animal, nullptr);
    const AnimalController* controller = animal->GetComponent<AnimalController>();
    ASSERT_TRUE(controller && controller->Config);
    EXPECT_EQ(controller->Config->Name, GetParam().species);

    const AnimalRigHandler* rig = animal->GetComponent<AnimalRigHandler>();
    ASSERT_NE(rig, nullptr);
    const std::vector<HittableCollider*> zones = animal->GetComponentsInChildren<HittableCollider>(true);
    ASSERT_GE(zones.size(), 2u) << "a body and a head at least";
    for (const HittableCollider* zone : zones) {
        EXPECT_NE(zone->GetComponent<Collider>(), nullptr) << zone->GetGameObject().Path();
        const Vector3 at = zone->GetTransform().Position();
        const Transform* bone = rig->GetClosestPoint(at);
        ASSERT_NE(bone, nullptr);
        EXPECT_LT(glm::distance(bone->Position(), at), 0.6f) << zone->GetGameObject().Path() << " has no bone of its own";
    }

    Animator* animator = animal->GetComponent<Animator>();
    AIAnimator* driver = animal->GetComponent<AIAnimator>();
    ASSERT_TRUE(animator && driver);
    // A state whose clip is missing would leave the one before it playing.
    std::set<std::string> played;
    for (MovementState state : {MovementState::Idle, MovementState::Walk, MovementState::Run, MovementState::Attack}) {
        driver->OnStateChanged(state);
        played.insert(animator->CurrentStateName());
    }
    EXPECT_EQ(played.size(), 4u);
    driver->OnHitGround();
    EXPECT_EQ(animator->CurrentStateName(), "HitGround");
    EXPECT_TRUE(animator->HasState("Death"));

    EXPECT_NE(animal->GetComponent<AI::RigidBodyDeathHandler>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Species, AnimalBodies,
                         ::testing::Values(Body{"WolfModel", "Wolf"}, Body{"RabbitModel", "Rabbit"}, Body{"DeerModel", "Deer"}, Body{"BearModel", "Bear"}),
                         [](const auto& info) { return std::string(info.param.species); });

} // namespace
} // namespace fp::test
