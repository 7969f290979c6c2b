// The navigation mesh baked from colliders built in code: paths, sampling, obstacles, agents
// and the bake's cache.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace fp::test {
namespace {

// Bakes a navigation mesh from box colliders placed by code and checks what paths, samples,
// obstacles and agents make of it. A test adds its boxes to the ground that the fixture lays,
// bakes, then asks the static NavMesh queries or steps the engine to let agents and obstacles act.
// Geometry has to be in place before the bake, since queries read the mesh that the last bake
// left. The later tests turn on the disk cache and look at where a bake got its mesh, and one goes
// down to the tiles to compare meshes built in different ways.
float PathLength(const NavMeshPath& p) {
    float total = 0;
    for (size_t i = 1; i < p.corners.size(); ++i) total += glm::distance(p.corners[i - 1], p.corners[i]);
    return total;
}

// GoogleTest constructs a new fixture for each test, so the engine, the scene and the ground start
// afresh and no test sees another's boxes.
struct NavigationFixture : ::testing::Test {
    Engine engine;
    NavMeshSystem* nav = nullptr;

    // The scene comes first because Box creates its objects in it. Its name also names the cache
    // file: "Navigation Test" is stored as Navigation_Test.navmesh. The ground's centre at y =
    // -0.5 and height of 1 put its top at y = 0, and it reaches from -20 to 20 in x and z. Nothing
    // is baked yet, so a test can still add geometry.
    NavigationFixture() {
        engine.NewEmptyScene("Navigation Test");
        nav = &NavMeshSystem::Get();
        nav->SetCacheFolder({}); // no cache unless a test asks for one
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    }

    // The position is the centre of the box, so one that is 2 high stands on the ground when
    // placed at y = 1. The object is returned so that a caller can turn it into a trigger or give
    // it a body before the bake.
    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    // A wall across x = 0 with a gap of the given width around z = 0 (none for 0).
    void WallAcross(float gap) {
        // For a gap of 4, side is 20 - 2 = 18 and the north wall is centred at z = 2 + 9 = 11,
        // which covers z = 2 to 20; the south wall mirrors it. Both run to the ground's edge, so
        // the gap is the one way through.
        const float half = 20, side = half - gap * 0.5f;
        Box("Wall North", {0, 1, gap * 0.5f + side * 0.5f}, {1, 2, side});
        Box("Wall South", {0, 1, -gap * 0.5f - side * 0.5f}, {1, 2, side});
    }

    // The position is set before the component is added, because the agent looks for the mesh
    // where it stands at that moment. Tests check IsOnNavMesh straight after this call, so the
    // bake has to come before it.
    NavMeshAgent* Agent(const std::string& name, const Vector3& pos) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(pos);
        return g->AddComponent<NavMeshAgent>();
    }

    // The result of CalculatePath is dropped on purpose: it is true for a partial path as well, so
    // only the status tells whether the target was reached.
    NavMeshPathStatus PathStatus(const Vector3& from, const Vector3& to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        return path.status;
    }
};

