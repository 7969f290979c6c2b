// The movement controller walking the "TestCourse" scene and a flat floor at 60 and 20 frames a
// second, with the shipped movement settings.
#include "MovementFixture.h"

#include "items/InventoryManager.h"
#include "player/HealthController.h"
#include "player/InteractionView.h"
#include "player/MouseLook.h"
#include "progression/LessonWindow.h"
#include "screens/PauseUI.h"

#include <vector>

namespace fp::test {
namespace {

// Spawns a player on a flat floor or at a named start of the course, holds the stick in one
// direction, runs simulated time and reads position, feet height and velocity back from the
// physics body. Each test first builds its floor or loads the course, then spawns, and only then
// touches the controller. The whole set runs once per frame rate, so results must not depend on
// the step length beyond the stated tolerances. Scene events are static and shared, so handlers
// attached here are detached again.
class MovementCourse : public MovementFixture {
protected:
    // The look model turns the body's transform every frame, and a moved transform wakes the
    // body until the next physics step puts it back to sleep; what shows the sleep is a body
    // that stays exactly where it is with no velocity at all.
    void ExpectAsleep() {
        const Vector3 before = Pos();
        Run(0.5f);
        EXPECT_EQ(Body().Velocity(), Vector3(0.0f));
        EXPECT_EQ(Pos(), before);
    }
};

TEST_P(MovementCourse, WalksStrafesAndBacksUpAtTheTargetSpeedOfEachDirection) {
    FlatFloor();
    struct Case { Vector2 axis; float speed; Vector3 direction; };
    for (const Case& c : {Case{{0, 1}, settings->DefaultSpeed, {0, 0, 1}}, Case{{1, 0}, settings->StrafeSpeed, {1, 0, 0}},
                          Case{{0, -1}, settings->BackSpeed, {0, 0, -1}}}) {
        // Each direction starts from a fresh spawn, so speed left over from the case before cannot
        // help it.
        Spawn({0, 0.62f, 0});
        controller->RunAxis = c.axis;
        Run(1.5f);
        EXPECT_NEAR(HorizontalSpeed(), c.speed, 0.5f) << c.axis.x << "," << c.axis.y;
        // Speed alone would not notice a walk in the wrong direction. Nine tenths of it along the
        // expected axis allows about 26 degrees of error.
        EXPECT_GT(glm::dot(Body().Velocity(), c.direction), 0.9f * HorizontalSpeed());
        EXPECT_TRUE(controller->IsGrounded());
        EXPECT_TRUE(controller->Walking());
        EXPECT_NEAR(Feet(), 0.0f, 0.06f);
    }
    // The move is not normalised, so a diagonal push gets going faster than a straight one.
    float covered[2];
    for (int diagonal = 0; diagonal < 2; ++diagonal) {
        Spawn({0, 0.62f, 0});
        controller->RunAxis = diagonal ? Vector2(1, 1) : Vector2(0, 1);
        // Measured after 0.4 s, while the body is still gaining speed. A push of (1, 1) is about
        // 1.41 long, which leaves room for the factor of 1.2 asked for below.
        Run(0.4f);
        // Height is left out so that settling onto the floor does not count as distance.
        covered[diagonal] = glm::length(Vector3(Pos().x, 0, Pos().z));
    }
    EXPECT_GT(covered[1], covered[0] * 1.2f);
}

TEST_P(MovementCourse, StopsAtTheWallAndSleepsWhenIdle) {
    LoadCourse();
    SpawnAt("Start Flat");
    controller->RunAxis = {0, 1};
    Run(6);
    // The wall's near face is at z = 15 and the capsule's radius keeps the centre 0.4 m off it.
    EXPECT_LT(Pos().z, 15.0f - 0.4f + 0.05f);
    // The lower bound shows that the body really reached the wall instead of stopping somewhere on
    // the way.
    EXPECT_GT(Pos().z, 14.0f);
    controller->RunAxis = {0, 0};
    // A second to lose its speed, because the sleep check accepts no movement at all.
    Run(1);
    EXPECT_FALSE(controller->Walking());
    ExpectAsleep();
}

TEST_P(MovementCourse, ClimbsTheLowStep) {
    LoadCourse();
    SpawnAt("Start Step");
    controller->RunAxis = {0, 1};
    Run(4);
    // Getting this far shows that the step did not block the body, and the feet height then shows
    // that it went up and not around.
    EXPECT_GT(Pos().z, 6.0f);
    EXPECT_NEAR(Feet(), 0.3f, 0.08f) << "standing on the step";
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_P(MovementCourse, SticksToTheGentleRampAndSlidesOffTheSteepOne) {
    LoadCourse();
    SpawnAt("Start Ramp 30");
    controller->RunAxis = {0, 1};
    Run(6);
    EXPECT_GT(Feet(), 2.0f) << "up the 30 degree ramp";
    EXPECT_TRUE(controller->IsGrounded());

    SpawnAt("Start Ramp 50");
    controller->RunAxis = {0, 1};
    Run(3);
    // The stick stays forward through both runs. Comparing the two heights catches a body that
    // slowly creeps up the steep ramp, even while it is still below one metre.
    const float early = Feet();
    Run(5);
    EXPECT_LT(Feet(), 1.0f) << "cannot stay up the 50 degree ramp";
    EXPECT_LE(Feet(), early + 0.05f);
}

TEST_P(MovementCourse, HardLandingsHurtByTheLandingSpeedAndSoftOnesDoNot) {
    LoadCourse();
    struct Case { const char* start; bool hurts; };
    for (const Case& c : {Case{"Start Drop 2m", false}, Case{"Start Drop 6m", true}}) {
        SpawnAt(c.start);
        auto* health = player->AddComponent<HealthController>();
        health->Init();
        float landingSpeed = 0;
        bool wasFalling = false;
        controller->RunAxis = {0, 1};
        // Five simulated seconds: 300 steps at 60 frames a second, 100 at 20.
        for (int i = 0; i < 5 * GetParam(); ++i) {
            // Velocity is taken before the step because landing removes it. The step in which
            // falling turns from true to false is the landing, and the value read just before it
            // is the landing speed.
            const float vy = Body().Velocity().y;
            engine.Step(1.0f / GetParam());
            if (wasFalling && !controller->IsFalling()) landingSpeed = std::abs(vy);
            wasFalling = controller->IsFalling();
        }
        // Makes sure the body walked off its ledge and came down beyond it. Otherwise the soft
        // case would pass without any fall.
        EXPECT_GT(Pos().z, 10.0f) << c.start;
        EXPECT_NEAR(Feet(), 0.0f, 0.06f) << c.start;
        EXPECT_TRUE(controller->IsGrounded()) << c.start;
        EXPECT_EQ(landingSpeed > settings->MinForceToFalling, c.hurts) << c.start << " landing at " << landingSpeed;
        if (c.hurts) {
            // The speed is read once more inside the landing step, so allow a step of gravity.
            const float expected = settings->FallingDamagePerForce * landingSpeed;
            // At 20 frames a second, one step of ordinary gravity adds about 0.49 m/s, which fits
            // within the 0.6 allowed here.
            EXPECT_NEAR(100.0f - health->CurrentValue(), expected, settings->FallingDamagePerForce * 0.6f) << c.start;
        } else {
            EXPECT_FLOAT_EQ(health->CurrentValue(), 100.0f) << c.start;
        }
    }
}

TEST_P(MovementCourse, AutorunWalksStraightAheadWhateverTheStickSaysAndKeepsStepping) {
    FlatFloor();
    // The curve takes the head from 1 down to 0.9 at 0.35 s and back to 1 at 0.7 s, which is where
    // the bounds on the lowest head height come from.
    Spawn({0, 0.62f, 0}, {{"_headTransform", "Camera"}, {"_moveHeadFloatingCurve", Json::array({{0, 1}, {0.35, 0.9}, {0.7, 1}})}});
    const Transform& head = *player->GetTransform().Find("Camera");
    float lowestHead = 1.0f;
    std::vector<Vector3> steps;
    auto token = RigidbodyFirstPersonController::OnFootstep.Attach([&](Vector3 p) { steps.push_back(p); });
    Run(0.1f); // autorun starts off
    controller->IsAutorun = true;
    // Inside the dead zone the stick walks nowhere, but a sideways push still picks the strafe speed.
    controller->RunAxis = {0.05f, 0.0f};
    for (int i = 0; i < 4 * GetParam(); ++i) {
        engine.Step(1.0f / GetParam());
        lowestHead = std::min(lowestHead, head.LocalPosition().y);
    }
    // The handler writes to a local vector, so it has to leave the static event before the test
    // ends.
    RigidbodyFirstPersonController::OnFootstep.Detach(token);
    EXPECT_LT(lowestHead, 0.95f) << "the head bobs";
    EXPECT_GE(lowestHead, 0.9f - 1e-4f);
    EXPECT_NEAR(HorizontalSpeed(), settings->StrafeSpeed, 0.5f);
    // The sideways push picks the speed but must not bend the path, which stays straight along z.
    EXPECT_NEAR(Pos().x, 0.0f, 0.05f);
    EXPECT_GT(Pos().z, 10.0f);
    // Stops the test here if there are too few steps, since the loop below would pass without
    // comparing anything.
    ASSERT_GE(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i) {
        const Vector3 d = steps[i] - steps[i - 1];
        // Both sides are squared distances over the ground, so the constant is a squared length
        // too.
        EXPECT_GT(d.x * d.x + d.z * d.z, RigidbodyFirstPersonController::DistanceToFootstep);
    }
}

TEST_P(MovementCourse, CarriedWeightAndRunningScaleTheSpeedLimitUnsquared) {
    FlatFloor();
    struct Case { float load; bool run; float k; };
    // A load of 2 halves the factor, and the smaller of 0.5 and √0.5 is 0.5. Above one the root is
    // the smaller: a multiplier of 1.5 would give about 1.22 times the target.
    for (const Case& c : {Case{1.0f, false, 1.0f}, Case{2.0f, false, 0.5f}, Case{1.0f, true, settings->RunMultiplier}}) {
        Spawn({0, 0.62f, 0});
        controller->OnChangeWeight(c.load);
        if (c.run) controller->SetRunAcceleration();
        controller->RunAxis = {0, 1};
        Run(2);
        // Pushes of target × k against drag 5 settle near target × k, but the body is pushed only
        // while speed² < target² × k (not k²): a faster walk stops at target × √k.
        EXPECT_NEAR(HorizontalSpeed(), settings->DefaultSpeed * std::min(c.k, std::sqrt(c.k)), 0.5f) << c.load << " run " << c.run;
    }
}

TEST_P(MovementCourse, MovementOffSleepsTheBodyExceptInElevatorMode) {
    FlatFloor();
    Spawn({0, 0.62f, 0});
    controller->RunAxis = {0, 1};
    Run(1);
    // Autorun is switched on just before, so that the check below shows that disabling movement
    // clears it.
    controller->IsAutorun = true;
    controller->DisableMovement();
    EXPECT_FALSE(controller->IsAutorun);
    Run(0.2f);
    ExpectAsleep();
    EXPECT_FALSE(controller->Walking());
    const float z = Pos().z;
    // The stick is still held forward here, so an unchanged position means that it is being
    // ignored.
    Run(1);
    EXPECT_FLOAT_EQ(Pos().z, z);

    controller->OnEnterElevator();
    // The controller does not push while movement is off, so the speed is given by hand. A body
    // put to sleep would lose it and stay at z.
    Body().SetVelocity({0, 0, 1});
    Run(0.2f);
    EXPECT_FALSE(Body().IsSleeping()) << "the elevator's body keeps simulating";
    EXPECT_GT(Pos().z, z);
    controller->OnExitElevator();
    controller->EnableMovement();
    controller->RunAxis = {0, 1};
    Run(1);
    EXPECT_NEAR(HorizontalSpeed(), settings->DefaultSpeed, 0.5f);
}

TEST_P(MovementCourse, SceneEventsReachTheControllerOnlyBetweenSetAndClear) {
    FlatFloor();
    Spawn({0, 0.62f, 0});
    Run(0.1f);
    ASSERT_NE(controller->Look, nullptr);
    MouseLook& look = *controller->Look;
    // From here on the controller listens to the static scene events raised below.
    controller->SetEvents();
    InteractionView::OnInteractionButtonPressed.Raise(InteractionTypes::Take);
    EXPECT_TRUE(look.IsRotationInputEnabled()) << "only hitting, mining and fuelling hold the look";
    InteractionView::OnInteractionButtonPressed.Raise(InteractionTypes::Mine);
    EXPECT_FALSE(look.IsRotationInputEnabled());
    Run(0.1f);
    EXPECT_FALSE(look.IsRotationInputEnabled());
    // Together with the run before, this makes 0.2 s, past the 0.15 s hold.
    Run(0.1f);
    EXPECT_TRUE(look.IsRotationInputEnabled()) << "back after 0.15 s";
    controller->Pause();
    EXPECT_FALSE(look.IsRotationInputEnabled());
    controller->Resume();
    EXPECT_TRUE(look.IsRotationInputEnabled());
    InventoryManager::OnChangeWeight.Raise(2.0f);
    EXPECT_FLOAT_EQ(controller->WeightMoveSpeedKoefficient(), 0.5f);
    LessonWindow::OnShowLessondWindow.Raise();
    EXPECT_FALSE(controller->Movement());

    // The lesson window has just switched movement off. It is turned on again so that the final
    // check can tell whether the next lesson event got through.
    controller->EnableMovement();
    controller->ClearEvents();
    InteractionView::OnInteractionButtonPressed.Raise(InteractionTypes::Hit);
    // If this were still heard, a load of zero would raise the factor to 1.5.
    InventoryManager::OnChangeWeight.Raise(0.0f);
    LessonWindow::OnShowLessondWindow.Raise();
    PauseUI::OnStuckedTeleport.Raise();
    EXPECT_TRUE(look.IsRotationInputEnabled());
    EXPECT_FLOAT_EQ(controller->WeightMoveSpeedKoefficient(), 0.5f);
    EXPECT_TRUE(controller->Movement());
}

TEST_P(MovementCourse, AimingHangsTheBodyUnderTheShooterPointAndARetargetRightAfterClearingIsIgnored) {
    FlatFloor();
    Spawn({0, 0.62f, 0}, {{"_shooterPoint", "Shooter"}}, Json::array({{{"name", "Shooter"}}}));
    // The reference is taken now because aiming lifts the shooter point out of the player, after
    // which this lookup could no longer find it.
    Transform& shooter = *player->GetTransform().Find("Shooter");
    GameObject* target = engine.CreateObject("Target");
    target->GetTransform().SetPosition({5, 0.62f, 5});
    Run(0.1f);
    MouseLook& look = *controller->Look;

    controller->SetShotTarget(&target->GetTransform());
    // Aiming swaps the hierarchy: the shooter point becomes a root and the player its child, so
    // turning the point swings the whole body around it. Clearing must restore both links and put
    // the point back at the local origin, or it would drift with each aim.
    EXPECT_EQ(player->GetTransform().Parent(), &shooter);
    EXPECT_EQ(shooter.Parent(), nullptr);
    EXPECT_TRUE(look.IsAiming());
    Run(0.2f);
    EXPECT_NEAR(glm::dot(shooter.Forward(), math::Normalized(Vector3(1, 0, 1))), 1.0f, 1e-3f) << "turned toward the target";

    controller->ClearShotTarget();
    EXPECT_EQ(player->GetTransform().Parent(), nullptr);
    EXPECT_EQ(shooter.Parent(), &player->GetTransform());
    EXPECT_EQ(shooter.LocalPosition(), Vector3(0.0f));
    EXPECT_FALSE(look.IsAiming());
    controller->SetShotTarget(&target->GetTransform());
    // The refused call must leave no trace, neither a stored target nor an aiming look.
    EXPECT_EQ(controller->ShotTarget(), nullptr) << "within 0.5 s of clearing";
    EXPECT_FALSE(look.IsAiming());
    // Longer than the 0.5 s during which a new target is refused.
    Run(0.6f);
    controller->SetShotTarget(&target->GetTransform());
    EXPECT_EQ(controller->ShotTarget(), &target->GetTransform());
    EXPECT_TRUE(look.IsAiming());
}

// The eye sits a metre above the pivot the aimed body hangs from; locked on a target, the view
// itself must meet it, wherever it stands, or every shot flies over.
TEST_P(MovementCourse, AimingAtATargetPutsItInTheViewNotAboveIt) {
    FlatFloor();
    // One target is straight ahead at pivot height, one is to the right and higher, and one is to
    // the left and close to the floor.
    for (const Vector3 at : {Vector3(0, 0.62f, 10), Vector3(6, 2.5f, 6), Vector3(-3, 0.1f, 4)}) {
        Spawn({0, 0.62f, 0}, {{"_shooterPoint", "Shooter"}}, Json::array({{{"name", "Shooter"}}}));
        GameObject* target = engine.CreateObject("Target");
        target->GetTransform().SetPosition(at);
        Run(0.1f);
        controller->SetShotTarget(&target->GetTransform());
        Run(2.0f);
        const Transform& camera = *player->GetTransform().Find("Camera");
        const Vector3 toTarget = at - camera.Position();
        // Takes away the part of the offset that lies along the view, which leaves the distance
        // from the target to the line of sight. With the eye a metre above the pivot, a level view
        // of the first target would miss by about one metre.
        const float missBy = glm::length(toTarget - camera.Forward() * glm::dot(toTarget, camera.Forward()));
        EXPECT_LT(missBy, 0.05f) << "target at " << at.x << ", " << at.y << ", " << at.z;
        // The target is released before it is destroyed, so the controller is not left aiming at a
        // dead object.
        controller->ClearShotTarget();
        Object::Destroy(target);
    }
}

// The parameter is the number of steps in a second, which is why loops that step by hand multiply
// their seconds by it.
INSTANTIATE_TEST_SUITE_P(FrameRates, MovementCourse, ::testing::Values(60, 20), FpsName);

} // namespace
} // namespace fp::test
