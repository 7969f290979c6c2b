// The player's own warmth: clothes by their wear, bonfire and temperature zones entered and left,
// and the torch in the hands.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "items/Item.h"
#include "items/Slot.h"
#include "player/PlayerTemperature.h"
#include "player/TemperatureZone.h"
#include "world/BonfireHealth.h"
#include "world/BonfireWarmZone.h"

#include <gtest/gtest.h>

#include <memory>

namespace fp::test {
namespace {

TEST(PlayerTemperature, ClothWarmthFallsWithWear) {
    struct Case { float warmth; float condition; float expected; };
    // Wear costs up to 70 percent of the warmth: the result is warmth x (0.3 + 0.7 x condition /
    // 100). A warmth of 10 at condition 50 gives 3 + 3.5 = 6.5, and at condition 0 the last 3
    // remain.
    for (const Case& c : {Case{10, 100, 10}, Case{10, 50, 6.5f}, Case{10, 1, 3.07f}, Case{10, 0, 3}, Case{4, 75, 3.3f}})
        EXPECT_NEAR(PlayerTemperature::CalculateClothTemperature(c.warmth, c.condition), c.expected, 1e-4f)
            << c.warmth << " at " << c.condition;
}

class Warmth : public ::testing::Test {
protected:
    Warmth() {
        engine.NewEmptyScene("Warmth");
        temperature = engine.CreateObject("Player")->AddComponent<PlayerTemperature>();
        ReadContext ctx;
        TypeOf<PlayerTemperature>().Read(temperature, Json{{"_torchTemperature", 12}}, ctx);
    }
    // The tests hand these colliders straight to OnZoneEnter and OnZoneExit, so no physics contact
    // is needed. The zone has to be found from the collider, hence both components on one object.
    Collider& Zone(float offset, bool freezeUI) {
        GameObject* g = engine.CreateObject("Zone");
        auto* zone = g->AddComponent<TemperatureZone>();
        ReadContext ctx;
        TypeOf<TemperatureZone>().Read(zone, Json{{"_temperature", offset}, {"_isNeedToShowFreezeUI", freezeUI}}, ctx);
        return *g->AddComponent<BoxCollider>();
    }
    Collider& Fire() {
        GameObject* g = engine.CreateObject("Bonfire");
        g->AddComponent<BonfireHealth>()->CurrentHealth = 60;
        g->AddComponent<BonfireWarmZone>();
        return *g->AddComponent<BoxCollider>();
    }
    Cloth& MakeCloth(float warmth) {
        auto cloth = std::make_unique<Cloth>();
        // The running number gives each garment its own asset name. The content store takes
        // ownership, so the returned reference is good as long as the engine keeps the asset.
        cloth->SetName("Jacket" + std::to_string(clothes++));
        cloth->ItemType = ItemFilterType::Cloth;
        cloth->Temperature = warmth;
        return static_cast<Cloth&>(engine.GetContent().AddAsset(std::move(cloth)));
    }

    Engine engine;
    PlayerTemperature* temperature = nullptr;
    int clothes = 0;
};

TEST_F(Warmth, ClothesAddUpAndTakingOneOffDropsItsShare) {
    // 6.5 from the half-worn 10 plus the full 4 gives 10.5; an empty slot and a null place both
    // add nothing.
    ClothesHandler::Places places{std::make_shared<Slot>(&MakeCloth(10), 1, 50), std::make_shared<Slot>(&MakeCloth(4), 1, 100),
                                  std::make_shared<Slot>(), nullptr};
    temperature->UpdateClothesTemperature(places);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 10.5f);
    places[0] = std::make_shared<Slot>();
    // The sum is built anew from the places passed in, so emptying a slot and calling again leaves
    // 4, with nothing to subtract by hand.
    temperature->UpdateClothesTemperature(places);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 4);
}

TEST_F(Warmth, ZonesCountOnceAndOnlyAFreezingZoneWithTheOverlayRaisesTheFrostEvents) {
    int entered = 0, exited = 0;
    EventConnections wiring;
    wiring.Add(PlayerTemperature::OnEnterFreezeZone, [&] { ++entered; });
    wiring.Add(PlayerTemperature::OnExitFreezeZone, [&] { ++exited; });

    Collider& wind = Zone(-5, true);
    temperature->OnZoneEnter(wind);
    // A repeated entry into the same zone is ignored; counted twice, it would give -10 and a
    // second frost event.
    temperature->OnZoneEnter(wind);
    EXPECT_FLOAT_EQ(temperature->Temperature(), -5);
    EXPECT_EQ(entered, 1);
    Collider& quiet = Zone(-5, false);
    Collider& neutral = Zone(0, true);
    Collider& hut = Zone(8, true);
    // Adds -5 + 0 + 8 to the -5 already there, which is -2. None of the three raises the frost
    // event: the first lacks the overlay flag, the other two are not below zero.
    for (Collider* c : {&quiet, &neutral, &hut}) temperature->OnZoneEnter(*c);
    EXPECT_FLOAT_EQ(temperature->Temperature(), -2);
    EXPECT_EQ(entered, 1);
    for (Collider* c : {&quiet, &neutral, &hut, &hut}) temperature->OnZoneExit(*c);
    EXPECT_EQ(exited, 0);
    temperature->OnZoneExit(wind);
    temperature->OnZoneExit(wind);
    EXPECT_EQ(exited, 1);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 0);
    // The handlers hold references to the two local counters while the events are static, so they
    // are dropped before the counters go.
    wiring.Reset();
}

// A later fire replaces the earlier one, and leaving a fire that is not the current one changes
// nothing. Fires do not add up: the warmth with both entered equals the warmth with the second
// alone. CollisionHandler follows another rule, where leaving any warm zone clears the current
// one.
TEST_F(Warmth, LeavingAWarmZoneThatIsNotCurrentKeepsTheFireWarming) {
    Collider& first = Fire();
    Collider& second = Fire();
    temperature->OnZoneEnter(first);
    temperature->OnZoneEnter(second);
    engine.Step(1.0f / 60);
    const float warm = temperature->Temperature();
    EXPECT_GT(warm, 0);
    temperature->OnZoneExit(first);
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(temperature->Temperature(), warm);
    temperature->OnZoneExit(second);
    engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 0);
    EXPECT_EQ(temperature->CurrentWarmZone(), nullptr);
}

TEST_F(Warmth, ATorchWarmsUntilAnotherToolOrAWeaponTakesItsPlace) {
    temperature->OnGettingTool(Tool::ToolTypes::Torch);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 12);
    temperature->OnGettingTool(Tool::ToolTypes::Axe);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 0);
    temperature->OnGettingTool(Tool::ToolTypes::Torch);
    // A null weapon is enough to end the torch's share; what counts is the change of equipment,
    // not which weapon comes.
    temperature->OnGettingWeapon(nullptr);
    EXPECT_FLOAT_EQ(temperature->Temperature(), 0);
    temperature->OnGettingTool(Tool::ToolTypes::Torch);
    temperature->OnUnEquip();
    EXPECT_FLOAT_EQ(temperature->Temperature(), 0);
}

} // namespace
} // namespace fp::test
