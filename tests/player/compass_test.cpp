// The heading strip: where a marker stands for a target around the player, how it shrinks and
// fades with distance, and the markers' life on a real strip.
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "player/Compass.h"

#include <gtest/gtest.h>

namespace fp::test {
namespace {

TEST(CompassPlacement, TargetsAroundThePlayerSlideByTheirSignedAngle) {
    // The second component of these vectors is the world's z. The angle is positive clockwise as
    // seen from above, and the strip moves 5 units per degree, so 90 degrees to the right is
    // expected at 450.
    struct Case { Vector2 player, forward, target; float degrees; };
    const Case cases[] = {
        {{0, 0}, {0, 1}, {0, 10}, 0},      // ahead
        {{0, 0}, {0, 1}, {10, 0}, 90},     // to the right
        {{0, 0}, {0, 1}, {-10, 0}, -90},   // to the left
        {{0, 0}, {0, 1}, {10, 10}, 45},
        {{5, 5}, {1, 0}, {5, 0}, 90},      // facing +x, the target at -z is on the right
        {{0, 0}, {0, 1}, {-0.001f, -10}, -180},
    };
    // The last case sits a hair left of straight behind, which settles the sign: about -179.994
    // degrees times 5 is -899.97, inside the 0.1 tolerance around -900. Exactly behind, either
    // sign would be a fair answer.
    for (const Case& c : cases)
        EXPECT_NEAR(Compass::MarkerX(c.player, c.forward, c.target, 5.0f), c.degrees * 5.0f, 0.1f)
            << c.target.x << "," << c.target.y << " facing " << c.forward.x << "," << c.forward.y;
}

class CompassStrip : public ::testing::Test {
protected:
    CompassStrip() {
        engine.NewEmptyScene("Compass");
        // The template is inactive, so it does not show as a marker itself. The icon list is
        // positional: a later test expects an Area marker to get "A", the fifth entry.
        const Json marker = {{"name", "Template"},
                             {"active", false},
                             {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Image"}},
                                                         {{"type", "Marker"}, {"fields", {{"_iconsCollection", {"Q", "F", "R", "W", "A"}}}}}})}};
        const Json stripImage = {{"name", "Strip"},
                                 {"components", Json::array({{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {900, 80}}}}}, {{"type", "RawImage"}}})},
                                 {"children", Json::array({marker})}};
        // The tests below work out their expected values from these numbers: range 100, edge at
        // 400, scale from 0.5 to 1, alpha from 0.3 to 0.9.
        const Json fields = {{"_markerTemplate", "Strip/Template"}, {"_compassImage", "Strip"}, {"_maxDistance", 100},
                             {"_hideMarkerPosition", 400}, {"_imageMaxScale", 1}, {"_imageMinScale", 0.5}, {"_imageMaxAlpha", 0.9},
                             {"_imageMinAlpha", 0.3}};
        const Json strip = {{"name", "Compass"},
                            {"components", Json::array({{{"type", "Compass"}, {"fields", fields}}})},
                            {"children", Json::array({stripImage})}};
        compass = engine.InstantiateJson(strip, "compass test")->GetComponent<Compass>();
        engine.Step(1.0f / 60);
    }
    Transform* Target(const Vector3& at) {
        GameObject* g = engine.CreateObject("Target");
        g->GetTransform().SetPosition(at);
        return &g->GetTransform();
    }

    Engine engine;
    Compass* compass = nullptr;
};

TEST_F(CompassStrip, MarkersShrinkWithDistanceAndStickToTheEdgeBehindThePlayer) {
    struct Case { float distance; float scale, alpha; };
    // Both values come from 1 - distance / 100, each clamped to its own range. At 25 that is 0.75
    // for both; at 60 it is 0.4, which alpha keeps but scale raises to its minimum of 0.5; at 0
    // alpha is cut to 0.9. Beyond 100 both rest at their minimum.
    for (const Case& c : {Case{0, 1, 0.9f}, Case{25, 0.75f, 0.75f}, Case{60, 0.5f, 0.4f}, Case{100, 0.5f, 0.3f}, Case{101, 0.5f, 0.3f}}) {
        const Compass::Look look = compass->LookAt(c.distance);
        EXPECT_FLOAT_EQ(look.scale, c.scale) << c.distance;
        EXPECT_FLOAT_EQ(look.alpha, c.alpha) << c.distance;
    }
    // Pinning clamps to the edge on either side and leaves positions inside it alone.
    EXPECT_FLOAT_EQ(compass->Pinned(-900), -400);
    EXPECT_FLOAT_EQ(compass->Pinned(900), 400);
    EXPECT_FLOAT_EQ(compass->Pinned(120), 120);
}

TEST_F(CompassStrip, AMarkerOutlivesItsTargetAndDeletingAStrangerChangesNothing) {
    Transform* target = Target({30, 0, 40});
    Marker* marker = compass->CreateMarker(MarkerTypes::Area, target);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetImage()->sprite, "A");
    // The frame after Destroy() lets the removal take effect. The marker then has to answer from
    // the position it remembers, the target's x and z, and not from the dead transform.
    Object::Destroy(&target->GetGameObject());
    engine.Step(1.0f / 60);
    EXPECT_EQ(marker->Position(), Vector2(30, 40));

    Marker* other = compass->CreateMarker(MarkerTypes::Food, Target({1, 0, 1}));
    compass->DeleteQuestMarker(other);
    // The second call passes a marker the compass no longer lists. The count of 1 is the Area
    // marker, which must survive both calls.
    compass->DeleteQuestMarker(other);
    EXPECT_EQ(compass->Markers().size(), 1u);
    EXPECT_FALSE(other->GetGameObject().ActiveSelf());
}

TEST(PredefinedPoint, RetriesUntilACompassExists) {
    Engine engine;
    engine.NewEmptyScene("Late");
    const Json hut = {{"name", "Hut"}, {"components", Json::array({{{"type", "PredefinedCompassPoint"}, {"fields", {{"_type", "Workbench"}}}}})}};
    engine.InstantiateJson(hut, "test");
    // Three tries in 1.5 s means one every half second. Each finds no compass and must leave
    // nothing behind.
    for (int i = 0; i < 90; ++i) engine.Step(1.0f / 60); // 1.5 s: three tries, no compass yet
    const Json marker = {{"name", "Template"}, {"active", false}, {"components", Json::array({{{"type", "Image"}}, {{"type", "Marker"}}})}};
    const Json strip = {{"name", "Compass"},
                        {"components", Json::array({{{"type", "Compass"}, {"fields", {{"_markerTemplate", "Template"}, {"_compassImage", ""}}}},
                                                    {{"type", "RectTransform"}}, {{"type", "RawImage"}}})},
                        {"children", Json::array({marker})}};
    Compass* compass = engine.InstantiateJson(strip, "test")->GetComponent<Compass>();
    // 40 frames are about 0.67 s, longer than the half second between tries, so at least one try
    // falls after the compass appears. Exactly one marker shows that the point stops trying once
    // it succeeds.
    for (int i = 0; i < 40; ++i) engine.Step(1.0f / 60);
    ASSERT_EQ(compass->Markers().size(), 1u);
    EXPECT_EQ(compass->Markers()[0]->MarkerType(), MarkerTypes::Workbench);
}

} // namespace
} // namespace fp::test
