// The test panel, the frame counter and version label with their hide buttons, and the hop arch.
#include "foundation/FPSCounter.h"
#include "foundation/GameVersionView.h"
#include "foundation/Initializer.h"
#include "foundation/MathParabola.h"
#include "foundation/TestUIButtons.h"
#include "foundation/TimeSystem.h"

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

TEST(MathParabola, TheArchPeaksAtTheMiddleAndFallsOnPastTheEnd) {
    struct Case { float t; Vector3 at; };
    for (const Case c : {Case{0, {0, 0, 0}}, Case{0.5f, {2, 2, 0}}, Case{1, {4, 0, 0}}, Case{1.5f, {4, -6, 0}}, Case{-0.5f, {0, -6, 0}}}) {
        const Vector3 p = MathParabola::Parabola(Vector3(0, 0, 0), Vector3(4, 0, 0), 2, c.t);
        EXPECT_NEAR(glm::distance(p, c.at), 0, 1e-5) << c.t;
    }
    const Vector2 flat = MathParabola::Parabola(Vector2(0, 1), Vector2(2, 3), 1, 0.5f);
    EXPECT_NEAR(flat.x, 1, 1e-6);
    EXPECT_NEAR(flat.y, 3, 1e-6) << "halfway up the line, plus the full height";
}

struct DeveloperTools : ::testing::Test {
    test::TempFolder folder{"frostpath-developer-tools-test"};
    ScopedServices services{folder};
    Engine engine;
    DeveloperTools() { engine.NewEmptyScene("Tools"); }
    GameObject* Make(const Json& json) { return engine.InstantiateJson(json, "test"); }
};

TEST_F(DeveloperTools, TheTestPanelShowsOnlyInTestBuildsAndSetsTheClocksSpeed) {
    Initializer::ClearInstance();
    auto* boot = engine.CreateObject("Boot")->AddComponent<Initializer>();
    TimeSystem::ClearInstance();
    TimeSystem* clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
    for (const auto build : {Initializer::BuildTypes::Test, Initializer::BuildTypes::Release, Initializer::BuildTypes::Monetization}) {
        boot->_buildType = build;
        GameObject* panel = Make({{"name", "Test UI"},
                                  {"components", {{{"type", "TestUIButtons"}, {"fields", {{"_testButtons", "Buttons"}, {"_speedUpValue", 5}}}}}},
                                  {"children", {{{"name", "Buttons"}}}}});
        engine.Step(1.0f / 60);
        EXPECT_EQ(engine.FindByPath("Test UI/Buttons")->ActiveSelf(), build == Initializer::BuildTypes::Test);
        auto* buttons = panel->GetComponent<TestUIButtons>();
        clock->SetTimeSpeed(3);
        buttons->SpeedUpTimeButton();
        EXPECT_FLOAT_EQ(clock->TimeScale(), 5) << "from 1, not from the speed it had";
        buttons->SpeedDefaultTime();
        EXPECT_FLOAT_EQ(clock->TimeScale(), 1);
        Object::Destroy(panel);
        engine.Step(1.0f / 60);
    }
    TimeSystem::ClearInstance();
    Initializer::ClearInstance();
}

TEST_F(DeveloperTools, TheCounterWritesTheLastFramesRateAndBothLabelsToggle) {
    GameObject* toggles = Make(
        {{"name", "Debug UI"},
         {"components", {{{"type", "HideFPSCounter"}, {"fields", {{"_hideFps", "FPS"}}}}, {{"type", "HideGameVersion"}, {"fields", {{"_hideVersion", "Version"}}}}}},
         {"children",
          {{{"name", "FPS"},
            {"components", {{{"type", "Text"}}, {{"type", "FPSCounter"}, {"fields", {{"_fpsText", "FPS"}, {"_timeToUpdate", 0.5}, {"_repeatRate", 0.25}}}}}}},
           {{"name", "Version"}, {"components", {{{"type", "Text"}}, {{"type", "GameVersionView"}, {"fields", {{"_versionText", "Version"}}}}}}}}}});
    GameObject* counter = engine.FindByPath("Debug UI/FPS");
    GameObject* version = engine.FindByPath("Debug UI/Version");
    engine.RunFrames(20, 1.0f / 50);
    EXPECT_EQ(counter->GetComponent<Text>()->text, "") << "the first update waits half a second";
    engine.RunFrames(10, 1.0f / 50);
    EXPECT_EQ(counter->GetComponent<Text>()->text, "FPS:50");
    EXPECT_EQ(version->GetComponent<Text>()->text, "v. 1.0");

    auto* fps = toggles->GetComponent<HideFPSCounter>();
    auto* label = toggles->GetComponent<HideGameVersion>();
    for (const bool shownAfter : {false, true, false}) {
        fps->ChangeVisibilityFPS();
        label->ChangeVisibilityVersion();
        EXPECT_EQ(counter->ActiveSelf(), shownAfter);
        EXPECT_EQ(version->ActiveSelf(), shownAfter);
    }
}

} // namespace
} // namespace fp
