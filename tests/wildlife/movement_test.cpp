// An animal's legs on a real navigation mesh: route way-points, patrolling, chasing around a
// wall, and what a goal does to the movement state.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "wildlife/AIMovementController.h"
#include "wildlife/AIRouteController.h"
#include "wildlife/AnimalController.h"
#include "wildlife/CombatActorRegistry.h"
#include "wildlife/ComplexHittableCollider.h"
#include "wildlife/Fakes.h"
#include "wildlife/MovementBarrier.h"
#include "wildlife/Route.h"

#include <gtest/gtest.h>

#include <set>

namespace fp::test {
namespace {

// Sets wolves on a flat, walkable ground and checks where their legs take them and which movement
// state they announce. Real agents do the walking, while fake senses name the victim, so no test
// depends on sight. A scene is laid out first, then the wolf gets its route or victim, and only
// then is it wired, after which its goals arrive by themselves as frames run. The wolves share the
// fixture's one config, so a change there reaches them all.
struct MovementFixture : ::testing::Test {
    Engine engine;
    AnimalConfig config;

    MovementFixture() {
        engine.NewEmptyScene("Movement Test");
        NavMeshSystem::Get().SetCacheFolder({});
        engine.CreateObject("Registry")->AddComponent<CombatActorRegistry>();
        // The box is 1 high and centred at -0.5, which puts its top at height 0, where the animals
        // are placed.
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60});
        // The two speeds differ so that the agent's speed alone tells walking from running.
        config.MovementSettings.WalkSpeed = 2;
        config.MovementSettings.RunSpeed = 6;
    }

    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }
    // The points are made in index order as children of the route object, and before Init, because
    // that parentage is all that ties them to the route.
    AI::Route* Route(std::vector<Vector3> points) {
        GameObject* r = engine.CreateObject("Route");
        for (size_t i = 0; i < points.size(); ++i)
            engine.CreateObject("Point " + std::to_string(i), &r->GetTransform())->GetTransform().SetPosition(points[i]);
        auto* route = r->AddComponent<AI::Route>();
        route->Init();
        return route;
    }
    // A wolf: fighter with hand-set senses, shared health, agent, legs and route.
    AIMovementController* Wolf(const Vector3& at) {
        GameObject* g = engine.CreateObject("Wolf");
        g->GetTransform().SetPosition(at);
        g->AddComponent<ComplexHittableCollider>();
        g->AddComponent<FakeSenses>();
        ReadContext ctx;
        // The goal flag is set through the type's JSON reader, the way scene data would set it.
        // The tests rely on the fighter picking its own goals once wired.
        CombatActor::StaticType().Read(g->AddComponent<CombatActor>(), Json{{"_canUpdateGoal", true}}, ctx);
        g->AddComponent<NavMeshAgent>();
        g->AddComponent<AIRouteController>();
        auto* animal = g->AddComponent<AnimalController>();
        // This is a pointer to the fixture's config, not a copy, so the barrier test can change
        // the ignore list between wolves.
        animal->Config = &config;
        return g->AddComponent<AIMovementController>();
    }
    // Wires the components on the wolf and its children, inactive ones too. Listeners that must
    // hear the first state have to be attached before this call.
    static void Wire(AIMovementController* legs) {
        for (IEventable* e : legs->GetGameObject().GetComponentsInChildren<IEventable>(true)) e->SetEvents();
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60), 1.0f / 60); }
};

TEST_F(MovementFixture, RouteIndicesWrapAndStayClose) {
    GameObject* g = engine.CreateObject("Walker");
    g->GetTransform().SetPosition({3, 0, 3});
    auto* legs = g->AddComponent<AIRouteController>();
    EXPECT_EQ(legs->GetCurrentPosition(), Vector3(3, 0, 3)); // no route: stays where it started

    legs->SetRoute(Route({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}));
    legs->ChangePosition(1);
    EXPECT_EQ(legs->CurrentIndex(), 1);
    legs->ChangePosition(3);
    EXPECT_EQ(legs->CurrentIndex(), 0); // from the last back to the first
    std::set<int> near;
    // The pick is random around the current index 0. With a reach of 1 it may give 3, by wrapping
    // backwards, 0 or 1, but not the opposite corner 2. A hundred draws make missing one of the
    // three practically impossible.
    for (int i = 0; i < 100; ++i) near.insert(legs->GetClosePositionIndex(1));
    EXPECT_EQ(near, (std::set<int>{3, 0, 1}));

    legs->SetRoute(Route({{0, 0, 0}, {5, 0, 0}}));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(legs->GetClosePositionIndex(1), 1); // the other one
    legs->SetRoute(Route({{0, 0, 0}}));
    // A route with one point has no other to offer, so the pick falls back to the point itself.
    EXPECT_EQ(legs->GetClosePositionIndex(1), 0);
}

