/*
 * Checks the conventions and bookkeeping of Transform: axis directions, Euler order, parent and
 * child space, sibling order, aiming, orbiting and the list of changed transforms. Tests that
 * create objects first build an EngineFixture and then reach each Transform through its
 * GameObject. Poses are set with plain numbers and read back through ExpectVec. TakeChanged hands
 * over what changed since its last call, so the final test depends on the order of its rounds.
 */
#include "engine/core/TestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fp;
using namespace fp::test;

namespace {
// The tolerance is absolute and applies to each component separately, so a failure names the axis
// that is off.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, LeftHandedYUpAxesAndEulerOrder) {
    EngineFixture f;
    Transform& t = GameObject::Create("T")->GetTransform();
    ExpectVec(t.Forward(), {0, 0, 1});
    ExpectVec(t.Right(), {1, 0, 0});
    t.SetEulerAngles({0, 90, 0}); // turning right
    ExpectVec(t.Forward(), {1, 0, 0});
    t.SetEulerAngles({90, 0, 0}); // pitching down
    ExpectVec(t.Forward(), {0, -1, 0});
    // Z, then X, then Y: roll does not change where forward points.
    t.SetEulerAngles({30, 40, 50});
    Transform& u = GameObject::Create("U")->GetTransform();
    u.SetEulerAngles({30, 40, 0});
    ExpectVec(t.Forward(), u.Forward());
}

TEST(Transform, EulerAnglesReadBackInRange) {
    struct Case { Vector3 in, out; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},  {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 450, 0}, {0, 90, 0}},     {{45, 180, 10}, {45, 180, 10}},
        {{350, 359, 1}, {350, 359, 1}},
    };
    for (const Case& c : cases) {
        // Goes through a quaternion and back, which loses the original turn count: -10 comes back
        // as 350 and 450 as 90.
        const Vector3 e = math::EulerAngles(math::Euler(c.in));
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectVec(e, c.out, 1e-2f);
        // The tolerance above would accept -0.005 or 360.0 in place of 0, so the half-open range
        // is checked by itself.
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(Transform, ParentingKeepsWorldPoseAndSiblingOrder) {
    EngineFixture f;
    Transform& parent = GameObject::Create("P")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("C")->GetTransform();
    child.SetPosition({10, 0, 5});
    child.SetParent(&parent);
    ExpectVec(child.Position(), {10, 0, 5});
    // The child is 5 along world +Z. The parent's yaw of 90 points its right axis at world -Z, so
    // that is -5 along local x, and the scale of 2 halves it to -2.5.
    ExpectVec(child.LocalPosition(), {-2.5f, 0, 0});
    ExpectVec(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectVec(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    Transform& b = GameObject::Create("B", &parent)->GetTransform();
    Transform& a = GameObject::Create("A", &parent)->GetTransform();
    EXPECT_EQ(a.SiblingIndex(), 2);
    // The order before this is C, B, A. Moving A to the front shifts the others up, which leaves B
    // at index 2.
    a.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &a);
    EXPECT_EQ(b.SiblingIndex(), 2);
    EXPECT_EQ(parent.Find("C"), &child);
    EXPECT_EQ(child.GetGameObject().Path(), "P/C");
}

TEST(Transform, LookAtAndRotateAround) {
    EngineFixture f;
    Transform& t = GameObject::Create("T")->GetTransform();
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3{5, 0, 5});
    ExpectVec(t.Forward(), math::Normalized({1, 0, 1}));
    ExpectVec(t.Up(), {0, 1, 0});
    t.SetPosition({1, 0, 0});
    // Clears the turn LookAt left behind, so forward starts at +Z and the orbit alone accounts for
    // the final direction.
    t.SetRotation(Quaternion(1, 0, 0, 0));
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectVec(t.Position(), {0, 0, -1});
    ExpectVec(t.Forward(), {1, 0, 0});
}

// Destroyed transforms leave the list of changed ones, and one changed only in an earlier round
// leaves alone whatever holds its old place in the list now.
TEST(Transform, DestroyedTransformsLeaveTheChangedList) {
    EngineFixture f;
    std::vector<Transform*> changed;
    GameObject* earlier = GameObject::Create("Earlier");
    earlier->GetTransform().SetLocalPosition({1, 0, 0});
    // Ends the first round. The next call must report only what changes after this point.
    Transform::TakeChanged(changed);
    ASSERT_NE(std::find(changed.begin(), changed.end(), &earlier->GetTransform()), changed.end());

    GameObject* kept = GameObject::Create("Kept");
    GameObject* gone = GameObject::Create("Gone");
    kept->GetTransform().SetLocalPosition({2, 0, 0}); // where the earlier one sat last round
    gone->GetTransform().SetLocalPosition({3, 0, 0});
    Object::Destroy(earlier);
    Object::Destroy(gone);
    f.Frames(1);
    ASSERT_TRUE(Transform::TakeChanged(changed));
    EXPECT_EQ(changed, std::vector<Transform*>{&kept->GetTransform()});
}
