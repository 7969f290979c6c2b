// Value, text and number routines: the short number text, the running number and the count-downs.
#include "foundation/BraskLibrary.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Runs the routines under test. It sits on an object of its own, apart from the text and the light
// that the routines change.
class ValuesHost : public Component {
    FP_TYPE(ValuesHost, Component)
};

constexpr float Dt = 1.0f / 60.0f;

struct ValuesFixture : ::testing::Test {
    Engine engine{EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}};
    ValuesHost* host = nullptr;
    GameObject* target = nullptr;
    Text* text = nullptr;
    ValuesFixture() {
        engine.NewEmptyScene("Values");
        host = engine.CreateObject("Host")->AddComponent<ValuesHost>();
        target = engine.CreateObject("Target");
        // The text shares the target object because ChangeNumberSmooth is given the GameObject,
        // while the count-downs are given the Text itself.
        text = target->AddComponent<Text>();
        engine.RunFrames(1, Dt);
    }
    // The texts written over `frames` frames, each change once.
    std::vector<std::string> Texts(Routine r, int frames) {
        std::vector<std::string> seen;
        host->StartRoutine(std::move(r));
        // StartRoutine runs a routine up to its first wait, so the first text is already there
        // before any frame has passed.
        seen.push_back(text->text);
        for (int i = 0; i < frames; ++i) {
            engine.RunFrames(1, Dt);
            if (seen.back() != text->text) seen.push_back(text->text);
        }
        return seen;
    }
};

TEST(NumberToExponent, WritesLargeNumbersShort) {
    struct Case {
        float value;
        const char* text;
    };
    // The limit is exclusive: 1000 stays in full and 1001 becomes 1.0K. The letter is picked
    // before rounding, so 999999 gives 1000.0K and not 1.0M. Negative numbers are not shortened,
    // and small ones round to a whole number.
    for (const Case& c : std::vector<Case>{{1000, "1000"}, {1001, "1.0K"}, {1500, "1.5K"}, {999999, "1000.0K"},
                                           {2.5e6f, "2.5M"}, {3e9f, "3.0B"}, {5e18f, "5.0"}, {-25000, "-25000"},
                                           {12.6f, "13"}})
        EXPECT_EQ(BraskLibrary::NumberToExponent(c.value), c.text) << c.value;
}

TEST_F(ValuesFixture, ARunningNumberCoversAShareOfTheRestEachFrameAndLandsExactly) {
    const std::vector<std::string> up = Texts(BraskLibrary::ChangeNumberSmooth(Handle<GameObject>(target), 0, 100, 10), 40);
    // The figures fit a step of a tenth of the rest plus one, shown with the fraction cut off: 11,
    // then 20.9 as "20", then 29.81 as "29". The last step jumps from 97 to 100.
    const std::vector<std::string> expected = {"11", "20", "29", "37", "45", "51", "57", "62", "67", "71", "75", "78",
                                               "82", "84", "87", "89", "91", "93", "95", "96", "97", "100"};
    EXPECT_EQ(up, expected);
    const std::vector<std::string> down = Texts(BraskLibrary::ChangeNumberSmooth(Handle<GameObject>(target), 100, 0, 10), 40);
    ASSERT_GE(down.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(down.begin(), down.begin() + 3), (std::vector<std::string>{"89", "79", "70"}));
    EXPECT_EQ(down[down.size() - 2], "2");
    EXPECT_EQ(down.back(), "0");
}

TEST_F(ValuesFixture, CountDownsShowTheTimeLeft) {
    const RoutineHandle clock = host->StartRoutine(BraskLibrary::TimeToText(Handle<Text>(text), 3725));
    EXPECT_EQ(text->text, "02:05") << "the hour is not shown";
    // Both count-downs write to the same text, so the clock has to stop before the next one
    // starts.
    host->StopRoutine(clock);
    // 240 frames are four seconds, one more than the timer needs to reach zero.
    const std::vector<std::string> seconds = Texts(BraskLibrary::ReloadingTimer(Handle<Text>(text), 3), 240);
    EXPECT_EQ(seconds.front(), "3");
    EXPECT_EQ(seconds.back(), "0");
    EXPECT_EQ(seconds.size(), 4u); // 3, 2, 1, 0
}

TEST_F(ValuesFixture, TheLightRampsToItsTarget) {
    Light* light = target->AddComponent<Light>();
    light->SetIntensity(0);
    host->StartRoutine(BraskLibrary::ChangeLightIntensity(Handle<Light>(light), 1, 0.1f));
    engine.RunFrames(3, Dt);
    EXPECT_GT(light->Intensity(), 0.3f);
    EXPECT_LT(light->Intensity(), 0.9f);
    // Thirteen frames in all, so the ramp has to stop on the target without passing it.
    engine.RunFrames(10, Dt);
    EXPECT_FLOAT_EQ(light->Intensity(), 1);
}

} // namespace
} // namespace fp