TEST_F(NavigationFixture, PathsGoAroundAWallAndAgentsWalkThem) {
    // The wall covers z = -10 to 10 and leaves 10 m of ground open at either end. The straight way
    // is 10 m long, while the way round an end is at least 2 * 11.18 = 22.4 m.
    Box("Wall", {0, 1, 0}, {1, 2, 20});
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight path would have two corners, its start and its end; a third proves a bend.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.back().x, 5, 0.1f);
    // Around an end of the wall: at least twice the way to its end and back.
    EXPECT_GT(PathLength(path), 2 * std::hypot(5.0f, 10.0f) - 0.5f);

    NavMeshAgent* wolf = Agent("Wolf", {-5, 0, 0});
    ASSERT_TRUE(wolf->IsOnNavMesh());
    wolf->SetSpeed(6);
    wolf->SetStoppingDistance(0.5f);
    ASSERT_TRUE(wolf->SetDestination({5, 0, 0}));
    // Checked before any step has run: the request is accepted but no path is known, so the
    // remaining distance is infinite rather than 0, which would read as having arrived.
    EXPECT_TRUE(wolf->PathPending());
    EXPECT_TRUE(std::isinf(wolf->RemainingDistance()));
    bool throughWall = false;
    // At most 900 frames, or 15 s, for a way of about 23 m that takes about 4 s at 6 m/s.
    // PathPending is part of the condition so that the loop isn't left before the requested path
    // has been worked out.
    for (int i = 0; i < 60 * 15 && (wolf->HasPath() || wolf->PathPending()); ++i) {
        engine.Step(1.0f / 60);
        const Vector3 p = wolf->GetTransform().Position();
        // This is the wall's own footprint, without the agent's radius. The flag is kept with |=
        // so that a single frame inside it fails the test.
        throughWall |= std::abs(p.x) < 0.5f && std::abs(p.z) < 10;
    }
    EXPECT_FALSE(throughWall);
    EXPECT_FALSE(wolf->HasPath());
    // The stopping distance of 0.5 plus 0.1 of slack.
    EXPECT_LE(glm::distance(wolf->GetTransform().Position(), Vector3(5, 0, 0)), 0.6f);
    EXPECT_LE(wolf->RemainingDistance(), wolf->StoppingDistance());
}

TEST_F(NavigationFixture, NoPathReachesAnIsland) {
    // The island covers x = 35 to 45 and the ground ends at x = 20, so 15 m without any collider
    // lie between them.
    Box("Island", {40, -0.5f, 0}, {10, 1, 10});
    ASSERT_TRUE(nav->Bake());

    NavMeshPath path;
    // An unreachable target still gives true, with a path that leads as near as the mesh allows.
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {40, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 20.1f); // ends on the shore of the main ground

    EXPECT_EQ(PathStatus({0, 0, 0}, {0, 0, 100}), NavMeshPathStatus::PathInvalid); // no mesh there
    // The same two points the other way round: without mesh under the start there is nothing to
    // begin from, and the call itself fails.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 100}, {0, 0, 0}, NavMesh::AllAreas, path));

    // An agent sent there walks to the shore and stops, the path reported partial.
    NavMeshAgent* deer = Agent("Deer", {15, 0, 0});
    deer->SetSpeed(8);
    ASSERT_TRUE(deer->SetDestination({40, 0, 0}));
    // One step is enough to turn the pending request into a path whose status can be read.
    engine.Step(1.0f / 60);
    EXPECT_EQ(deer->PathStatus(), NavMeshPathStatus::PathPartial);
    for (int i = 0; i < 60 * 10 && deer->HasPath(); ++i) engine.Step(1.0f / 60);
    EXPECT_FALSE(deer->HasPath());
    // The bake keeps the mesh one agent radius away from the ground's edge, so the agent's centre
    // halts at 20 minus that radius and not at the edge itself.
    EXPECT_NEAR(deer->GetTransform().Position().x, 20 - nav->settings.agentRadius, 0.5f);
}

TEST_F(NavigationFixture, SamplingFindsTheNearestPointOnlyWithinReach) {
    Box("Rock", {8, 1, 8}, {2, 2, 2});
    ASSERT_TRUE(nav->Bake());
    NavMeshHit hit;
    // The point hangs 3 m above the ground and the nearest mesh lies straight below it, hence a
    // distance of about 3. The tolerance of 0.25 allows for a mesh that only approximates the
    // height of the collider.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 3, 5}, &hit, 5, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    EXPECT_NEAR(hit.distance, 3, 0.25f);

    // z = 30 is 10 m past the edge of the ground, twice the reach of 5.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, &hit, 5, NavMesh::AllAreas)); // off the ground
    // The same hit was filled by the successful call above, so this also shows that a failed one
    // clears it.
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 6, 0}, &hit, 5, NavMesh::AllAreas)); // too far above
    // The point lies right on the ground, so only the area mask, which admits nothing but area 3,
    // can make this fail.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, &hit, 5, 1 << 3));           // no polygon of that area
    // Inside the rock's footprint the nearest ground is beside it, not under it.
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0, 8}, &hit, 3, NavMesh::AllAreas));
    // The rock reaches 1 m from its centre along x and z. The larger of the two offsets being over
    // 1 means the point is outside that square; a point on top of the rock would fail here too.
    EXPECT_GT(std::max(std::abs(hit.position.x - 8), std::abs(hit.position.z - 8)), 1.0f);
}

