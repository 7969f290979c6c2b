// The bow's arrows: a shot at a target that takes no damage leaves an arrow to pick up, the same
// pooled arrow takes its old pick-up back on its next flight, a shot into nothing goes back to
// the pool, and an arrow stuck in an object that is destroyed returns to the pool.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/ObjectPool.h"
#include "player/Arrow.h"
#include "items/CollectableResource.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

class Arrows : public ::testing::Test {
protected:
    Arrows() {
        engine.NewEmptyScene("Range");
        target = engine.CreateObject("Tree Trunk");
        target->GetTransform().SetPosition({0, 1, 10});
        target->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    }
    Arrow* Shoot(const Vector3& at) {
        GameObject* g = ObjectPool::Get().Spawn("Arrow", nullptr, {0, 1, 0}, Quaternion(1, 0, 0, 0));
        Arrow* arrow = g ? g->GetComponent<Arrow>() : nullptr;
        if (arrow) arrow->StartFlying(at, nullptr, nullptr);
        return arrow;
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine.Step(1.0f / 60);
    }

    Engine engine;
    GameObject* target = nullptr;
};

TEST_F(Arrows, AShotAtATrunkLeavesAnArrowToPickUpThatTheNextFlightTakesBack) {
    Arrow* arrow = Shoot({0, 1, 10});
    ASSERT_NE(arrow, nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(arrow->IsFlying());
    EXPECT_EQ(arrow->StuckIn(), target);
    GameObject* pickup = arrow->Collectable();
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->ActiveSelf());
    EXPECT_EQ(pickup->GetTransform().Parent(), nullptr) << "the pick-up lies in the world";
    EXPECT_FALSE(pickup->GetComponent<CollectableResource>()->IsCollected());
    EXPECT_NEAR(pickup->GetTransform().Position().z, 9.5f, 0.8f);

    arrow->Destroy();
    Seconds(0.1f);
    Arrow* again = Shoot({0, 1, 10});
    EXPECT_EQ(again, arrow) << "the pool gives the same arrow back";
    EXPECT_FALSE(pickup->ActiveSelf());
    EXPECT_EQ(pickup->GetTransform().Parent(), &arrow->GetTransform());
}

TEST_F(Arrows, AShotIntoNothingAndAnArrowInADestroyedObjectGoBackToThePool) {
    Arrow* miss = Shoot({0, 1, -50});
    Seconds(4.5f);
    EXPECT_FALSE(miss->GetGameObject().ActiveSelf());
    EXPECT_EQ(ObjectPool::Get().AvailableCount("Arrow"), 1);

    Arrow* stuck = Shoot({0, 1, 10});
    Seconds(0.5f);
    ASSERT_TRUE(stuck->IsStuck());
    Object::Destroy(target);
    Seconds(0.1f);
    EXPECT_FALSE(stuck->GetGameObject().ActiveSelf());
    EXPECT_EQ(ObjectPool::Get().AvailableCount("Arrow"), 1);
}

} // namespace
} // namespace fp::test
