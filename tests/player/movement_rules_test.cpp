// The movement controller's rules that need no course: target speed by direction, fall damage,
// the carried-weight factor, and the footstep surfaces and rescue points beside it.
#include "MovementFixture.h"

#include "engine/core/Log.h"
#include "player/StuckedTeleport.h"
#include "player/SurfaceHandler.h"

#include <vector>

namespace fp::test {
namespace {

// Calls the controller's static speed and damage rules directly with settings and plain numbers,
// then tries the weight factor, the footstep surfaces and the rescue points on small engines of
// their own. The three speeds set here all differ, so a wrong pick shows which direction won. The
// minimum air time, the minimum landing speed and the damage per unit of speed are round values
// that the fall cases step just over or just under.
void Tune(MovementControlSettings& s) {
    s.DefaultSpeed = 4;
    s.BackSpeed = 2.5f;
    s.StrafeSpeed = 3;
    s.MinTimeToFalling = 0.6f;
    s.MinForceToFalling = 7;
    s.FallingDamagePerForce = 4;
}

TEST(MovementRules, TargetSpeedFollowsTheLastDirectionThatApplies) {
    MovementControlSettings s;
    Tune(s);
    // A current speed of 1 matches none of the tuned speeds, so a case that wrongly kept the old
    // target would stand out.
    struct Case { Vector2 input; float current; float expected; };
    for (const Case& c : {
             Case{{-0.7f, 0.7f}, 1, 4},     // forward-left: forward wins over strafing
             Case{{0.7f, -0.7f}, 1, 2.5f},  // back-right: backward wins
             Case{{1, 0}, 1, 3},            // pure sideways
             Case{{-0.2f, 0}, 1, 3},
             Case{{0, 0}, 2.5f, 2.5f},      // released: keeps the last target
             Case{{1e-6f, 0}, 2.5f, 2.5f},  // still "zero" by squared length
         })
        EXPECT_FLOAT_EQ(RigidbodyFirstPersonController::TargetSpeedFor(s, c.input, c.current), c.expected)
            << c.input.x << "," << c.input.y;
}

// Damage is 4 times the whole landing speed, not just the part above the minimum of 7: landing at
// 10 costs 40. It is then capped at health minus one and never goes below zero, so a fall at 20
// worth 80 takes 49 from 50 health.
TEST(MovementRules, FallDamageNeverKillsAndNeverHeals) {
    MovementControlSettings s;
    Tune(s);
    struct Case { float airborne, vy, health, damage; };
    for (const Case& c : {
             Case{1.0f, -10, 100, 40},    // damage per unit of landing speed
             Case{1.0f, 10, 100, 40},     // the magnitude counts, whatever the sign
             Case{0.59f, -10, 100, 0},    // too short in the air
             Case{1.0f, -7, 100, 0},      // not faster than the minimum
             Case{1.0f, -7.01f, 100, 28.04f},
             Case{1.0f, -20, 50, 49},     // would kill: leaves exactly 1
             Case{1.0f, -20, 1, 0},       // at 1 already: nothing
             Case{1.0f, -20, 0.4f, 0},    // under 1: no negative damage, the fall never heals
         })
        EXPECT_NEAR(RigidbodyFirstPersonController::FallDamage(s, c.airborne, c.vy, c.health), c.damage, 1e-4f)
            << c.airborne << " s, " << c.vy << " m/s, health " << c.health;
}

TEST(MovementRules, CarriedWeightFactorIsClampedBetweenHalfAndOneAndAHalf) {
    Engine engine;
    engine.NewEmptyScene("Weight");
    auto* controller = engine.CreateObject("Player")->AddComponent<RigidbodyFirstPersonController>();
    // Within the limits the factor follows 1.5 - 0.5 × load, so half a load gives 1.25. Loads
    // below zero or above two give the same factor as those ends.
    for (auto [load, factor] : std::vector<std::pair<float, float>>{{0, 1.5f}, {0.5f, 1.25f}, {1, 1}, {2, 0.5f}, {5, 0.5f}, {-3, 1.5f}}) {
        controller->OnChangeWeight(load);
        EXPECT_FLOAT_EQ(controller->WeightMoveSpeedKoefficient(), factor) << load;
    }
    // Need effects add and take back their changes.
    controller->AddSpeedKoefficient(-0.3f);
    // This factor is kept apart from the weight factor, which still holds the value from the last
    // load above. Equal and opposite changes must bring it back to one.
    controller->AddSpeedKoefficient(0.3f);
    EXPECT_FLOAT_EQ(controller->AdditionalMoveSpeedKoefficient(), 1.0f);
}

TEST(MovementRules, TheSurfaceOfTheLastEnteredColliderHoldsUntilTheLastOneIsLeft) {
    Engine engine;
    engine.NewEmptyScene("Surfaces");
    GameObject* player = engine.CreateObject("Player");
    const Json fields = {{"_stepSounds",
                          {{{"Type", "Snow"}, {"StepSounds", {"Snow1"}}}, {{"Type", "Ice"}, {"StepSounds", {"Ice1"}}},
                           {{"Type", "Wood"}, {"StepSounds", {"Wood1", "Wood2"}}}, {{"Type", "Stone"}, {"StepSounds", {"Stone1"}}}}}};
    GameObject* sensor = engine.InstantiateJson({{"name", "Sensor"}, {"components", {{{"type", "SurfaceHandler"}, {"fields", fields}}}}},
                                                "surface test", &player->GetTransform());
    auto* handler = sensor->GetComponent<SurfaceHandler>();
    auto surface = [&](const char* name, SurfaceType type) {
        GameObject* g = engine.CreateObject(name);
        auto* c = g->AddComponent<BoxCollider>();
        // A collider meant as snow gets no Surface component, which lets the test check that the
        // handler skips such colliders.
        if (type != SurfaceType::Snow) g->AddComponent<Surface>()->SurfaceKind = type;
        return c;
    };
    BoxCollider* wood = surface("Planks", SurfaceType::Wood);
    BoxCollider* stone = surface("Rock", SurfaceType::Stone);
    BoxCollider* plain = surface("Plain", SurfaceType::Snow); // no Surface at all

    std::vector<std::string> heard;
    auto token = SurfaceHandler::OnChangeSurface.Attach([&](const std::vector<AudioClip>& clips) {
        // Notes the first clip of each set raised, which is enough to tell the sets apart.
        heard.push_back(clips.empty() ? "-" : clips.front().name);
    });
    engine.Step(0.5f);
    EXPECT_TRUE(heard.empty()) << "quiet for the first second";
    // The time now totals 1.5 s, so the quiet second is over and the snow set is raised before any
    // collider is entered.
    engine.Step(1.0f);
    handler->OnTriggerEnter(*wood);
    handler->OnTriggerEnter(*stone);
    handler->OnTriggerEnter(*plain);
    // Wood is still being touched, so stone's sounds stay and nothing is raised. Entering and
    // leaving the plain collider changes nothing either, and only leaving wood, the last one
    // counted, brings snow back.
    handler->OnTriggerExit(*stone);
    handler->OnTriggerExit(*plain);
    handler->OnTriggerExit(*wood);
    SurfaceHandler::OnChangeSurface.Detach(token);
    EXPECT_EQ(heard, (std::vector<std::string>{"Snow1", "Wood1", "Stone1", "Snow1"}));
    // Had leaving the plain collider been counted, the total would end below zero.
    EXPECT_EQ(handler->SurfacesCount(), 0);
}

TEST(MovementRules, RescueGoesToTheClosestPointTheFirstOfEquallyCloseOnes) {
    Engine engine;
    engine.NewEmptyScene("Rescue");
    auto* teleport = engine.CreateObject("Points")->AddComponent<StuckedTeleport>();
    LogCapture log;
    // With no points the result is null and an error is logged, so a caller has to be ready for
    // null.
    EXPECT_EQ(teleport->GetClosestPoint({0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("no rescue points", LogLevel::Error));
    std::vector<Transform*> points;
    // Seen from the origin the distances are 10, 3, 3 and 5. The second and third tie, and the
    // earlier one in the list wins.
    for (Vector3 p : {Vector3{10, 0, 0}, Vector3{0, 0, 3}, Vector3{-3, 0, 0}, Vector3{0, 0, -5}}) {
        GameObject* g = engine.CreateObject("Point");
        g->GetTransform().SetPosition(p);
        points.push_back(&g->GetTransform());
        teleport->TeleportPoints().push_back(&g->GetTransform());
    }
    EXPECT_EQ(teleport->GetClosestPoint({0, 0, 0}), points[1]);
    // The first point is about 1.41 away from here and the second about 9.2.
    EXPECT_EQ(teleport->GetClosestPoint({9, 0, 1}), points[0]);
    EXPECT_EQ(teleport->GetClosestPoint({0, 0, -4.9f}), points[3]);
}

} // namespace
} // namespace fp::test