TEST_F(NavigationFixture, AnObstacleGrowingAcrossTheCorridorClosesIt) {
    WallAcross(4);
    ASSERT_TRUE(nav->Bake());
    const Vector3 west{-6, 0, 0}, east{6, 0, 0};
    ASSERT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);

    GameObject* fire = engine.CreateObject("Bonfire");
    auto* obstacle = fire->AddComponent<NavMeshObstacle>();
    // At the origin, in the middle of the 4 m gap, a radius of 0.2 leaves 1.8 m free on either
    // side, enough for a path to pass.
    obstacle->SetRadius(0.2f);
    // The mesh is cut while the engine steps, so each change to the obstacle needs a step before
    // the path is asked for again.
    engine.Step(1.0f / 60);
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);

    // A radius of 2 reaches z = -2 and z = 2, the ends of both walls, and so fills the gap.
    obstacle->SetRadius(2.0f); // the fire flares up
    engine.Step(1.0f / 60);
    // Partial and not invalid: both points still stand on mesh, but no way joins them.
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathPartial);

    fire->SetActive(false); // burnt out
    engine.Step(1.0f / 60);
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);

    // Carried into the gap it closes it again; its collider is no part of the bake.
    fire->SetActive(true);
    // z = 15 lies within the north wall, so the obstacle cuts ground beside that wall and leaves
    // the gap alone.
    fire->GetTransform().SetPosition({0, 0, 15});
    engine.Step(1.0f / 60);
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);
    // Only the transform changes here. The cut has to follow it, opening the old place and closing
    // the new one.
    fire->GetTransform().SetPosition({0, 0, 0});
    engine.Step(1.0f / 60);
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathPartial);
}

TEST_F(NavigationFixture, WarpLandsOnTheMeshOrIsRefused) {
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent* rabbit = Agent("Rabbit", {0, 0, 0});
    ASSERT_TRUE(rabbit->IsOnNavMesh());
    // Read back rather than taken as the origin, since the agent may have been set onto the mesh
    // when it was created.
    const Vector3 start = rabbit->GetTransform().Position();

    // 40 m beyond the edge. A refused warp must leave the agent as it was, so the position is
    // compared exactly and the agent is still on the mesh.
    EXPECT_FALSE(rabbit->Warp({0, 0, 60}));
    EXPECT_EQ(rabbit->GetTransform().Position(), start);
    EXPECT_TRUE(rabbit->IsOnNavMesh());

    // Half a metre too high: the warp takes the nearest point of the mesh, so the agent ends near
    // y = 0.
    EXPECT_TRUE(rabbit->Warp({10, 0.5f, -10}));
    EXPECT_NEAR(glm::distance(rabbit->GetTransform().Position(), Vector3(10, 0, -10)), 0, 0.3f);
    EXPECT_TRUE(rabbit->IsOnNavMesh());

    // Created off the mesh it stays off it until a warp puts it on.
    NavMeshAgent* lost = Agent("Lost", {0, 0, 70});
    EXPECT_FALSE(lost->IsOnNavMesh());
    // An agent off the mesh has no place to start a path from, so the request is refused at once.
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_TRUE(lost->Warp({1, 0, 1}));
    EXPECT_TRUE(lost->IsOnNavMesh());
}

