// How small animals hop and what keeps animals away: hop arcs and their timing, the torch's
// reach around the player, a bonfire's obstacle growing while it burns, and a hunting animal
// stopping short of a barrier it does not ignore.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "items/InventoryManager.h"
#include "items/ItemKinds.h"
#include "wildlife/MovementBarrier.h"
#include "wildlife/TransformMovementComponent.h"
#include "world/BonfireHealth.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Checks hopping movement and the two barriers, each in its own small scene. A hop is started by
// SetDestination and then advanced by engine steps, so the tests count steps to measure its time.
// The barriers react to events: the bonfire's to its health change, the torch's to the static
// inventory events. The bonfire eases its obstacle's radius over several frames, while the torch
// radius changes as soon as the event is raised.
struct HopFixture : ::testing::Test {
    Engine engine;
    AI::TransformMovementComponent* hopper = nullptr;
    HopFixture() {
        engine.NewEmptyScene("Hop Test");
        hopper = engine.CreateObject("Hare")->AddComponent<AI::TransformMovementComponent>();
        hopper->SetSpeed(1);
    }
};

TEST_F(HopFixture, ATenMetreHopAtSpeedOneLastsFourTenthsOfASecondAndPeaksTenAboveTheLine) {
    // Stepping by the fixed interval lets the number of steps stand for the hop's duration.
    const float step = Time::fixedDeltaTime();
    hopper->SetDestination({10, 0, 0});
    float peak = 0;
    int steps = 0;
    // The cap ends the loop if a hop never finishes, so the test fails instead of hanging.
    while (hopper->IsHopping() && steps < 1000) {
        engine.Step(step);
        peak = std::max(peak, hopper->GetTransform().Position().y);
        ++steps;
    }
    EXPECT_NEAR(steps * step, 0.4f, 2 * step);
    // The height is sampled once a step and can miss the very top, hence the tolerance.
    EXPECT_NEAR(peak, 10, 0.2f);
    EXPECT_NEAR(hopper->GetTransform().Position().x, 10, 1e-4f);
    EXPECT_TRUE(hopper->ShouldUpdatePath());
}

TEST_F(HopFixture, TheArcAndItsEnds) {
    struct Case {
        float progress;
        Vector3 at;
    };
    // Halfway along, the straight line from height 2 to height 4 is at 3, and the arc's height of
    // 1 lifts it to 4. At both ends the arc adds nothing.
    for (const Case c : {Case{0, {0, 2, 0}}, Case{0.5f, {2, 3 + 1, 0}}, Case{1, {4, 4, 0}}})
        EXPECT_EQ(AI::TransformMovementComponent::Parabola({0, 2, 0}, {4, 4, 0}, 1, c.progress), c.at) << c.progress;
}

TEST_F(HopFixture, AHopToWhereItStandsIsOverAndTheSameDestinationAgainStartsAfresh) {
    // A hop of no length must count as finished at once, and the step after it must not bring it
    // back.
    hopper->SetDestination(hopper->GetTransform().Position());
    EXPECT_FALSE(hopper->IsHopping());
    engine.Step(0.02f);
    EXPECT_FALSE(hopper->IsHopping());
    hopper->SetDestination({4, 0, 0});
    for (int i = 0; i < 3; ++i) engine.Step(Time::fixedDeltaTime());
    const float midway = hopper->GetTransform().Position().x;
    ASSERT_GT(midway, 0);
    // Repeating the destination is not ignored: progress returns to zero and the new arc begins at
    // the current point in the air.
    hopper->SetDestination({4, 0, 0});
    EXPECT_FLOAT_EQ(hopper->Progress(), 0);
    EXPECT_GT(hopper->GetTransform().Position().y, 0); // from where it was in the air
}

struct BonfireBarrierFixture : ::testing::Test {
    Engine engine;
    BonfireHealth* fire = nullptr;
    NavMeshObstacle* obstacle = nullptr;
    BonfireBarrierFixture() {
        engine.NewEmptyScene("Barrier Test");
        Json j = {{"name", "Bonfire"},
                  {"components", Json::array({{{"type", "BonfireHealth"}},
                                              {{"type", "NavMeshObstacle"}, {"fields", {{"radius", 0.5}}}},
                                              {{"type", "BonfireMovementBarrier"}, {"fields", {{"_activeRadius", 4}, {"_inactiveRadius", 0.5}}}}})}};
        GameObject* g = engine.InstantiateJson(j, "test");
        fire = g->GetComponent<BonfireHealth>();
        obstacle = g->GetComponent<NavMeshObstacle>();
        engine.Step(0.02f);
    }
    // Setting the health tells nobody, so the event is raised by hand for the barrier to notice.
    void Burn(int health) {
        fire->CurrentHealth = health;
        fire->OnChangeHealth.Raise();
    }
};

TEST_F(BonfireBarrierFixture, TheObstacleGrowsOverThreeSecondsWhenLitAndShrinksWhenOut) {
    Burn(10);
    // 75 steps of 0.02 s are 1.5 s, half of the growth: 0.5 + 1.75 = 2.25.
    engine.RunFrames(75, 0.02f);
    EXPECT_NEAR(obstacle->Radius(), 0.5f + 3.5f / 2, 0.1f);
    Burn(9); // still burning: the growth carries on, not over again
    // This brings the total to 151 steps, just over three seconds. Had the second Burn restarted
    // the growth, the radius would still be well short of 4.
    engine.RunFrames(76, 0.02f);
    EXPECT_FLOAT_EQ(obstacle->Radius(), 4);
    Burn(0);
    engine.RunFrames(151, 0.02f);
    EXPECT_FLOAT_EQ(obstacle->Radius(), 0.5f);
}

TEST(TorchBarrier, ATorchInHandWidensTheRadiusAndAnythingElseNarrowsIt) {
    Engine engine;
    engine.NewEmptyScene("Torch Test");
    Json j = {{"name", "Player"}, {"components", Json::array({{{"type", "TorchMovementBarrier"}, {"fields", {{"_activeRadius", 8}, {"_inactiveRadius", 1}}}}})}};
    auto* torch = engine.InstantiateJson(j, "test")->GetComponent<AI::TorchMovementBarrier>();
    torch->SetEvents();
    EXPECT_FLOAT_EQ(torch->GetRadius(), 1);
    InventoryManager::OnGettingTool.Raise(Tool::ToolTypes::Torch);
    EXPECT_FLOAT_EQ(torch->GetRadius(), 8);
    InventoryManager::OnGettingTool.Raise(Tool::ToolTypes::Axe);
    EXPECT_FLOAT_EQ(torch->GetRadius(), 1);
    InventoryManager::OnGettingTool.Raise(Tool::ToolTypes::Torch);
    // Even a null weapon counts as something other than a torch in hand.
    InventoryManager::OnGettingWeapon.Raise(nullptr);
    EXPECT_FLOAT_EQ(torch->GetRadius(), 1);
    InventoryManager::OnGettingTool.Raise(Tool::ToolTypes::Torch);
    InventoryManager::OnClearActiveSlot.Raise();
    EXPECT_FLOAT_EQ(torch->GetRadius(), 1);
    // The inventory events are static and outlive this scene, so the barrier unsubscribes before
    // the engine goes.
    torch->ClearEvents();
}

} // namespace
} // namespace fp::test
