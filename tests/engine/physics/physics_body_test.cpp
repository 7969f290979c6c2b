/*
 * Builds small scenes, advances the engine and checks what the rigid bodies in them did: velocity
 * changes, free fall, sleep, kinematic moves, interpolation, a limited hinge, JSON declarations
 * and bodies added or destroyed at run time. Expected values come from hand-worked physics, so
 * tolerances allow for integration in fixed steps. Tests that loop over cases open an empty scene
 * for each, which keeps bodies of one case from touching the next.
 */
#include "PhysicsFixture.h"

#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"

namespace fp::test {
namespace {

struct BodyTest : PhysicsFixture {
    // The body starts at x = 0 and z = 0 with gravity off, so velocity or displacement on those
    // axes comes only from what the test applies.
    Rigidbody* Floating(const std::string& name, float mass = 1) {
        GameObject* g = Ball(name, {0, 10, 0}, 0.5f);
        auto* rb = g->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(mass);
        return rb;
    }
};

TEST_F(BodyTest, ForcesImpulsesAndDragChangeVelocityByTheStatedRules) {
    const float step = Time::fixedDeltaTime();
    struct Case { ForceMode mode; Vector3 push; float mass; float drag; float expected; };
    // With a 0.02 s step, Force gives 10 / 2 * 0.02 = 0.1 while Acceleration ignores mass and
    // gives 0.2. Drag 5 leaves 10 * 0.9 = 9. Drag 1000 would give a factor of -19, so the clamp
    // must stop the body instead of reversing it.
    const Case cases[] = {
        {ForceMode::Impulse, {10, 0, 0}, 10, 0, 1.0f},
        {ForceMode::VelocityChange, {3, 0, 0}, 10, 0, 3.0f},
        {ForceMode::Force, {10, 0, 0}, 2, 0, 10.0f / 2 * step},
        {ForceMode::Acceleration, {10, 0, 0}, 2, 0, 10.0f * step},
        // drag: v *= max(0, 1 - drag * step) each fixed step
        {ForceMode::VelocityChange, {10, 0, 0}, 1, 5, 10.0f * (1 - 5 * step)},
        {ForceMode::VelocityChange, {10, 0, 0}, 1, 1000, 0.0f},
    };
    for (const Case& c : cases) {
        engine.NewEmptyScene("Case");
        Rigidbody* rb = Floating("Body", c.mass);
        rb->SetDrag(c.drag);
        rb->AddForce(c.push, c.mode);
        // Exactly one fixed step: a second one would apply drag twice and miss the expected value.
        engine.Step(step);
        EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f) << EnumName(c.mode) << " drag " << c.drag;
    }
}

TEST_F(BodyTest, NoTimeIsDroppedOnSlowFrames) {
    // Free fall for 1 s must end at the same height whatever the frame rate.
    float heights[2];
    const float rates[2] = {60, 5};
    for (int i = 0; i < 2; ++i) {
        engine.NewEmptyScene("Fall");
        GameObject* g = Ball("Stone", {0, 100, 0}, 0.2f);
        // A 0.2 s frame has to run ten fixed steps of 0.02 s. A cap on steps per frame would leave
        // the 5 Hz stone higher than the 60 Hz one.
        for (int f = 0; f < rates[i]; ++f) engine.Step(1.0f / rates[i]);
        heights[i] = g->GetTransform().Position().y;
        EXPECT_NEAR(g->GetComponent<Rigidbody>()->Velocity().y, -9.81f, 0.25f);
    }
    // At nearly 9.81 m/s a single missed step is about 0.2 m, so this tolerance demands the same
    // number of steps from both runs.
    EXPECT_NEAR(heights[0], heights[1], 0.05f);
    // Stepwise integration differs from the exact 4.905 m drop by roughly 0.1 m, which the wider
    // tolerance admits.
    EXPECT_NEAR(heights[0], 100 - 0.5f * 9.81f, 0.3f);
}

TEST_F(BodyTest, SleepKinematicAndConstraintsBehave) {
    Rigidbody* rb = Floating("Sleeper");
    rb->SetVelocity({1, 0, 0});
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->Velocity(), Vector3(0));
    Frames(10);
    EXPECT_NEAR(rb->GetTransform().Position().x, 0, 1e-5f);
    // The impulse must wake the body at once, before any step has run.
    rb->AddForce({0, 0, 5}, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    Frames(1);
    EXPECT_GT(rb->GetTransform().Position().z, 0.0f);

    GameObject* lift = Ball("Lift", {5, 0, 0}, 0.5f);
    auto* liftBody = lift->GetComponent<Rigidbody>();
    liftBody->SetIsKinematic(true);
    Frames(20);
    EXPECT_EQ(lift->GetTransform().Position(), Vector3(5, 0, 0)) << "kinematic bodies ignore gravity";
    liftBody->MovePosition({5, 1, 0});
    // MovePosition sets a target that the next step carries out, hence the frame before the pose
    // is read.
    Frames(1);
    EXPECT_EQ(lift->GetTransform().Position(), Vector3(5, 1, 0));

    Rigidbody* upright = Floating("Upright");
    upright->SetConstraints(RigidbodyConstraints::FreezeRotation);
    upright->AddTorque({0, 50, 0}, ForceMode::Impulse);
    Frames(10);
    EXPECT_NEAR(glm::length(upright->AngularVelocity()), 0, 1e-5f);
}

TEST_F(BodyTest, InterpolatedPoseBlendsTheLastTwoSteps) {
    Rigidbody* rb = Floating("Glider");
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetVelocity({1, 0, 0});
    engine.Step(0.03f); // one fixed step of 0.02 and half a step left over
    const float x = rb->GetTransform().Position().x;
    EXPECT_NEAR(x, 0.02f, 1e-4f);
    // The leftover 0.01 s is half a step, so the blend lies halfway between the previous x of 0
    // and the current 0.02. The transform itself keeps the stepped pose.
    EXPECT_NEAR(rb->InterpolatedPosition().x, 0.01f, 1e-3f);
}

TEST_F(BodyTest, HingedDoorSwingsAboutItsAxisWithinItsLimits) {
    GameObject* door = Box("Door", {0.5f, 1, 0}, {1, 2, 0.1f});
    auto* rb = door->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    auto* hinge = door->AddComponent<HingeJoint>();
    // In the door's own space: its centre is at x = 0.5, so this puts the hinge on the edge at
    // world (0, 1, 0).
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 1, 0});
    hinge->SetLimits(true, 0, 90);
    Frames(1);
    EXPECT_NEAR(hinge->Angle(), 0, 0.5f);
    rb->SetAngularVelocity({0, 1, 0}); // positive turn about +Y
    Frames(10);
    const float angle = hinge->Angle();
    // Ten frames at 1 rad/s would be 11.5 degrees, but the centre starts at rest and the joint
    // spends part of the spin on making it circle the hinge, so the bound is low.
    EXPECT_GT(angle, 1.0f);
    // The measured angle matches the door's own turn about its axis.
    const Quaternion q = door->GetTransform().Rotation();
    // A turn by t about Y has q.y = sin(t / 2) and q.w = cos(t / 2). This works because the door
    // started unrotated.
    EXPECT_NEAR(angle, 2 * std::atan2(q.y, q.w) * math::Rad2Deg, 1.0f);
    const Vector3 hingePoint = door->GetTransform().TransformPoint({-0.5f, 0, 0});
    EXPECT_NEAR(glm::length(hingePoint - Vector3(0, 1, 0)), 0, 0.02f) << "the hinge side stays put";
    float widest = 0;
    // Three seconds of pushing bring the door to its stop and hold it there. The extreme is taken
    // every frame, so a brief overshoot counts too; both limits get 5 degrees of slack.
    for (int i = 0; i < 150; ++i) {
        rb->AddTorque({0, 1, 0});
        Frames(1);
        widest = std::max(widest, hinge->Angle());
    }
    EXPECT_GT(widest, 80.0f);
    EXPECT_LE(widest, 95.0f);
    float narrowest = 90;
    for (int i = 0; i < 150; ++i) {
        rb->AddTorque({0, -1, 0});
        Frames(1);
        narrowest = std::min(narrowest, hinge->Angle());
    }
    EXPECT_LT(narrowest, 10.0f);
    EXPECT_GE(narrowest, -5.0f);
}

} // namespace
} // namespace fp::test

