// An animal's root: the goal it follows from its fighter or its calm selector, its goal zones,
// its shared health across hit zones, and what its death announces.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "items/ItemKinds.h"
#include "wildlife/AnimalController.h"
#include "wildlife/CombatActor.h"
#include "wildlife/HittableCollider.h"
#include "wildlife/TriggerBehaviour.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

// Builds small animals in a fresh scene and checks how the root picks its goal and how blows on
// child zones drain one shared health. The helper assembles zones, health holder, optional fighter
// and optional selector, and adds the controller last. Tests that need the controller to hear its
// neighbours call SetEvents themselves, then raise events, step the engine or strike a collider.
// The species-wide hit and death events are static, so a handler attached to them must be detached
// before the locals it captures go away.
struct Blade : IWeapon {
    float damage = 10;
    float GetDamage() const override { return damage; }
    float GetClothDamage() const override { return 0; }
    WeaponTypes GetWeaponType() const override { return WeaponTypes::Knife; }
};

// A fighter whose goal the test sets by raising the same event the goal choice does.
struct AnimalFixture : ::testing::Test {
    Engine engine;
    // The animals made here all point at this one config, so a change to it shows in each of them.
    AnimalConfig config;

    AnimalFixture() {
        engine.NewEmptyScene("Animal Test");
        config.Name = "Wolf";
    }

    // Writes fields by their JSON names through the type's own reader. It needs only a StaticType,
    // so it serves plain TriggerGoalSetter values as well as components.
    template <class T> static void Set(T* component, const Json& fields) {
        ReadContext ctx;
        T::StaticType().Read(component, fields, ctx);
    }

    // Zones first, so the shared-health holder finds them.
    AnimalController* Animal(bool fighter, bool selector, std::vector<float> zoneModifiers = {1, 2}) {
        GameObject* root = engine.CreateObject("Wolf");
        for (size_t i = 0; i < zoneModifiers.size(); ++i) {
            GameObject* zone = engine.CreateObject("Zone " + std::to_string(i), &root->GetTransform());
            zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
            // With the default modifiers zone 0 passes damage on unchanged and zone 1 doubles it.
            Set(zone->AddComponent<HittableCollider>(), {{"_damageModifier", zoneModifiers[i]}});
        }
        root->AddComponent<ComplexHittableCollider>();
        if (fighter) root->AddComponent<CombatActor>();
        // The selector sits on a child object, so the controller has to find it below the root.
        if (selector) engine.CreateObject("Senses", &root->GetTransform())->AddComponent<AI::TriggerBehaviour>();
        auto* animal = root->AddComponent<AnimalController>();
        animal->Config = &config;
        return animal;
    }
    static std::vector<HittableCollider*> Zones(AnimalController* a) {
        // Tests index this result, relying on zones coming back in the order they were created.
        return a->GetGameObject().GetComponentsInChildren<HittableCollider>(true);
    }
};

TEST_F(AnimalFixture, WithoutFighterOrSelectorItPatrolsOrScouts) {
    AnimalController* walker = Animal(false, false);
    EXPECT_EQ(walker->Goal(), AITarget::Patrol);
    AnimalController* watcher = Animal(false, false);
    Set(watcher, {{"_canPatrol", false}});
    // Makes the controller choose again now that the flag is false; the goal becomes Scout.
    watcher->UpdateGoal();
    EXPECT_EQ(watcher->Goal(), AITarget::Scout);
    // A few frames show that starting and updating the components does not put the goal back to
    // Patrol.
    engine.RunFrames(3, 1.0f / 60);
    EXPECT_EQ(watcher->Goal(), AITarget::Scout);
    EXPECT_EQ(walker->GetTarget(), nullptr);
}

TEST_F(AnimalFixture, CombatGoalsMapOntoAnimalGoalsAndNoneAsksTheSelector) {
    AnimalController* wolf = Animal(true, true);
    CombatActor* fighter = wolf->GetCombatActor();
    std::vector<AITarget> heard;
    wolf->GoalChanged.Attach([&](AITarget g) { heard.push_back(g); });
    // Subscribes the controller to its fighter; the raises below reach it through this.
    wolf->SetEvents();
    const std::pair<CombatGoal, AITarget> table[] = {
        {CombatGoal::Follow, AITarget::Follow}, {CombatGoal::Hide, AITarget::Hide},
        {CombatGoal::Attack, AITarget::Attack}, {CombatGoal::Panic, AITarget::Panic}, {CombatGoal::None, AITarget::Patrol},
    };
    for (auto [combat, animal] : table) {
        // The goal is stored in the fighter as well as raised, so the event and the fighter's own
        // state agree whichever one is read.
        Set(fighter, {{"_goal", EnumToString(combat)}});
        fighter->GoalChanged().Raise(combat);
        EXPECT_EQ(wolf->Goal(), animal) << EnumToString(combat);
    }
    // Five rows give five announcements, because each row's goal differs from the one before it.
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_EQ(wolf->GetTarget(), nullptr); // panic or not, no target held
}

