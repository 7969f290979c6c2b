// A body driven the way the first-person movement drives it (impulses toward a target speed,
// a ground probe by sphere cast, stair rays with a step-up boost, drag 5 grounded and 0 in the
// air, sticking to the ground), walking the "TestCourse" scene.
#include "engine/core/Curve.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

using Q = QueryTriggerInteraction;

// Pushes its body forward on every fixed step and keeps extremes for the tests to read afterwards.
// It takes the Rigidbody and CapsuleCollider from its own object and uses them unchecked, so both
// have to be there before the first step.
class Walker : public Component {
    FP_TYPE(Walker, Component)
public:
    float targetSpeed = 4;
    bool walk = true;
    bool grounded = false;
    bool stair = false;
    // The first two start far outside any real value, so that the first step replaces them.
    float lowestFeet = 1e9f, maxZ = -1e9f, landingSpeed = 0;

    void FixedUpdate() override {
        auto& rb = *GetComponent<Rigidbody>();
        auto& capsule = *GetComponent<CapsuleCollider>();
        const Vector3 pos = GetTransform().Position();
        const float h = capsule.Height(), r = capsule.Radius();
        // Ground probe.
        const bool wasGrounded = grounded;
        RaycastHit hit;
        Vector3 groundNormal = math::Up();
        // For a height of 1.8 and radius of 0.4 the cast reaches 0.9 - 0.4 + 1 = 1.5 m below the
        // transform, whose feet are 0.6 m down. Grounded therefore means ground close below, not
        // contact.
        grounded = Physics::SphereCast(pos, 0.1f * r, {0, -1, 0}, hit, h / 2 - r + 1.0f, Physics::AllLayers, Q::Ignore);
        if (grounded) groundNormal = hit.normal;
        // Taken on the step that finds ground again, before the drag below is raised and slows the
        // body.
        if (grounded && !wasGrounded) landingSpeed = std::max(landingSpeed, std::abs(rb.Velocity().y));
        // Stair rays.
        const Vector3 fwd = GetTransform().Forward();
        // A step blocks the low ray, 0.45 m below the transform, but not the high one, 0.18 m
        // above it. A wall blocks both and so gets no boost.
        stair = Physics::Raycast(pos - Vector3(0, 0.25f * h, 0), fwd, 0.8f, Physics::AllLayers, Q::Ignore) &&
                !Physics::Raycast(pos + Vector3(0, 0.1f * h, 0), fwd, 3.0f, Physics::AllLayers, Q::Ignore);
        if (walk) {
            // Removes the part of the direction that points into or out of the ground. The result
            // isn't scaled back to length 1, so up a 30 degree slope a target of 4 becomes 4 *
            // 0.87 = 3.5.
            Vector3 desired = fwd - glm::dot(fwd, groundNormal) * groundNormal;
            desired *= targetSpeed;
            // Pushes only below the target speed; above it, drag slows the body again. The speed
            // therefore hovers around the target, and the vertical part counts too.
            if (math::SqrMagnitude(rb.Velocity()) < targetSpeed * targetSpeed) {
                // Rounding can put the normal's y slightly over 1, where acos would return NaN.
                const float angle = std::acos(std::clamp(groundNormal.y, -1.0f, 1.0f)) * math::Rad2Deg;
                rb.AddForce(desired * SlopeFactor(angle), ForceMode::Impulse);
                if (desired.y > 3) rb.AddForce({0, desired.y * Time::fixedDeltaTime() * 30, 0}, ForceMode::Impulse);
            }
        }
        if (grounded) {
            rb.SetDrag(5);
        } else {
            rb.SetDrag(0);
            if (wasGrounded) StickToGround(rb, pos, h, r);
        }
        // Each step with a stair ahead adds 0.8 upward and 5 percent sideways. The limit of 6
        // stops the boosts from piling up.
        if (stair && walk && rb.Velocity().y < 6) {
            const Vector3 v = rb.Velocity();
            rb.SetVelocity({1.05f * v.x, v.y + 0.8f, 1.05f * v.z});
        }
        lowestFeet = std::min(lowestFeet, FeetHeight());
        maxZ = std::max(maxZ, pos.z);
    }

    float FeetHeight() const {
        auto& capsule = *GetComponent<CapsuleCollider>();
        return GetTransform().Position().y + capsule.Center().y - capsule.Height() / 2;
    }

private:
    // Scales the push from full on level ground to none at a vertical face. The curve is static,
    // so it is built once.
    static float SlopeFactor(float degrees) {
        // Keys (-90, 1), (0, 1), (90, 0) with flat tangents.
        static const Curve curve({{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}});
        return curve.Evaluate(degrees);
    }
    // Called on the first step without ground. Dropping the velocity along the normal keeps the
    // body moving along the surface instead of leaving it; with no surface in reach, or one of 85
    // degrees or more, the velocity stays as it is.
    void StickToGround(Rigidbody& rb, const Vector3& pos, float h, float r) {
        RaycastHit hit;
        if (Physics::SphereCast(pos, 0.9f * r, {0, -1, 0}, hit, h / 2 - r + 0.5f, Physics::AllLayers, Q::Ignore) &&
            std::acos(std::clamp(hit.normal.y, -1.0f, 1.0f)) * math::Rad2Deg < 85) {
            const Vector3 v = rb.Velocity();
            rb.SetVelocity(v - glm::dot(v, hit.normal) * hit.normal);
        }
    }
};

