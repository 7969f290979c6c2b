/*
 * Checks where a PathFollower places a distance along its points, and how far it travels over
 * frames. Both tests get their component from Rider, which fills the fields through the type's
 * reader and not through setters.
 */
#include "engine/core/PathFollower.h"
#include "engine/core/TestTypes.h"

#include <gtest/gtest.h>

using namespace fp;
using namespace fp::test;

namespace {

// A 3-4-5 triangle: 3 units along x, 4 along z, 5 back to the start when the path loops.
PathFollower& Rider(bool loop) {
    GameObject* g = GameObject::Create("Rider");
    auto* follower = g->AddComponent<PathFollower>();
    Json fields = {{"_points", {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}}, {"_loop", loop}};
    ReadContext ctx;
    PathFollower::StaticType().Read(follower, fields, ctx);
    return *follower;
}

TEST(PathFollower, PointsAlongOpenAndLoopingPaths) {
    EngineFixture f;
    struct Case { bool loop; float distance; Vector3 at; };
    // Open, the path is 3 + 4 = 7 long and clamps: 9 gives the last point, -1 the first. Looping,
    // it is 12 long and wraps: 9.5 lies 2.5 into the closing side of 5, its midpoint, and 13.5
    // equals 1.5.
    for (const Case c : {Case{false, 0, {0, 0, 0}}, Case{false, 1.5f, {1.5f, 0, 0}}, Case{false, 5, {3, 0, 2}}, Case{false, 9, {3, 0, 4}},
                         Case{false, -1, {0, 0, 0}}, Case{true, 9.5f, {1.5f, 0, 2}}, Case{true, 12, {0, 0, 0}}, Case{true, 13.5f, {1.5f, 0, 0}}}) {
        PathFollower& rider = Rider(c.loop);
        EXPECT_NEAR(rider.Length(), c.loop ? 12 : 7, 1e-5);
        EXPECT_NEAR(glm::distance(rider.PointAt(c.distance), c.at), 0, 1e-4) << c.loop << " " << c.distance;
    }
}

TEST(PathFollower, RidesAtItsSpeedAndAroundALoop) {
    EngineFixture f;
    PathFollower& rider = Rider(true);
    rider.SetSpeed(6);
    // 2 of the 5 units back from (3, 0, 4) are two fifths of the way, which gives (1.8, 0, 2.4).
    f.engine.RunFrames(3, 0.5f); // 9 units: past the corner, 2 back along the long side
    EXPECT_NEAR(glm::distance(rider.GetTransform().Position(), Vector3(1.8f, 0, 2.4f)), 0, 1e-4);
    f.engine.RunFrames(2, 0.5f); // 15 units: round once and 3 on
    EXPECT_NEAR(glm::distance(rider.GetTransform().Position(), Vector3(3, 0, 0)), 0, 1e-4);
    rider.SetSpeed(-2);
    EXPECT_EQ(rider.Speed(), 0) << "a path is never ridden backwards";
}

} // namespace