TEST_F(AnimalFixture, GoalZonesLastTheirTimeAndNest) {
    GameObject* g = engine.CreateObject("Deer");
    auto* calm = g->AddComponent<AI::TriggerBehaviour>();
    TriggerGoalSetter rest, graze;
    Set(&rest, {{"_goal", "Idle"}, {"_time", 0.0}});
    Set(&graze, {{"_goal", "Scout"}, {"_time", 1.0}});

    calm->EnterZone(rest); // time 0: back on the next frame
    EXPECT_EQ(calm->GetGoal(), AITarget::Idle);
    engine.Step(1.0f / 60);
    EXPECT_EQ(calm->GetGoal(), AITarget::Patrol);

    calm->EnterZone(graze);
    // Half a second, so half of the one second that graze lasts.
    engine.RunFrames(30, 1.0f / 60);
    calm->EnterZone(rest); // entered while the first one runs: returns to the first one's goal
    engine.RunFrames(2, 1.0f / 60);
    // About 0.53 s after graze began its second is not up, so the finished rest zone hands back
    // Scout and not the default Patrol.
    EXPECT_EQ(calm->GetGoal(), AITarget::Scout);
}

TEST_F(AnimalFixture, ZonesShareOneHealthAndBreakTogether) {
    AnimalController* wolf = Animal(false, false, {1, 2});
    wolf->SetEvents();
    int deaths = 0, hits = 0;
    std::vector<std::string> order;
    wolf->OnDeath.Attach([&] { order.push_back("OnDeath"); });
    auto speciesDeath = AnimalController::OnAnimalDeath.Attach([&](AnimalConfig* c) { order.push_back("OnAnimalDeath:" + c->Name); ++deaths; });
    wolf->OnDeathParametrized.Attach([&](AnimalController*) { order.push_back("OnDeathParametrized"); });
    wolf->OnObjectDestroy().Attach([&](GameObject*) { order.push_back("OnObjectDestroy"); });
    auto speciesHit = AnimalController::OnAnimalHit.Attach([&](AnimalConfig*) { ++hits; });
    Blade blade;
    std::vector<HittableCollider*> zones = Zones(wolf);

    // Zone 1 has modifier 2, so the blade's 10 becomes 20 and the shared health drops from 100 to
    // 80.
    zones[1]->OnInteraction(&blade, Vector3(0), &zones[1]->GetTransform(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(wolf->GetAbsoluteHealth(), 80); // twice the blade
    wolf->OnInteraction(&blade, Vector3(0), &wolf->GetTransform(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(wolf->GetAbsoluteHealth(), 70); // the root takes it plain
    // Two strikes have cost health, yet the species-wide hit event was raised only once.
    EXPECT_EQ(hits, 1);
    for (HittableCollider* z : zones) EXPECT_TRUE(z->IsAlive());

    blade.damage = 100;
    // Modifier 1 leaves the damage at 100 against the 70 health left; the result stops at zero.
    zones[0]->OnInteraction(&blade, Vector3(0), &zones[0]->GetTransform(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(wolf->GetNormalizedHealth(), 0);
    for (HittableCollider* z : zones) {
        EXPECT_FALSE(z->IsAlive());
        // Death through one zone switches off the colliders of all zones, including the one that
        // was not struck.
        EXPECT_FALSE(z->GetComponent<BoxCollider>()->Enabled());
    }
    // No engine step has run in this test, so OnObjectDestroy too is raised within the killing
    // blow, as the last of the four.
    EXPECT_EQ(order, (std::vector<std::string>{"OnDeath", "OnAnimalDeath:Wolf", "OnDeathParametrized", "OnObjectDestroy"}));

    zones[0]->OnInteraction(&blade, Vector3(0), &zones[0]->GetTransform(), nullptr, nullptr); // no second death
    EXPECT_EQ(deaths, 1);
    AnimalController::OnAnimalDeath.Detach(speciesDeath);
    AnimalController::OnAnimalHit.Detach(speciesHit);
}

} // namespace
} // namespace fp::test
