// The environment cycle: where a time of day lies between keyframes, which day variant a day
// takes, the snow schedule and its daily drift, the quality's update rates and the outside
// temperature's curves.
#include "WorldFixture.h"

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "foundation/QualitySystem.h"
#include "foundation/Settings.h"
#include "world/DayNightSettingAsset.h"
#include "world/DayNightSystem.h"
#include "world/ExternalTemperatureManager.h"
#include "world/SnowFXHandler.h"

namespace fp::test {
namespace {

// Drives the day light, the snow and the outside temperature mostly by setting the clock and
// raising the static TimeSystem and QualitySystem events by hand, then reads back what the
// components made of them. The two fixtures put their component on an inactive object, fill its
// fields and activate it afterwards, so that it starts with its data in place. Expected numbers
// are picked so that a wrong keyframe, variant or effect shows up as a different value.
TEST_F(WorldFixture, ATimeOfDayLiesBetweenTwoKeyframes) {
    auto* system = engine.CreateObject("Day Night")->AddComponent<DayNightSystem>();
    struct Case {
        int minutes, from, to;
        float value;
    };
    // Keyframes lie 180 minutes apart and are numbered 0 to 7. 7:30 is minute 450, 90 past
    // keyframe 2 at 360, which gives 0.5. After keyframe 7 the next one is 0 again: 23:59 is 179
    // minutes past 1260. Exactly 21:00 already counts as the start of 7, not as the end of 6.
    for (const Case& c : {Case{0, 0, 1, 0}, Case{7 * 60 + 30, 2, 3, 0.5f}, Case{22 * 60 + 30, 7, 0, 0.5f}, Case{23 * 60 + 59, 7, 0, 179.0f / 180},
                          Case{21 * 60, 7, 0, 0}, Case{12 * 60 + 1, 4, 5, 1.0f / 180}}) {
        SCOPED_TRACE(c.minutes);
        system->CalculateValue(c.minutes);
        EXPECT_EQ(system->From(), c.from);
        EXPECT_EQ(system->To(), c.to);
        EXPECT_FLOAT_EQ(system->LerpValue(), c.value);
    }
}

// Owns the keyframe assets and the grass material. The system is given only their addresses, so
// they must stay alive as long as it uses them.
struct DayNight : WorldFixture {
    std::vector<std::unique_ptr<DayNightSettingAsset>> keys;
    DayNightSystem* system = nullptr;
    Light* sun = nullptr;
    // Three variants; in variant k every slot s has fog red (s + 10k) / 100 and sun intensity s.
    DayNight() {
        sun = engine.CreateObject("Sun")->AddComponent<Light>();
        GameObject* g = engine.CreateObject("Day Night");
        g->SetActive(false);
        system = g->AddComponent<DayNightSystem>();
        // Index s is the keyframe at hour 3 * s. The order must match the numbers that From() and
        // To() report.
        std::vector<DayNightSettingAsset*>* slots[] = {&system->_dayHour00, &system->_dayHour03, &system->_dayHour06, &system->_dayHour09,
                                                        &system->_dayHour12, &system->_dayHour15, &system->_dayHour18, &system->_dayHour21};
        for (int k = 0; k < 3; ++k)
            for (int s = 0; s < 8; ++s) {
                auto a = std::make_unique<DayNightSettingAsset>();
                a->_fogColor = Color(static_cast<float>(s + 10 * k) / 100, 0, 0, 1);
                // The intensity is the same in each variant and so tells only the time, while the
                // fog also tells the variant: slot 2 has 0.02, 0.12 or 0.22.
                a->_lightIntensive = static_cast<float>(s);
                a->_grassEmissiveColor = Color(0, static_cast<float>(s + 10 * k) / 100, 0, 1);
                slots[s]->push_back(a.get());
                keys.push_back(std::move(a));
            }
        system->_directionalLight = Handle<Light>(sun);
        system->_grassMaterial = &grass;
    }
    Material grass;
};

TEST_F(DayNight, TheDayTakesItsVariantAndTheClockMovesTheLightEveryMinute) {
    SetClock(4, 7, 30); // day 4 of three variants: variant 1
    system->GetGameObject().SetActive(true);
    Frames(1);
    // 7:30 is half way between slots 2 and 3, so the fog must lie between 0.12 and 0.13 and the
    // intensity between 2 and 3.
    TimeSystem::NewMinute.Raise(30);
    EXPECT_NEAR(RenderSettings::Current()._fogColor.r, (12.5f) / 100, 1e-5f) << "half way from 06:00 to 09:00 of variant 1";
    EXPECT_NEAR(sun->Intensity(), 2.5f, 1e-5f);
    EXPECT_FALSE(system->IsTimeFixed());
    // The glow reaches what the backend draws for every tuft that shares the grass material.
    auto* tuft = engine.CreateObject("Tuft")->AddComponent<MeshRenderer>();
    tuft->SetSharedMaterial(&grass);
    EXPECT_NEAR(tuft->GetEmissionColor().g, 12.5f / 100, 1e-5f);
    // The day comes from the event, 5 % 3 = 2, as the clock still stands at day 4. The time comes
    // from the clock and not from the raised 31: 7:31 would give about 0.22506, outside the
    // tolerance.
    TimeSystem::NewDay.Raise(5);
    TimeSystem::NewMinute.Raise(31);
    EXPECT_NEAR(RenderSettings::Current()._fogColor.r, 22.5f / 100, 1e-5f) << "day 5: variant 2";
}

TEST_F(DayNight, QualityChoosesHowOftenGrassAndBushesChange) {
    struct Case {
        QualityTypes quality;
        int minutes;
    };
    system->GetGameObject().SetActive(true);
    for (const Case& c : {Case{QualityTypes::Low, 12}, Case{QualityTypes::Middle, 10}, Case{QualityTypes::High, 8}, Case{QualityTypes::Ultra, 5}}) {
        // Raising the level is enough to change the interval of a running system. The higher the
        // level, the shorter the interval.
        QualitySystem::OnSetQualityLevel.Raise(c.quality);
        EXPECT_EQ(system->UpdateMaterialMinutes(), c.minutes);
    }
}

TEST_F(DayNight, TheDeviceTimeFreezesTheLightUntilTheClockTicks) {
    system->GetGameObject().SetActive(true);
    // 13:30 is minute 810, 90 past keyframe 4 at 720, hence 4.5. The light changes within the
    // call, with no frame run and no minute raised.
    system->UpdateDeviceTime(13, 30);
    EXPECT_TRUE(system->IsTimeFixed());
    EXPECT_EQ(system->From(), 4);
    EXPECT_NEAR(sun->Intensity(), 4.5f, 1e-5f) << "variant 0 whatever the day";
}

struct Snow : WorldFixture {
    SnowFXHandler* handler = nullptr;
    std::vector<ParticleSystem*> low, high;
    void Build(std::vector<SnowFXHandler::SnowSetting> schedule) {
        GameObject* g = engine.CreateObject("Snow");
        g->SetActive(false);
        handler = g->AddComponent<SnowFXHandler>();
        handler->_snowSettings = std::move(schedule);
        // The tests wait 0.6 s after raising an hour, just longer than this interval.
        handler->_timeToUpdate = 0.5f;
        // Both sets are filled in the order Low, Middle, High, so low[1] is the Middle effect of
        // the light set and high[2] the High effect of the heavy one.
        for (auto* set : {&low, &high})
            for (int i = 0; i < 3; ++i) {
                GameObject* fx = engine.CreateObject("Fx");
                auto* p = fx->AddComponent<ParticleSystem>();
                // Without this an effect could play by itself, and IsPlaying() would say nothing
                // about the handler.
                p->_playOnAwake = false;
                set->push_back(p);
                (set == &low ? handler->_lowSnowFX : handler->_highSnowFx).emplace_back(p);
            }
        g->SetActive(true);
        handler->SetEvents();
    }
    // Undoes SetEvents while the engine objects still exist, since a derived destructor runs
    // before that of its base. The handler is null if Build was not called.
    ~Snow() override {
        if (handler) handler->ClearEvents();
    }
};

TEST_F(Snow, TheFirstHourStartsTheFirstEntryAtOrAfterIt) {
    SetClock(0, 13);
    // At 13 o'clock the entries at 6 and 12 have passed, so the one at 20 is chosen although its
    // hour has not come yet.
    Build({{SnowFXHandler::SnowTypes::Low, 6}, {SnowFXHandler::SnowTypes::High, 12}, {SnowFXHandler::SnowTypes::Middle, 20}});
    Seconds(1.1f);
    EXPECT_EQ(handler->CurrentEffect(), low[1]) << "Middle, at 20";
    Seconds(0.6f);
    EXPECT_TRUE(low[1]->IsPlaying());
    // At 20 the scheduled Middle again; at 6 the light snow takes over from it.
    TimeSystem::NewHour.Raise(6);
    Seconds(0.6f);
    EXPECT_EQ(handler->CurrentEffect(), low[0]);
    EXPECT_FALSE(low[1]->IsPlaying());
    EXPECT_TRUE(low[0]->IsPlaying());
    // High quality uses the heavy effects from the next change on.
    QualitySystem::OnSetQualityLevel.Raise(QualityTypes::High);
    TimeSystem::NewHour.Raise(12);
    Seconds(0.6f);
    EXPECT_EQ(handler->CurrentEffect(), high[2]);
}

TEST_F(Snow, TheScheduleDriftsAnHourADayAndWrapsAtMidnight) {
    SetClock(0, 22);
    Build({{SnowFXHandler::SnowTypes::High, 23}, {SnowFXHandler::SnowTypes::Low, 3}});
    Seconds(1.1f);
    // One hour is added to each entry modulo 24, so 23 becomes 0 and 3 becomes 4.
    TimeSystem::NewDay.Raise(1);
    EXPECT_EQ(handler->_snowSettings[0].Hour, 0);
    EXPECT_EQ(handler->_snowSettings[1].Hour, 4);
    TimeSystem::NewHour.Raise(0);
    Seconds(0.6f);
    EXPECT_EQ(handler->CurrentEffect(), low[2]);
}

TEST_F(WorldFixture, TheOutsideTemperatureFollowsTheHourAndDayCurvesWithinItsBounds) {
    auto* outside = engine.CreateObject("Outside")->AddComponent<ExternalTemperatureManager>();
    // Both curves are read at a fraction from 0 to 1, the hour over 24 and the day over _maxDays.
    // The two results are multiplied and then held between the minimum and the maximum.
    outside->_hoursCurve = Curve::Linear(0, -10, 1, 10);
    outside->_daysCurve = Curve::Linear(0, 1, 1, 3);
    outside->_minTemperature = -25, outside->_maxTemperature = 5, outside->_maxDays = 10;
    Frames(1);
    struct Case {
        int day, hour;
        float expected;
    };
    // Day 5 at 6:00 gives -5 * 2 = -10. Day 10 multiplies by 3: the -30 of midnight is raised to
    // -25, and the 15 of 18:00 is cut to 5.
    for (const Case& c : {Case{0, 0, -10}, Case{0, 12, 0}, Case{5, 6, -10}, Case{10, 0, -25}, Case{10, 18, 5}}) {
        SCOPED_TRACE(c.day * 100 + c.hour);
        // The event carries only the hour, so the clock must hold the right day before it is
        // raised.
        SetClock(c.day, c.hour);
        TimeSystem::NewHour.Raise(c.hour);
        EXPECT_NEAR(outside->CurrentTemperature(), c.expected, 1e-4f);
    }
}

} // namespace
} // namespace fp::test