TEST_F(MovementFixture, APatrollingWolfWalksItsRoute) {
    AIMovementController* legs = Wolf({0, 0, 0});
    auto* route = legs->GetGameObject().GetComponent<AIRouteController>();
    route->SetRoute(Route({{8, 0, 0}, {8, 0, 8}, {0, 0, 8}}));
    std::vector<MovementState> states;
    legs->StateChanged.Attach([&](MovementState s) { states.push_back(s); });
    Wire(legs);
    Seconds(0.6f); // the first goal comes half a second after wiring
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), MovementState::Walk);
    auto* agent = legs->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->Speed(), 2);
    std::set<int> visited;
    // At speed 2, thirty seconds cover 60 units, while walking the three points in order takes 24.
    // A frame moves the wolf about 0.03, so it cannot skip over a 0.6 radius between two checks.
    for (int i = 0; i < 60 * 30; ++i) {
        engine.Step(1.0f / 60);
        for (int p = 0; p < 3; ++p)
            if (glm::distance(legs->GetTransform().Position(), route->GetRoute()->GetPosition(p)) < 0.6f) visited.insert(p);
    }
    EXPECT_EQ(visited.size(), 3u);
}

TEST_F(MovementFixture, AChasingWolfRunsAroundTheWallAndStopsToStrike) {
    // The wall spans x from -10 to 10 and z from 4.5 to 5.5, right across the straight line to the
    // player. It has to stand before the bake, or the mesh would lead through it.
    Box("Wall", {0, 1, 5}, {20, 2, 1});
    NavMeshSystem::Get().Bake();
    AIMovementController* legs = Wolf({0, 0, 0});
    GameObject* player = engine.CreateObject("Player");
    player->GetTransform().SetPosition({0, 0, 10});
    player->AddComponent<FakeHealth>();
    CombatActor* prey = player->AddComponent<CombatActor>();
    // One frame lets the new components start before the wolf is wired.
    engine.Step(1.0f / 60);

    CombatActor* fighter = legs->GetComponent<CombatActor>();
    CombatActorData d;
    d.Threat = 6;
    d.AttackRange = 1.5f;
    fighter->SetCombatActorData(d);
    legs->GetComponent<FakeSenses>()->victim = prey;
    Wire(legs);
    Seconds(0.6f);
    EXPECT_EQ(legs->State(), MovementState::Run);
    EXPECT_FLOAT_EQ(legs->GetComponent<NavMeshAgent>()->Speed(), 6);
    bool throughWall = false;
    // The way around a wall end is about 23 units, some four seconds at speed 6, so twenty seconds
    // is a generous limit that only ends a failed chase.
    for (int i = 0; i < 60 * 20 && fighter->GetGoal() != CombatGoal::Attack; ++i) {
        engine.Step(1.0f / 60);
        const Vector3 p = legs->GetTransform().Position();
        // Checked in each frame, since the final position would not show a shortcut. A running
        // wolf moves 0.1 a frame and cannot jump a wall 1 thick.
        throughWall |= std::abs(p.z - 5) < 0.5f && std::abs(p.x) < 10;
    }
    EXPECT_FALSE(throughWall);
    EXPECT_EQ(fighter->GetGoal(), CombatGoal::Attack);
    EXPECT_EQ(legs->State(), MovementState::Attack);
    // The attack range is 1.5, and the extra 0.1 allows for one frame of running.
    EXPECT_LT(glm::distance(legs->GetTransform().Position(), player->GetTransform().Position()), 1.6f);
}