struct Lane {
    const char* start;
    float seconds;
};

class CourseTest : public ::testing::TestWithParam<int> {
protected:
    Engine engine;
    Walker* walker = nullptr;

    // A fatal failure here makes GoogleTest skip the test body, so no test walks a scene that
    // didn't load.
    void SetUp() override { ASSERT_TRUE(engine.LoadSceneNow("TestCourse")); }

    void Spawn(const char* start) {
        GameObject* point = engine.FindByPath(std::string("Course/") + start);
        ASSERT_NE(point, nullptr) << start;
        // Each call makes another player, so a test that spawns twice switches the earlier one off
        // first.
        GameObject* player = engine.CreateObject("Player");
        player->GetTransform().SetPosition(point->GetTransform().Position());
        // The transform sits 0.6 m above the feet, so the lower stair ray passes 0.15 m up.
        CharacterBody::Setup(*player, {0.4f, 1.8f, {0, 0.3f, 0}, 10.0f});
        // Added after Setup, which provides the body and the capsule that FixedUpdate uses.
        walker = player->AddComponent<Walker>();
    }

    // The simulated time is the same at either rate: 1.5 s are 90 steps at 60 fps and 30 steps at
    // 20 fps.
    void Run(float seconds) {
        const int fps = GetParam();
        for (int i = 0; i < static_cast<int>(seconds * fps); ++i) engine.Step(1.0f / fps);
    }

    Vector3 Pos() const { return walker->GetTransform().Position(); }
};

TEST_P(CourseTest, WalksFlatGroundAtTargetSpeedAndStopsAtTheWall) {
    Spawn("Start Flat");
    Run(1.5f);
    const float speed = glm::length(walker->GetComponent<Rigidbody>()->Velocity());
    EXPECT_NEAR(speed, 4.0f, 0.5f);
    EXPECT_TRUE(walker->grounded);
    Run(6);
    // The wall's near face is at z = 15; the capsule's radius keeps the centre 0.4 m off it.
    EXPECT_LT(walker->maxZ, 15.0f - 0.4f + 0.05f);
    EXPECT_GT(Pos().z, 14.0f);
    EXPECT_GT(walker->lowestFeet, -0.05f) << "never sinks into the ground";
}

TEST_P(CourseTest, ClimbsTheGentleRampAndSlidesBackOnTheSteepOne) {
    Spawn("Start Ramp 30");
    Run(6);
    EXPECT_GT(walker->FeetHeight(), 2.0f) << "up the 30 degree ramp";
    EXPECT_TRUE(walker->grounded);

    walker->GetGameObject().SetActive(false);
    Spawn("Start Ramp 50");
    Run(3);
    // The height after 3 s is the mark; 5 s later the feet may not be higher, apart from 0.05 of
    // slack.
    const float early = walker->FeetHeight();
    Run(5);
    EXPECT_LT(walker->FeetHeight(), 1.0f) << "cannot stay up the 50 degree ramp";
    EXPECT_LE(walker->FeetHeight(), early + 0.05f);
}

TEST_P(CourseTest, ClimbsTheStepWithTheStairBoost) {
    Spawn("Start Step");
    Run(4);
    EXPECT_GT(Pos().z, 6.0f);
    EXPECT_NEAR(walker->FeetHeight(), 0.3f, 0.08f) << "standing on the step";
}

TEST_P(CourseTest, LandsFromDropsWithoutPassingThroughTheGround) {
    struct Case { const char* start; float minLanding, maxLanding; };
    // Under a gravity of 9.81, a free fall of 2 m ends at about 6.3 m/s and one of 6 m at about
    // 10.8. The probe notices the ground before contact, so the recorded speed is somewhat lower.
    for (const Case& c : {Case{"Start Drop 2m", 4.0f, 8.0f}, Case{"Start Drop 6m", 9.0f, 12.5f}}) {
        // Null in the first round, before anything has been spawned.
        if (walker) walker->GetGameObject().SetActive(false);
        Spawn(c.start);
        Run(5);
        EXPECT_GT(Pos().z, 10.0f) << c.start;
        EXPECT_NEAR(walker->FeetHeight(), 0.0f, 0.06f) << c.start;
        EXPECT_GT(walker->lowestFeet, -0.1f) << c.start;
        EXPECT_TRUE(walker->grounded) << c.start;
        EXPECT_GT(walker->landingSpeed, c.minLanding) << c.start;
        EXPECT_LT(walker->landingSpeed, c.maxLanding) << c.start;
    }
}

// Runs each test at a high and a low frame rate, as "60fps" and "20fps", with the same limits for
// both.
INSTANTIATE_TEST_SUITE_P(FrameRates, CourseTest, ::testing::Values(60, 20), [](const auto& info) { return std::to_string(info.param) + "fps"; });

} // namespace
} // namespace fp::test
