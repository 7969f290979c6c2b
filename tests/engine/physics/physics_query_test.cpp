/*
 * Checks what rays, sphere and capsule casts and overlaps report about boxes, capsules, terrain
 * and meshes. Expected distances are worked out from the shapes' sizes and positions. Many tests
 * change a collider and query again without running a frame, because a query must see the scene as
 * it stands and not as the last step left it. Others repeat queries from one spot, where an answer
 * kept from an earlier question could wrongly be given again.
 */
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <functional>

namespace fp::test {
namespace {

using Q = QueryTriggerInteraction;
constexpr int kAll = Physics::AllLayers;

struct QueryTest : PhysicsFixture {};

TEST_F(QueryTest, RaycastReportsTheNearestColliderWithPointNormalAndDistance) {
    // The farther box is created first, so reporting colliders in creation order would fail both
    // the single ray and the sorted list below.
    Box("Far", {0, 0, 10}, {2, 2, 2});
    Box("Near", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Near");
    EXPECT_EQ(hit.owner->Name(), "Near");
    // A box 2 deep centred at z = 5 has its front face at z = 4, and that face's normal points
    // back at the ray.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f, kAll, Q::Ignore)) << "beyond maxDistance";

    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, kAll, Q::Ignore);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->GetGameObject().Name(), "Near");
    EXPECT_EQ(all[1].collider->GetGameObject().Name(), "Far");
}

TEST_F(QueryTest, LayerMaskAndTriggerChoiceSelectWhatRaysSee) {
    Box("Zone", {0, 0, 3}, {2, 2, 2}, /*trigger*/ true);
    Box("Rock", {0, 0, 6}, {2, 2, 2}, false, /*layer*/ 8);
    Box("Tree", {0, 0, 9}, {2, 2, 2}, false, /*layer*/ 9);
    struct Case { int mask; Q triggers; const char* expected; };
    // A mask holds one bit per layer: 1 << 9 lets the ray pass Rock on layer 8 and reach Tree,
    // while 1 << 3 matches none of the three boxes. A null name means that nothing may be hit.
    const Case cases[] = {
        {kAll, Q::Ignore, "Rock"},      // look-rays pass warm zones
        {kAll, Q::Collide, "Zone"},
        {1 << 9, Q::Ignore, "Tree"},
        {(1 << 8) | (1 << 9), Q::Ignore, "Rock"},
        {1 << 3, Q::Collide, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.mask;
            continue;
        }
        // Stops the test on a miss, since the hit's collider is dereferenced next.
        ASSERT_TRUE(found) << c.expected;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected) << c.mask;
    }
    std::vector<std::string> names;
    // The sphere spans z = 2.5 to 6.5, touching Zone (2 to 4) and Rock (5 to 7) but not Tree,
    // which starts at 8. Names are sorted so that the check doesn't depend on the order of the
    // overlaps.
    for (auto& h : Physics::OverlapSphere({0, 0, 4.5f}, 2.0f, kAll, Q::Collide)) names.push_back(h->GetGameObject().Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Rock", "Zone"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.5f}, 2.0f, kAll, Q::Ignore).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4.5f}, 2.0f, 1 << 9, Q::Collide).empty());
}

TEST_F(QueryTest, HitOnABodysChildColliderIsOwnedByTheBodysObject) {
    GameObject* cart = engine.CreateObject("Cart");
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* wheel = engine.CreateObject("Wheel", &cart->GetTransform());
    wheel->GetTransform().SetLocalPosition({0, 0, 5});
    wheel->AddComponent<SphereCollider>();
    RaycastHit hit;
    // The collider stays the child that was struck, while owner climbs to the object carrying the
    // body. Code that needs the whole cart must therefore use owner.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wheel");
    EXPECT_EQ(hit.owner->Name(), "Cart");
    EXPECT_TRUE(hit.rigidbody);
}

TEST_F(QueryTest, CastsLeaveOutWhatTheyStartInsideButFindWhatIsBelow) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* player = engine.CreateObject("Player");
    player->GetTransform().SetPosition({0, 1, 0});
    // Centred at y = 1, the capsule spans 0.1 to 1.9, so probes from its centre start inside it.
    player->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
    RaycastHit hit;
    // A ground probe from inside the player's own capsule, against every layer.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.05f, {0, -1, 0}, hit, 2, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");
    // The probe stops when its centre is one radius above the ground: 1 - 0.05 = 0.95.
    EXPECT_NEAR(hit.distance, 0.95f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 5, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");
    ASSERT_TRUE(Physics::CapsuleCast({0, 3, 0}, {0, 4, 0}, 0.5f, {0, -1, 0}, hit, 5, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Player");
    // The lower sphere of the cast capsule reaches down to 2.5 and the player's top is at 1.9,
    // leaving 0.6. Cast from outside, the player is found like any other collider.
    EXPECT_NEAR(hit.distance, 3.0f - 1.9f - 0.5f, 0.02f);
    EXPECT_FALSE(Physics::SphereCast({5, 3, 0}, 0.5f, {0, 1, 0}, hit, 5, kAll, Q::Ignore));
}

// The same from inside a simulated body: only the body the cast starts in is left out.
TEST_F(QueryTest, CastsFromInsideABodyLeaveOutOnlyThatBody) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* player = engine.CreateObject("Player");
    player->GetTransform().SetPosition({0, 1, 0});
    player->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
    player->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* other = Ball("Other", {0, 1, 3}, 0.5f);
    other->GetComponent<Rigidbody>()->SetUseGravity(false);
    // Takes the bodies through a step first, so the casts run against simulated ones.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.3f, {0, -1, 0}, hit, 2, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.3f, {0, 0, 1}, hit, 5, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Other");
    // The same player is hit when the cast starts above it: what is left out depends on the start
    // point of each cast, not on the body.
    ASSERT_TRUE(Physics::SphereCast({0, 4, 0}, 0.3f, {0, -1, 0}, hit, 5, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Player");
}

// Static colliders are mirrored only when they or an object above them moved; a move of a
// parent, of a grandchild's collider, or after many quiet steps is still seen at once.
TEST_F(QueryTest, StaticCollidersFollowMovesOfThemselvesAndTheirParentsWhileBodiesStep) {
    // Stays far from the rays and keeps moving, so the world has an active body to step while the
    // static crate is quiet.
    GameObject* ball = Ball("Ball", {50, 5, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    ball->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    GameObject* shelf = engine.CreateObject("Shelf");
    GameObject* holder = engine.CreateObject("Holder", &shelf->GetTransform());
    GameObject* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
    crate->GetTransform().SetParent(&holder->GetTransform());
    Frames(20);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    // Only the topmost parent moves; the crate's local position is unchanged, so the change has to
    // be noticed through two levels of parents.
    shelf->GetTransform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    Frames(20);
    // No frame follows, so the query itself must pick up the move. Under the shelf at x = 3 the
    // crate is now at (3, 0, 8), with its front face at 7.5.
    crate->GetTransform().SetLocalPosition({0, 0, 8});
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 10, kAll, Q::Ignore));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(QueryTest, TerrainAndMeshSurfacesAreHitWhereTheyAre) {
    // A field rising 0 -> 10 m along +Z over 100 m; the samples are normalised.
    GameObject* land = engine.CreateObject("Land");
    land->GetTransform().SetPosition({-50, 0, 0});
    auto* terrain = land->AddComponent<TerrainCollider>();
    const int n = 11;
    // Stored row by row, with j running along Z and i along X. Eleven samples make ten intervals
    // of 10 m.
    std::vector<float> heights(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) heights[j * n + i] = j / float(n - 1);
    terrain->SetHeights(n, {100, 10, 100}, heights);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 25}, {0, -1, 0}, hit, 100, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Land");
    // A quarter of the way along Z the sample is 0.25, and 0.25 * 10 m = 2.5 m.
    EXPECT_NEAR(hit.point.y, 2.5f, 0.01f);
    EXPECT_NEAR(terrain->SampleHeight(50, 25), 2.5f, 0.01f);
    // A rise of 1 in 10 gives the normal (0, 10, -1) / sqrt(101), about (0, 0.995, -0.1).
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_LT(hit.normal.z, -0.05f) << "the slope faces back down the hill";

    GameObject* roof = engine.CreateObject("Roof");
    roof->GetTransform().SetPosition({0, 20, 0});
    // Two triangles and one broken index triple, which is dropped with a warning.
    roof->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2, 0, 1, 7});
    // The point x = z = 0.5 is on the diagonal shared by both triangles, so the ray must not slip
    // through the seam. Both are wound so that their normals point up.
    ASSERT_TRUE(Physics::Raycast({0.5f, 30, 0.5f}, {0, -1, 0}, hit, 100, kAll, Q::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Roof");
    EXPECT_NEAR(hit.point.y, 20.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // Nine indices went in. The triple with index 7 is dropped whole, as there are only four
    // vertices.
    EXPECT_EQ(roof->GetComponent<MeshCollider>()->Triangles().size(), 6u);
}

TEST_F(QueryTest, MovedAndDisabledCollidersAreSeenAtOnce) {
    GameObject* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    // From here on no frame runs between a change and the query after it.
    crate->GetTransform().SetPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    crate->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, 10, kAll, Q::Ignore));
    crate->SetActive(true);
    crate->GetTransform().SetLocalScale({1, 1, 4}); // now 4 deep: the front face moves to z = 3
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, 10, kAll, Q::Ignore));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// The ground check asks the same question from the same spot every step while the player stands
// still: whatever changes around the spot between two asks is seen by the second.
TEST_F(QueryTest, RepeatedCastsFromOneSpotSeeEveryChangeAroundIt) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    // Spans y = -0.3 to 0.7 and so encloses the probe's centre at 0.6. It is on layer 2 so that
    // one step can mask it out alone.
    GameObject* crate = Box("Crate", {0, 0.2f, 0}, {1, 1, 1}, false, 2);
    auto* box = crate->GetComponent<BoxCollider>();
    const Vector3 probe{0, 0.6f, 0}; // radius 0.3: starts inside the crate, 0.3 above the ground
    // One change followed by one question: change runs first, then the cast uses mask and triggers
    // and must report the named object at that distance.
    struct Step {
        const char* what;
        std::function<void()> change;
        int mask;
        Q triggers;
        const char* hit;
        float distance;
    };
    // The steps build on each other, so their order matters. Distance is 0.6 - 0.3 minus the
    // height of the surface below: sunk to y = -0.4 the crate's top is at 0.1, giving 0.2;
    // flattened to 0.1 at y = 0.2 it is at 0.25, giving 0.05. When the crate encloses the probe it
    // is left out and the ground answers at 0.3. The last step puts another object in the same
    // place, so an answer remembered by position alone would name the wrong one.
    const Step steps[] = {
        {"starts inside the crate", [] {}, kAll, Q::Ignore, "Ground", 0.3f},
        {"asked again", [] {}, kAll, Q::Ignore, "Ground", 0.3f},
        {"the crate sinks below the probe", [&] { crate->GetTransform().SetPosition({0, -0.4f, 0}); }, kAll, Q::Ignore, "Crate", 0.2f},
        {"asked again", [] {}, kAll, Q::Ignore, "Crate", 0.2f},
        {"its layer masked out", [] {}, kAll & ~(1 << 2), Q::Ignore, "Ground", 0.3f},
        {"its layer seen again", [] {}, kAll, Q::Ignore, "Crate", 0.2f},
        {"back around the probe", [&] { crate->GetTransform().SetPosition({0, 0.2f, 0}); }, kAll, Q::Ignore, "Ground", 0.3f},
        {"flattened below the probe where it stands", [&] { box->SetSize({1, 0.1f, 1}); }, kAll, Q::Ignore, "Crate", 0.05f},
        {"made a trigger", [&] { box->SetIsTrigger(true); }, kAll, Q::Ignore, "Ground", 0.3f},
        {"triggers asked for", [] {}, kAll, Q::Collide, "Crate", 0.05f},
        {"disabled", [&] { box->SetEnabled(false); }, kAll, Q::Collide, "Ground", 0.3f},
        {"enabled and solid", [&] { box->SetEnabled(true), box->SetIsTrigger(false); }, kAll, Q::Ignore, "Crate", 0.05f},
        {"grown around the probe", [&] { box->SetSize({1, 1, 1}); }, kAll, Q::Ignore, "Ground", 0.3f},
        {"swapped for a flat one where it stood", [&] { box->SetEnabled(false), Box("Flat", {0, 0.2f, 0}, {1, 0.1f, 1}); }, kAll, Q::Ignore, "Flat", 0.05f},
    };
    for (const Step& s : steps) {
        s.change();
        // A fresh hit for each step, so no result can carry over from the step before.
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(probe, 0.3f, {0, -1, 0}, hit, 2, s.mask, s.triggers)) << s.what;
        EXPECT_EQ(hit.collider->GetGameObject().Name(), s.hit) << s.what;
        EXPECT_NEAR(hit.distance, s.distance, 0.02f) << s.what;
        // A smaller probe asked in between must neither disturb the answer above nor borrow it.
        ASSERT_TRUE(Physics::SphereCast(probe, 0.05f, {0, -1, 0}, hit, 2, s.mask, s.triggers)) << s.what;
    }
}