TEST_F(MovementFixture, AHunterStopsShortOfItsVictimsBarrierUnlessItsSpeciesIgnoresIt) {
    NavMeshSystem::Get().Bake();
    auto kind = std::make_unique<AI::MovementBarrierType>();
    kind->SetName("Torch");
    // The barrier kind must be in the content before the player's JSON names it as Torch. Both
    // passes use this same asset, and the ignore list compares against it.
    auto* torchKind = static_cast<AI::MovementBarrierType*>(&engine.GetContent().AddAsset(std::move(kind)));
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "kept away");
        config.MovementSettings.BarrierIgnoreList.clear();
        if (ignored) config.MovementSettings.BarrierIgnoreList.push_back(torchKind);
        AIMovementController* legs = Wolf({-10, 0, 0});
        Json j = {{"name", "Player"}, {"components", Json::array({{{"type", "TorchMovementBarrier"}, {"fields", {{"_inactiveRadius", 5}, {"_movementBarrierType", "Torch"}}}}})}};
        GameObject* player = engine.InstantiateJson(j, "test");
        player->GetTransform().SetPosition({10, 0, 0});
        player->AddComponent<FakeHealth>();
        player->AddComponent<CombatActor>();
        auto* torch = player->GetComponent<AI::TorchMovementBarrier>();
        // The torch sits on the player, which Wire does not reach, so it is wired by hand.
        torch->SetEvents();
        engine.Step(1.0f / 60);
        CombatActorData d;
        d.Threat = 6;
        d.AttackRange = 1.5f;
        legs->GetComponent<CombatActor>()->SetCombatActorData(d);
        legs->GetComponent<FakeSenses>()->victim = player->GetComponent<CombatActor>();
        Wire(legs);
        // Eight seconds at speed 6 would cover 48 units, and the two start 20 apart. A wolf still
        // far off has therefore been stopped, not caught on its way.
        Seconds(8);
        const float gap = glm::distance(legs->GetTransform().Position(), player->GetTransform().Position());
        // The barrier's radius is 5. A wolf that ignores it closes to its attack range of 1.5,
        // while one that respects it must stay outside, with half a unit of tolerance.
        if (ignored) EXPECT_LT(gap, 1.6f);
        else EXPECT_GT(gap, 4.5f);
        torch->ClearEvents();
        Object::Destroy(&legs->GetGameObject());
        Object::Destroy(player);
        // The step lets the destruction go through before the next pass puts a new pair in the
        // same places.
        engine.Step(1.0f / 60);
    }
}

TEST_F(MovementFixture, ScoutKeepsWhatItWasDoingAndDeathStopsTheLegs) {
    AIMovementController* legs = Wolf({0, 0, 0});
    legs->GetComponent<AIRouteController>()->SetRoute(Route({{8, 0, 0}, {8, 0, 8}}));
    // The goal is handed over directly and the wolf is not wired yet, so no goal of its own can
    // interfere with the counts below.
    legs->OnTargetChanged(AITarget::Patrol);
    const Vector3 destination = legs->GetComponent<NavMeshAgent>()->Destination();
    int raised = 0;
    legs->StateChanged.Attach([&](MovementState) { ++raised; });
    legs->OnTargetChanged(AITarget::Scout);
    EXPECT_EQ(legs->State(), MovementState::Walk);
    EXPECT_EQ(legs->GetComponent<NavMeshAgent>()->Destination(), destination);
    EXPECT_EQ(raised, 0);
    legs->OnTargetChanged(AITarget::Patrol); // the same goal again still announces its state
    EXPECT_EQ(raised, 1);

    AI::Route* freed = nullptr;
    auto token = AIMovementController::OnClearRoute.Attach([&](AI::Route* r) { freed = r; });
    // Wiring comes before the death is raised, because that is what connects the legs to the
    // animal's event.
    Wire(legs);
    legs->GetComponent<AnimalController>()->OnDeath.Raise();
    EXPECT_FALSE(legs->IsAlive());
    // The event carries the route the wolf was walking, and the route controller still returns
    // that route after the death.
    EXPECT_EQ(freed, legs->GetComponent<AIRouteController>()->GetRoute());
    EXPECT_FALSE(legs->GetComponent<NavMeshAgent>()->Enabled());
    // The event is static and the listener writes to a local variable, so it must be detached
    // before the test returns.
    AIMovementController::OnClearRoute.Detach(token);
}

} // namespace
} // namespace fp::test