namespace fp::test {
namespace {

struct DeclaredBodyTest : PhysicsFixture {};

TEST_F(DeclaredBodyTest, ScenesDeclareBodiesAndJointsAndBadValuesFallBackSafely) {
    const Json j = Json::parse(R"({"name": "Gate", "position": [0, 5, 0], "components": [
        {"type": "HingeJoint", "fields": {"anchor": [-1, 0, 0], "axis": [0, 1, 0], "useLimits": true, "minAngle": 0, "maxAngle": 100}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "direction": 7, "center": [0, 0.2, 0], "isTrigger": false}},
        {"type": "Rigidbody", "fields": {"mass": 40, "drag": 0.5, "useGravity": false, "interpolation": "Interpolate",
                                          "constraints": 112, "velocity": [0, 0, 2]}}]})");
    // Starts before the object is built, so warnings given while loading are caught as well.
    LogCapture capture;
    GameObject* gate = engine.InstantiateJson(j, "inline.json");
    auto* capsule = gate->GetComponent<CapsuleCollider>();
    auto* rb = gate->GetComponent<Rigidbody>();
    ASSERT_TRUE(capsule && rb && gate->GetComponent<HingeJoint>());
    EXPECT_FLOAT_EQ(capsule->Height(), 1.5f);
    EXPECT_FLOAT_EQ(rb->Mass(), 40);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
    Frames(1);
    EXPECT_TRUE(capture.Contains("direction 7", LogLevel::Warning));
    EXPECT_GT(gate->GetTransform().Position().z, 0.0f) << "the declared start velocity is used";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, gate->GetTransform().Position().z}, {0, -1, 0}, hit, 20, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    // Half the height of 1.5 is 0.75, giving 5.95. A capsule lying along X or Z would top out at
    // 5.5, so this proves that the bad direction fell back to Y.
    EXPECT_NEAR(hit.point.y, 5 + 0.2f + 0.75f, 0.01f) << "a Y capsule with its centre offset";
}