// Overlaps of many sizes asked in turn from one spot, more kinds than are kept at once. The posts
// stand on the diagonal, where a sphere's bounds reach past the sphere.
TEST_F(QueryTest, OverlapsOfManySizesFromOneSpotEachCountWhatTheyReach) {
    for (int k = 1; k <= 3; ++k) Box("Post", {0.8f * k, 0.8f * k, 0}, {0.2f, 0.2f, 0.2f}); // nearest corners 0.99, 2.12, 3.25 m away
    // The radii lie just below and just above each corner distance. At 0.95 the sphere's bounding
    // box already covers the first corner at (0.7, 0.7), so counting by bounds alone would give 1
    // instead of 0.
    const std::pair<float, size_t> cases[] = {{0.95f, 0}, {1.05f, 1}, {2.05f, 1}, {2.2f, 2}, {3.2f, 2}, {3.3f, 3}};
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i) {
            // The second round runs backwards, starting at radius 3.3, so most radii follow a
            // different one than before and a wrongly reused answer shows up.
            const auto& [radius, count] = cases[round == 0 ? i : std::size(cases) - 1 - i];
            EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, radius, kAll, Q::Ignore).size(), count) << "radius " << radius << ", round " << round;
        }
}

// Many props, many of them gone again in no particular order: every one left still follows its
// own moves, and a gone one is seen nowhere.
TEST_F(QueryTest, PropsLeftAfterManyOthersWentStillFollowTheirMoves) {
    std::vector<GameObject*> props;
    // Rows of 30, spaced 2 m apart with boxes 0.5 wide, so a vertical ray through one prop can't
    // touch its neighbours.
    for (int i = 0; i < 600; ++i) props.push_back(Box("Prop", {float(i % 30) * 2, 0, float(i / 30) * 2}, {0.5f, 0.5f, 0.5f}));
    Frames(1);
    // Multiples of 3 or 7 go, which scatters the gaps unevenly and leaves 343 of the 600.
    for (int i = 0; i < 600; ++i)
        if (i % 3 == 0 || i % 7 == 0) props[i]->GetComponent<BoxCollider>()->SetEnabled(false);
    // Disabled props move too, so one wrongly kept would be found at its new place or its old one.
    for (GameObject* p : props) p->GetTransform().SetPosition(p->GetTransform().Position() + Vector3(0, 10, 0));
    Frames(1);
    for (int i = 0; i < 600; ++i) {
        const Vector3 at = props[i]->GetTransform().Position();
        const bool left = i % 3 != 0 && i % 7 != 0;
        // From y = 15 the ray ends at 9, enough to reach a prop's top at 10.25 but not the place
        // it left.
        EXPECT_EQ(Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, 6, kAll, Q::Ignore), left) << "prop " << i;
        // From y = 5 down to -1 it crosses only the old place around y = 0, which must be empty
        // for every prop.
        EXPECT_FALSE(Physics::Raycast(at - Vector3(0, 5, 0), {0, -1, 0}, 6, kAll, Q::Ignore)) << "prop " << i << " where it stood";
    }
}

} // namespace
} // namespace fp::test