TEST_F(NavigationFixture, AgentsSteerAroundEachOther) {
    ASSERT_TRUE(nav->Bake());
    NavMeshAgent* a = Agent("A", {-8, 0, 0});
    NavMeshAgent* b = Agent("B", {8, 0, 0});
    // Both walk the same line in opposite directions, so without steering they would meet head on
    // near x = 0.
    a->SetDestination({8, 0, 0});
    b->SetDestination({-8, 0, 0});
    float closest = 100;
    // A fixed 480 frames, or 8 s, with no early exit, so that one run measures both the closest
    // approach and the arrival.
    for (int i = 0; i < 60 * 8; ++i) {
        engine.Step(1.0f / 60);
        closest = std::min(closest, glm::distance(a->GetTransform().Position(), b->GetTransform().Position()));
    }
    // The radii added up are the distance at which the two just touch; 0.2 m of overlap is
    // tolerated.
    EXPECT_GT(closest, a->Radius() + b->Radius() - 0.2f);
    EXPECT_LT(glm::distance(a->GetTransform().Position(), Vector3(8, 0, 0)), 1.0f);
    EXPECT_LT(glm::distance(b->GetTransform().Position(), Vector3(-8, 0, 0)), 1.0f);
}

TEST_F(NavigationFixture, ABakeIsCachedByItsGeometry) {
    TempFolder folder("fp-navmesh");
    // From here on a bake first looks in this folder for a file that matches its geometry.
    nav->SetCacheFolder(folder.Path());
    Box("Wall", {0, 1, 0}, {1, 2, 20});
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
    NavMeshPath baked;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, baked);

    // Nothing has changed since the last bake, so the file matches. No FinishCacheWrite stands
    // between the two, so the bake has to cope with a file that may still be on its way to the
    // disk.
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Cache);
    NavMeshPath cached;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, cached);
    // Compared without tolerance: a mesh from the cache has to give the very same corners.
    EXPECT_EQ(cached.corners, baked.corners);

    // Other geometry is baked afresh and replaces the file.
    Box("Rock", {-10, 1, 10}, {2, 2, 2});
    // The new rock changes the hash of the geometry, so the stored file no longer matches. The
    // bake after this one is served from the cache, which shows that the file was replaced.
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Cache);

    // A damaged file is baked again, never read.
    const auto file = folder.Path() / "Navigation_Test.navmesh";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The last bake was served from this file, so it is complete on disk before it is cut in half.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
    EXPECT_EQ(PathStatus({-5, 0, 0}, {5, 0, 0}), NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationFixture, OnlyStaticSolidCollidersAreBaked) {
    // A trigger, a moving body and an agent's own collider are no ground to walk on.
    GameObject* trigger = Box("Zone", {0, 10, 0}, {10, 1, 10});
    // With its top at y = 10.5, the zone would be a floor of its own if it were baked.
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Crate", {0, 5, 0}, {4, 1, 4})->AddComponent<Rigidbody>();
    ASSERT_TRUE(nav->Bake());
    NavMeshHit hit;
    // The sample starts right on the zone's top. A baked zone would answer at distance 0 with y =
    // 10.5; the ground, 10.5 m below, is within the reach of 11 and answers instead. The crate is
    // tested the same way from its top at y = 5.5.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 10.5f, 0}, &hit, 11, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    ASSERT_TRUE(NavMesh::SamplePosition({0, 5.5f, 0}, &hit, 6, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);

    // A scene without ground has no mesh, and every question fails quietly.
    engine.NewEmptyScene("Empty");
    // The mesh of the scene before must be gone too, otherwise the queries below would still find
    // its ground.
    EXPECT_FALSE(nav->Bake());
    EXPECT_FALSE(nav->HasMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, &hit, 5, NavMesh::AllAreas));
    EXPECT_EQ(PathStatus({0, 0, 0}, {1, 0, 0}), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavigationFixture, AGroundKilometresWideBakesOnlyItsMiddle) {
    engine.NewEmptyScene("Vast");
    Box("Ground", {0, -0.5f, 0}, {40000, 1, 40000});
    // The capture has to exist before the bake, as it is the bake that logs the warning.
    LogCapture log;
    ASSERT_TRUE(nav->Bake());
    EXPECT_TRUE(log.Contains("only the middle 1024 m are walkable", LogLevel::Warning));
    NavMeshHit hit;
    // The middle 1024 m reach 512 m from the centre: 450 lies inside, while 700 lies outside
    // although the ground itself goes on to 20000.
    EXPECT_TRUE(NavMesh::SamplePosition({450, 0, -450}, &hit, 1, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({700, 0, 0}, &hit, 1, NavMesh::AllAreas));
}

TEST_F(NavigationFixture, AWideSceneBakesTheSameMeshEveryTime) {
    // Its tiles are built side by side: the mesh must not depend on which one was done first.
    engine.NewEmptyScene("Wide");
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    // The rocks stand every 20 m from x = -80 to 80, with z going through -30, 0 and 30. Rock 4
    // lands on the origin, in the way of the path asked for at the end.
    for (int i = 0; i < 9; ++i) Box("Rock " + std::to_string(i), {-80.0f + 20 * i, 1, 30.0f * (i % 3 - 1)}, {3, 2, 3});
    TempFolder folder("fp-navmesh-wide");
    nav->SetCacheFolder(folder.Path());
    const auto file = folder.Path() / "Wide.navmesh";
    std::optional<std::string> first;
    for (int bake = 0; bake < 3; ++bake) {
        // With the file gone the bake can't be served from the cache and has to build its tiles
        // again.
        std::filesystem::remove(file);
        ASSERT_TRUE(nav->Bake());
        EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
        // With a hundred tiles or more, the order in which they are finished has room to vary
        // between bakes.
        EXPECT_GE(nav->TileCount(), 100);
        // The file is written on another thread; reading it without this wait could find it
        // absent.
        nav->FinishCacheWrite();
        const std::optional<std::string> bytes = ReadFile(file);
        ASSERT_TRUE(bytes);
        if (first) EXPECT_TRUE(*bytes == *first) << "bake " << bake << " differs from the first";
        else first = bytes;
    }
    NavMeshHit hit;
    // Each corner lies 5 m in from the edges at 100, so the outermost tiles have to be there as
    // well.
    for (const Vector3& corner : {Vector3(-95, 0, -95), Vector3(95, 0, 95), Vector3(-95, 0, 95), Vector3(95, 0, -95)})
        EXPECT_TRUE(NavMesh::SamplePosition(corner, &hit, 1, NavMesh::AllAreas)) << corner.x << ", " << corner.z;
    EXPECT_EQ(PathStatus({-20, 0, -20}, {20, 0, 20}), NavMeshPathStatus::PathComplete);
}

// Every slot of the mesh holds the same tile, byte for byte (links included), under the same reference.
void ExpectSameMesh(const dtNavMesh& actual, const dtNavMesh& expected, const char* how) {
    // Adds the name of the comparison to each failure below, since one test calls this three
    // times.
    SCOPED_TRACE(how);
    ASSERT_EQ(actual.getMaxTiles(), expected.getMaxTiles());
    for (int i = 0; i < expected.getMaxTiles(); ++i) {
        const dtMeshTile* want = expected.getTile(i);
        const dtMeshTile* got = actual.getTile(i);
        // A slot without a header is empty. Both meshes must leave the same slots empty, and such
        // a slot has no data to compare.
        ASSERT_EQ(got->header != nullptr, want->header != nullptr) << "slot " << i;
        if (!want->header) continue;
        // A tile reference holds the slot and a counter of its reuse, so equal references mean
        // that the tiles were also placed in the same way.
        EXPECT_EQ(actual.getTileRef(got), expected.getTileRef(want)) << "slot " << i;
        // Must hold before the bytes are compared, because memcmp reads want->dataSize bytes from
        // both.
        ASSERT_EQ(got->dataSize, want->dataSize) << "slot " << i;
        EXPECT_EQ(std::memcmp(got->data, want->data, want->dataSize), 0) << "slot " << i;
    }
}

TEST_F(NavigationFixture, TilesBuiltSideBySideOrReadBackMatchTheTileCachesOwn) {
    // Several tiles, two floors over some of them (a deck on posts), walls and rocks to cut around,
    // steps about as high as a walker climbs.
    WallAcross(4);
    // The deck's underside is at y = 2.8, which leaves room to walk below it, so the tiles here
    // have two floors.
    Box("Deck", {8, 3, 8}, {10, 0.4f, 10});
    // The steps are 0.4, 0.6, 0.8 and 1.0 high, and each centre is at half the height, so they all
    // stand on the ground.
    for (int i = 0; i < 4; ++i) Box("Step " + std::to_string(i), {-12.0f, 0.2f + 0.1f * i, 6.0f + 3 * i}, {3, 0.4f + 0.2f * i, 2});
    for (int i = 0; i < 5; ++i) Box("Rock " + std::to_string(i), {-15.0f + 6 * i, 0.5f, -12.0f + 5 * i}, {2, 1, 2});
    const nav_detail::Geometry geometry = nav_detail::CollectGeometry(~0);
    const nav_detail::Grid grid = nav_detail::TileGrid(geometry, nav->settings);
    // Built once and handed to both meshes made from scratch, so that a difference can only come
    // from how their tiles were made.
    const std::vector<nav_detail::Layer> layers = nav_detail::BuildLayers(geometry, nav->settings, grid);

    NavMeshSystem::Impl oneByOne, sideBySide, readBack;
    ASSERT_TRUE(oneByOne.Create(geometry, nav->settings, layers));
    // The reference: the tile cache builds its own tiles one at a time, row by row.
    for (int ty = 0; ty < grid.height; ++ty)
        for (int tx = 0; tx < grid.width; ++tx) oneByOne.tileCache->buildNavMeshTilesAt(tx, ty, oneByOne.mesh);
    int built = 0, upper = 0;
    // The cast is needed because Detour makes only the const getTile public. A layer above 0 is a
    // second floor over the same tile.
    for (int i = 0; i < oneByOne.mesh->getMaxTiles(); ++i)
        if (const dtMeshHeader* h = static_cast<const dtNavMesh*>(oneByOne.mesh)->getTile(i)->header) ++built, upper += h->layer > 0;
    // Guards the comparison: with few tiles, or none with an upper floor, equal meshes would prove
    // little.
    EXPECT_GE(built, 9);
    EXPECT_GE(upper, 1);

    ASSERT_TRUE(sideBySide.Create(geometry, nav->settings, layers));
    std::vector<nav_detail::MeshTile> tiles;
    // Besides filling the mesh, this hands out the finished tiles, which are what the cache file
    // stores further down.
    sideBySide.BuildTiles(grid, &tiles);
    ExpectSameMesh(*sideBySide.mesh, *oneByOne.mesh, "built side by side");

    TempFolder folder("fp-navmesh-tiles");
    const auto file = folder.Path() / "tiles.navmesh";
    // The hash covers the geometry and the settings; the file is written and read with the same
    // one, so it is accepted.
    const uint64_t hash = nav_detail::GeometryHash(geometry, nav->settings);
    ASSERT_TRUE(nav_detail::WriteCache(file, hash, layers, tiles));
    std::optional<nav_detail::CacheContents> cached = nav_detail::ReadCache(file, hash, grid);
    ASSERT_TRUE(cached);
    // The layers are moved out of the cached contents, which leaves the tiles there for AddTiles.
    ASSERT_TRUE(readBack.Create(geometry, nav->settings, std::move(cached->layers)));
    readBack.AddTiles(cached->tiles);
    ExpectSameMesh(*readBack.mesh, *oneByOne.mesh, "read back from the cache");

    // An obstacle rebuilds the tiles it touches from the layers, whichever way the mesh was made.
    for (NavMeshSystem::Impl* m : {&oneByOne, &readBack}) {
        const float base[3] = {4, 0, 0};
        dtObstacleRef ref = 0;
        // addObstacle only queues a request. The tiles are rebuilt by update, a little per call,
        // so it is repeated until it reports that nothing is left.
        ASSERT_FALSE(dtStatusFailed(m->tileCache->addObstacle(base, 2.5f, 2, &ref)));
        bool upToDate = false;
        while (!upToDate) m->tileCache->update(0, m->mesh, &upToDate);
    }
    ExpectSameMesh(*readBack.mesh, *oneByOne.mesh, "read back, then cut by an obstacle");
}

TEST_F(NavigationFixture, TheCacheReadAsTheSceneLoadsServesItsFirstBakeOnly) {
    TempFolder folder("fp-navmesh-early");
    nav->SetCacheFolder(folder.Path());
    Box("Wall", {0, 1, 0}, {1, 2, 20});
    ASSERT_TRUE(nav->Bake());
    NavMeshPath baked;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, baked);
    const auto file = folder.Path() / "Navigation_Test.navmesh";

    // Called by hand to start the early read that the next bake takes over.
    nav->OnSceneLoaded(*engine.ActiveScene());
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Cache);
    NavMeshPath cached;
    NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, cached);
    EXPECT_EQ(cached.corners, baked.corners);

    // A later bake reads the file as it is now, and a damaged file read early is reported by the
    // bake that takes it, once.
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "read as the scene loads" : "read by the bake");
        // The bake before this may still be writing; cutting the file during that write would
        // leave its content to chance.
        nav->FinishCacheWrite();
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        if (early) nav->OnSceneLoaded(*engine.ActiveScene());
        // The capture starts after the early read, so the warning counted below has to come from
        // the bake.
        LogCapture log;
        ASSERT_TRUE(nav->Bake());
        // In the first round this also shows that the good contents read early before were used
        // up: had they been kept, the source would be Cache.
        EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
        EXPECT_TRUE(log.Contains("is damaged", LogLevel::Warning));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