TEST_F(DeclaredBodyTest, BodiesComeAndGoAtRunTimeAndKeepTheirColliders) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* rock = Box("Rock", {0, 3, 0}, {1, 1, 1});
    Frames(10);
    EXPECT_FLOAT_EQ(rock->GetTransform().Position().y, 3) << "static until it gets a body";
    auto* rb = rock->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Frames(10);
    EXPECT_FLOAT_EQ(rock->GetTransform().Position().y, 3);
    rb->SetIsKinematic(false); // a fragment breaking loose
    rb->SetVelocity({0, 0, 1});
    // The 2.5 m drop takes about 0.7 s of these 2 s; the rest is for settling.
    Frames(100);
    EXPECT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.03f) << "fell and rests on the ground";
    Object::Destroy(rb);
    // Lets the destroy take effect before the resting pose is recorded.
    Frames(1);
    const Vector3 rest = rock->GetTransform().Position();
    Frames(10);
    EXPECT_EQ(rock->GetTransform().Position(), rest);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(rest + Vector3(0, 5, 0), {0, -1, 0}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Rock");
    EXPECT_FALSE(hit.rigidbody);
}

TEST_F(DeclaredBodyTest, QueriesRejectNonFiniteInput) {
    Box("Crate", {0, 0, 5}, {1, 1, 1});
    // The crate lies in the way of the valid rays, so each miss below is due to the one NaN
    // argument. The last call shows that an infinite distance is still accepted.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, nan, 1}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}, hit, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, nan, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::OverlapSphere({nan, 0, 5}, 1, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

} // namespace
} // namespace fp::test
