// What an animal's body plays: one clip per movement state at its speed, the death clip after
// which movement is ignored, an unknown clip reported, the corpse's hit-ground clip, and the pose
// a primitive body takes for each.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "player/Health.h"
#include "wildlife/AIAnimator.h"
#include "wildlife/AIMovementController.h"
#include "wildlife/AnimalController.h"
#include "wildlife/ComplexHittableCollider.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Instantiates a wolf from JSON, feeds movement states straight to its AIAnimator and reads the
// result back from the Animator. The fixture hooks up the controller's events and then the
// driver's, so that draining the shared health reaches the driver as a death. The second test
// looks at the transforms of the pose instead, since a primitive body shows its state by moving
// its parts.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    AnimalConfig config;
    AnimalController* animal = nullptr;
    AIMovementController* legs = nullptr;
    AIAnimator* driver = nullptr;
    Animator* animator = nullptr;

    AnimatorFixture() {
        engine.NewEmptyScene("Animator Test");
        Json states = Json::array();
        // Attack is mapped to Bite on purpose: the Animal machine has no such state, which the
        // missing-clip check depends on.
        for (auto [state, clip, speed] : {std::tuple{"Idle", "Idle", 1.0}, {"Walk", "Walk", 1.5}, {"Run", "Run", 2.0}, {"Attack", "Bite", 1.0}})
            states.push_back({{"State", state}, {"Data", {{"Name", clip}, {"Speed", speed}}}});
        Json j = {{"name", "Wolf"},
                  {"components", Json::array({{{"type", "ComplexHittableCollider"}},
                                              {{"type", "Animator"}, {"fields", {{"_controller", "Animal"}}}},
                                              {{"type", "AnimalController"}},
                                              {{"type", "AIMovementController"}},
                                              {{"type", "AIAnimator"}, {"fields", {{"stateAnimationList", states}}}},
                                              {{"type", "AnimalPoseView"}, {"fields", {{"_pose", "Pose"}}}}})},
                  {"children", Json::array({{{"name", "Pose"}, {"children", Json::array({{{"name", "Leg 1"}}, {{"name", "Leg 2"}}})}}})}};
        GameObject* g = engine.InstantiateJson(j, "test");
        animal = g->GetComponent<AnimalController>();
        animal->Config = &config;
        legs = g->GetComponent<AIMovementController>();
        driver = g->GetComponent<AIAnimator>();
        animator = g->GetComponent<Animator>();
        animal->SetEvents();
        driver->SetEvents();
    }
};

TEST_F(AnimatorFixture, EachMovementStatePlaysItsClipAtItsSpeedAndDeathEndsThat) {
    struct Case {
        MovementState state;
        const char* clip;
        float speed;
    };
    // Idle comes last so that the failed Attack below has a known clip to leave in place.
    for (const Case c : {Case{MovementState::Walk, "Walk", 1.5f}, Case{MovementState::Run, "Run", 2}, Case{MovementState::Idle, "Idle", 1}}) {
        driver->OnStateChanged(c.state);
        EXPECT_EQ(animator->CurrentStateName(), c.clip);
        EXPECT_FLOAT_EQ(animator->Speed(), c.speed);
    }
    LogCapture log;
    driver->OnStateChanged(MovementState::Attack); // the list names a clip the machine lacks
    // The message names the object and the missing clip, not the movement state that asked for it.
    EXPECT_TRUE(log.Contains("Аниматор Wolf не содержит состояние Bite!", LogLevel::Error));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // Far more than the full health, so a single call kills and the death clip starts without an
    // engine step.
    animal->GetComponent<ComplexHittableCollider>()->Health().DecreaseHealth(1000);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    driver->OnStateChanged(MovementState::Run);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    // The block on movement after death does not cover this call: the corpse still moves on from
    // Death to HitGround.
    driver->OnHitGround();
    EXPECT_EQ(animator->CurrentStateName(), "HitGround");
}

TEST_F(AnimatorFixture, APrimitiveBodySwingsItsLegsWhileRunningAndLiesOnItsSideWhenDead) {
    Transform* leg = engine.FindByPath("Wolf/Pose")->GetTransform().Find("Leg 1");
    ASSERT_NE(leg, nullptr);
    driver->OnStateChanged(MovementState::Run);
    // Seven frames are about 0.117 s, which puts the leg near its widest swing; half a stride
    // would find it upright again.
    engine.RunFrames(7, 1.0f / 60); // a quarter of a stride
    // The sign depends on which way this leg swings first, so only the size of the angle is
    // checked.
    EXPECT_GT(std::abs(leg->LocalEulerAngles().x), 20);
    animal->GetComponent<ComplexHittableCollider>()->Health().DecreaseHealth(1000);
    // Two thirds of a second is enough for the body to finish tipping over to within a degree of
    // 90.
    engine.RunFrames(40, 1.0f / 60);
    EXPECT_NEAR(engine.FindByPath("Wolf/Pose")->GetTransform().LocalEulerAngles().z, 90, 1);
}

} // namespace
} // namespace fp::test
