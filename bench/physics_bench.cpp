// Physics budgets: look-rays against a populated scene, and trigger bookkeeping for many zones.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using namespace fp;

void AddTerrain(Engine& engine, float size) {
    GameObject* land = engine.CreateObject("Terrain");
    // Shifts the field by half its size to centre it on the origin: a size of 400 spans -200 to
    // 200 on x and z.
    land->GetTransform().SetPosition({-size / 2, 0, -size / 2});
    const int n = 129;
    // Stored row by row with i running fastest: the sample at i 3, j 2 has index 2 * 129 + 3 =
    // 261. The waves keep the values between 0.25 and 0.75.
    std::vector<float> h(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) h[j * n + i] = 0.5f + 0.25f * std::sin(i * 0.1f) * std::cos(j * 0.13f);
    land->AddComponent<TerrainCollider>()->SetHeights(n, {size, 20, size}, h);
}

// 2,000 trees, rocks and crates on a height field; 100 look-rays a frame from a walking eye.
void BM_LookRays(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    const float size = 400;
    AddTerrain(engine, size);
    // A fixed seed gives the same layout in each run, so times can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> xz(-size / 2, size / 2);
    for (int i = 0; i < 2000; ++i) {
        GameObject* g = engine.CreateObject("Prop");
        // Layer and shape follow the same remainder: capsules are on layer 8, spheres on 9 and
        // boxes on 10.
        g->SetLayer(8 + i % 3);
        g->GetTransform().SetPosition({xz(rng), 10, xz(rng)});
        switch (i % 3) {
        case 0: { auto* c = g->AddComponent<CapsuleCollider>(); c->SetRadius(0.4f); c->SetHeight(8); break; }
        case 1: g->AddComponent<SphereCollider>()->SetRadius(1.2f); break;
        default: g->AddComponent<BoxCollider>()->SetSize({1, 1, 1}); break;
        }
    }
    // Brings the new colliders into the physics world before the first ray, outside the timed
    // loop.
    PhysicsWorld::Get().Sync();
    int frame = 0;
    int hits = 0;
    for (auto _ : state) {
        // The eye circles the origin at a radius of 100, about 1 unit a frame, so a round takes
        // some 628 frames.
        const Vector3 eye(std::sin(frame * 0.01f) * 100, 12, std::cos(frame * 0.01f) * 100);
        for (int r = 0; r < 100; ++r) {
            // Ray r + 1 of one frame has the heading of ray r in the next, but not its reach,
            // which cycles through 6, 26, 46 and 66.
            const float a = (frame + r) * 0.37f;
            RaycastHit hit;
            if (Physics::Raycast(eye, {std::sin(a), -0.1f, std::cos(a)}, hit, 6 + (r % 4) * 20, Physics::AllLayers, QueryTriggerInteraction::Ignore))
                ++hits;
        }
        ++frame;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_LookRays)->Unit(benchmark::kMicrosecond);

// 200 static trigger zones and a player-like body with a trigger sensor walking through them:
// one fixed step including the enter, stay and exit bookkeeping.
void BM_TriggerZones(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    GameObject* ground = engine.CreateObject("Ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
    for (int i = 0; i < 200; ++i) {
        GameObject* z = engine.CreateObject("Zone");
        // A grid of 20 by 10, with 6 between centres and 1 between edges: zone 45 is at x -30, z
        // -18. Zones 100 to 119 lie at z 0, on the player's path.
        z->GetTransform().SetPosition({(i % 20) * 6.0f - 60, 1, (i / 20) * 6.0f - 30});
        auto* b = z->AddComponent<BoxCollider>();
        b->SetSize({5, 3, 5});
        b->SetIsTrigger(true);
    }
    GameObject* player = engine.CreateObject("Player");
    player->GetTransform().SetPosition({-60, 1, 0});
    player->AddComponent<CapsuleCollider>()->SetHeight(1.8f);
    auto* sensor = player->AddComponent<SphereCollider>();
    sensor->SetRadius(1);
    sensor->SetIsTrigger(true);
    auto* rb = player->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    for (auto _ : state) {
        // Set again before each step, so that contacts and gravity do not build up a change of
        // speed. At 6 * 0.02 = 0.12 a step, the next zone is 50 steps away.
        rb->SetVelocity({6, 0, 0});
        // The last zone on the path ends at x 56.5, so the sensor of radius 1 has left it before
        // the jump back. At -60 the player stands in the first zone again.
        if (player->GetTransform().Position().x > 60) player->GetTransform().SetPosition({-60, 1, 0});
        world.FixedStep(0.02f);
    }
    benchmark::DoNotOptimize(world.TrackedTriggerPairCount());
}
BENCHMARK(BM_TriggerZones)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The player's ground check: a sphere swept down from the middle of its own capsule, with
// nothing below within reach. The first case sweeps from inside the capsule, the second from
// beside it; both should cost about the same.
void RunGroundSweep(benchmark::State& state, float sideways) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    GameObject* player = engine.CreateObject("Player");
    player->GetTransform().SetPosition({0, 10, 0});
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.35f);
    player->AddComponent<Rigidbody>()->SetUseGravity(false);
    PhysicsWorld::Get().Sync();
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        // The sphere has 0.9 of the capsule's radius, 0.315. Its lowest point ends at 10 - 0.6 -
        // 0.315 = 9.085, just below the capsule's bottom at 9.1.
        if (Physics::SphereCast({sideways, 10, 0}, 0.35f * 0.9f, {0, -1, 0}, hit, 0.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
            ++hits;
    }
    benchmark::DoNotOptimize(hits);
}
void BM_GroundSweepInsideOwnCapsule(benchmark::State& state) { RunGroundSweep(state, 0); }
void BM_GroundSweepBesideCapsule(benchmark::State& state) { RunGroundSweep(state, 3); }
BENCHMARK(BM_GroundSweepInsideOwnCapsule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundSweepBesideCapsule)->Unit(benchmark::kMicrosecond);

// One moving body over a large field of static props that never move: a fixed step.
void BM_StepOneBodyOver32kStaticProps(benchmark::State& state) {
    Engine engine;
    engine.NewEmptyScene("Bench");
    for (int i = 0; i < 32000; ++i) {
        GameObject* g = engine.CreateObject("Prop");
        // Rows of 180 props, 4 apart: prop 181 is at x -356, z -356.
        g->GetTransform().SetPosition({static_cast<float>(i % 180) * 4 - 360, 0.5f, static_cast<float>(i / 180) * 4 - 360});
        g->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    GameObject* ball = engine.CreateObject("Ball");
    ball->GetTransform().SetPosition({1.5f, 3, 1.5f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    // Without gravity the ball keeps its height of 3, its lowest point at 2.5, clear of the props'
    // tops at 1.
    rb->SetUseGravity(false);
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync();
    int frame = 0;
    for (auto _ : state) {
        // 100 steps out and 100 back, at 2 * 0.02 = 0.04 each, keep the ball within a stretch of
        // about 4 units however long the run is.
        rb->SetVelocity({frame++ % 200 < 100 ? 2.0f : -2.0f, 0, 0});
        world.FixedStep(0.02f);
    }
}
BENCHMARK(BM_StepOneBodyOver32kStaticProps)->Unit(benchmark::kMicrosecond);

} // namespace