TEST_F(NavigationFixture, ABakesCacheFileIsInPlaceWhenItsSceneUnloads) {
    // The file is written on another thread; leaving the scene waits for it.
    TempFolder folder("fp-navmesh-unload");
    nav->SetCacheFolder(folder.Path());
    WallAcross(4);
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
    // No FinishCacheWrite is called here, so it is the change of scene that has to wait for the
    // file.
    engine.NewEmptyScene("Elsewhere");
    // Loaded without a hash, so this checks that the file is whole and not that it fits a scene.
    const std::optional<nav_detail::CacheFile> file = nav_detail::LoadCacheFile(folder.Path() / "Navigation_Test.navmesh");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->damaged);
    EXPECT_FALSE(file->contents.tiles.empty());
}

TEST_F(NavigationFixture, ACacheOfAnEarlierLayoutIsBakedAgainWithoutAWarning) {
    TempFolder folder("fp-navmesh-old");
    nav->SetCacheFolder(folder.Path());
    ASSERT_TRUE(nav->Bake());
    // The file is edited by hand below, so the write must be over first.
    nav->FinishCacheWrite();
    const auto file = folder.Path() / "Navigation_Test.navmesh";
    std::optional<std::string> bytes = ReadFile(file);
    ASSERT_TRUE(bytes);
    const uint32_t earlier = 2; // the version follows the 8-byte magic
    std::memcpy(bytes->data() + 8, &earlier, sizeof earlier);
    ASSERT_TRUE(WriteFileAtomic(file, *bytes));

    LogCapture log;
    // The rest of the file is intact and only the version differs, so it counts as out of date and
    // not as damaged.
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Baked);
    EXPECT_FALSE(log.Contains("damaged", LogLevel::Warning));
    // The bake above replaced the old file, so this one finds a current version.
    ASSERT_TRUE(nav->Bake());
    EXPECT_EQ(nav->LastBakeSource(), NavMeshSystem::BakeSource::Cache);
}

} // namespace
} // namespace fp::test
