// Bonfires: fuel, warmth, going out and being removed, the per-scene list across a trip, and
// how a fire shows and sounds.
#include "WorldFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "foundation/GameRecords.h"
#include "world/Bonfire.h"
#include "world/BonfireHealth.h"
#include "world/BonfireSettings.h"
#include "world/BonfireSound.h"
#include "world/BonfireView.h"
#include "world/BonfireWarmZone.h"
#include "world/BonfiresManager.h"

namespace fp::test {
namespace {

// Drives bonfires with hand-set time: the fixture builds a fire with known settings, then the
// tests set its burn minutes, move the clock or raise minute and hour events, and read back
// health, warmth, saved records and visuals. The burn minutes held in the fire's health are the
// value the rest follows: fuel adds to them, passing minutes take from them, and warm zone, view
// and sound react. Tests that save or load create the saver first and reach it afterwards through
// its static instance.
struct BonfireTest : WorldFixture {
    BonfireSettings settings;
    BonfireTest() {
        settings.MaxTime = 480, settings.StartTime = 60, settings.FuelValues = {180, 40, 20};
        settings.WarmSphereRadius = 25, settings.WarmSphereRadiusWithMaxValue = 4;
        settings.MinTemperature = 5, settings.MaxTemperature = 30;
        settings.TemperatureKoefOnLowTime = 0.5f, settings.TemperatureKoefOnMaxTime = 2.0f, settings.TemperatureKoefShare = 0.25f;
    }
    // A bonfire from the game's template, set up with the test's settings and burn minutes.
    Bonfire* Fire(int burnMinutes, Vector3 at = Vector3(0)) {
        GameObject* g = engine.Instantiate("BonfireModel");
        g->GetTransform().SetPosition(at);
        Bonfire* b = g->GetComponent<Bonfire>();
        // The settings go in before the first frame so that start-up already sees them, and the
        // burn minutes after it so that start-up cannot overwrite them, for example with the 60 of
        // StartTime.
        b->_settings = &settings;
        Frames(1);
        b->Health()->SetHealth(burnMinutes);
        return b;
    }
    BonfireSaveSystem* Saver() { return engine.CreateObject("Bonfire Saver")->AddComponent<BonfireSaveSystem>(); }
};

TEST_F(BonfireTest, FuelIsRefusedWhenNearlyFullAndCoalOnlyWhenWorthIt) {
    struct Case {
        int burn;
        BonfireFuelTypes fuel;
        bool taken;
        int after;
        bool coalWorthIt;
    };
    // CheckCoal answers for coal alone, so it is compared in every row whatever fuel is then
    // thrown in: at 470 a branch is refused although coal counts as worth it, half the gap being
    // 5. At 465 a branch gives 465 + 20 = 485, held to 480.
    const Case cases[] = {
        {470, BonfireFuelTypes::Branch, false, 470, true}, // 97.9 %
        {465, BonfireFuelTypes::Branch, true, 480, true},  // 96.9 %: clamped to the maximum
        {130, BonfireFuelTypes::Coal, true, 310, true},    // half the gap 175 < 180
        {100, BonfireFuelTypes::Wood, true, 140, false},   // half the gap 190
        {0, BonfireFuelTypes::Wood, true, 40, false},      // an out fire is relit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burn);
        Bonfire* b = Fire(c.burn);
        EXPECT_EQ(b->CheckCoal(), c.coalWorthIt);
        int alive = 0, fuel = 0;
        // OnAlive belongs to this fire's health, while OnAddingFuel is static and shared by all
        // fires. Both lambdas refer to the loop's counters, so they are detached before those go
        // out of scope.
        EventToken a = b->Health()->OnAlive.Attach([&] { ++alive; });
        EventToken f = Bonfire::OnAddingFuel.Attach([&] { ++fuel; });
        EXPECT_EQ(b->TryAddHealth(c.fuel), c.taken);
        EXPECT_EQ(b->Health()->CurrentHealth, c.after);
        EXPECT_EQ(fuel, c.taken ? 1 : 0);
        EXPECT_EQ(alive, c.burn == 0 ? 1 : 0);
        b->Health()->OnAlive.Detach(a);
        Bonfire::OnAddingFuel.Detach(f);
    }
}

TEST_F(BonfireTest, WarmthFallsFromTheInnerToTheOuterRadiusAndFollowsTheFire) {
    struct Case {
        const char* name;
        int burn;
        float d2;
        float expected;
    };
    // The two radius settings are compared with the squared distance d2 as they stand, so warmth
    // falls linearly in the square: 14.5 is midway between 4 and 25 and gives (30 + 5) / 2 = 17.5.
    // The burn share then scales it: 120 / 480 is exactly 0.25 and still normal, 119 halves 30 to
    // 15, and 361, just over 0.75, doubles it to 60. An out fire gives 0, not the minimum of 5.
    const Case cases[] = {
        {"inner radius", 240, 4, 30},
        {"inside", 240, 1, 30},
        {"half way", 240, 14.5f, 17.5f},
        {"outer radius", 240, 25, 5},
        {"beyond", 240, 100, 5},
        {"exactly the low share", 120, 4, 30},
        {"low fire", 119, 4, 15},
        {"exactly the full share", 360, 4, 30},
        {"nearly full", 361, 4, 60},
        {"out", 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bonfire* b = Fire(c.burn);
        if (c.burn == 0) b->Health()->OnDeath.Raise();
        BonfireWarmZone* zone = b->WarmZone();
        ASSERT_NE(zone, nullptr);
        EXPECT_FLOAT_EQ(zone->GetTransform().LocalScale().x, 10.0f) << "the trigger reaches 0.4 of the outer value";
        const Vector3 at = zone->GetTransform().Position() + Vector3(std::sqrt(c.d2), 0, 0);
        EXPECT_NEAR(zone->GetTemperature(at), c.expected, 1e-3f);
    }
}

TEST_F(BonfireTest, AFireBurnsAMinuteAGameMinuteAndGoesOutOnce) {
    Bonfire* b = Fire(2);
    int deaths = 0;
    EventToken d = b->Health()->OnDeath.Attach([&] { ++deaths; });
    SetClock(0, 20);
    // Two minutes use up the fuel and two more reach a fire already out, where a second death or a
    // health below 0 would show.
    for (int m = 1; m <= 4; ++m) TimeSystem::NewMinute.Raise(m);
    EXPECT_EQ(b->Health()->CurrentHealth, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b->Data().LastInteractionHour, clock->GetHoursSinceStart());
    EXPECT_FALSE(b->WarmZone()->IsAlive());
    b->Health()->OnDeath.Detach(d);
}

// The saved list across a trip: the game minutes spent elsewhere burn, but only forward.
TEST_F(BonfireTest, ALoadedFireLosesTheMinutesSpentAwayButNeverForAnOlderSave) {
    struct Case {
        const char* name;
        int awayMinutes;
        int expected;
    };
    // The fire has 30 minutes when saved: 20 away leave 10, 50 away stop at 0 instead of -20, and
    // a short absence of 8 costs nothing. At -300 the clock is earlier than the save, and plain
    // subtraction would add fuel.
    const Case cases[] = {{"50 minutes away", 50, 0}, {"8 minutes away", 8, 30}, {"20 minutes away", 20, 10}, {"an older save", -300, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSlots();
        engine.NewEmptyScene("SCENE_01");
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        SetClock(1, 12);
        Saver();
        Bonfire* b = Fire(30, {3, 0, 4});
        BonfireSaveSystem::Instance()->Save();
        EXPECT_TRUE(GameRecords::Exists("SCENE_01Bonfire0000"));
        // Copied out now, because the fire goes with its scene when the next one is made.
        const float savedAt = b->Data().LastSavedMinute;

        ClearSlots();
        engine.NewEmptyScene("SCENE_01");
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
        clock->SetTimeData(savedAt + static_cast<float>(c.awayMinutes));
        Saver();
        Frames(1);
        BonfireSaveSystem::Instance()->Load();
        Frames(1);
        ASSERT_EQ(BonfireSaveSystem::Instance()->Manager()->Bonfires().size(), 1u);
        Bonfire* loaded = BonfireSaveSystem::Instance()->Manager()->Bonfires()[0].Get();
        EXPECT_EQ(loaded->Health()->CurrentHealth, c.expected);
        EXPECT_NEAR(loaded->GetTransform().Position().x, 3, 1e-4f);
        EXPECT_NEAR(loaded->GetTransform().Position().z, 4, 1e-4f);
    }
}

TEST_F(BonfireTest, AnOutFireLeftForADayIsRemovedAndStaysGone) {
    SetClock(0, 8);
    Saver();
    Bonfire* b = Fire(0, {100, 0, 0});
    b->Health()->OnDeath.Raise();
    // The count record exists before any call to Save here, so the 0 read further down is a
    // rewrite made by the removal.
    ASSERT_EQ(GameRecords::LoadJson("SCENE_01Bonfire", *std::make_unique<Json>()), true);
    SetClock(1, 8); // 24 hours: not yet more than a day
    TimeSystem::NewHour.Raise(8);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    SetClock(1, 9);
    TimeSystem::NewHour.Raise(9);
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    Json count;
    ASSERT_TRUE(GameRecords::LoadJson("SCENE_01Bonfire", count));
    EXPECT_EQ(count, 0);

    ClearSlots();
    engine.NewEmptyScene("SCENE_01");
    clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
    Saver();
    BonfireSaveSystem::Instance()->Load();
    EXPECT_TRUE(engine.FindAll<Bonfire>().empty());
}

TEST_F(BonfireTest, TheViewShowsTimeLeftAndAnOutFireShowsNothing) {
    EXPECT_EQ(BonfireView::TimeText(125), "~02:00");
    EXPECT_EQ(BonfireView::TimeText(137), "~02:10");
    EXPECT_EQ(BonfireView::TimeText(0), "~00:00");

    Bonfire* b = Fire(480);
    auto* view = b->GetComponent<BonfireView>();
    auto* filler = view->_healthFiller.Get();
    const Color full = filler->GetColor();
    const Vector3 fullScale = filler->GetTransform().LocalScale();
    // One minute of 480 is too small a step to redraw the bar, but the text is renewed: 479
    // minutes are 7 h 59, cut down to tens as 07:50.
    b->Health()->OnNewMinute(1);
    EXPECT_EQ(filler->GetColor(), full) << "a change of 0.002 does not redraw the bar";
    EXPECT_EQ(filler->GetTransform().LocalScale(), fullScale);
    EXPECT_EQ(view->_healthTime->Text(), "~07:50");
    b->Health()->SetHealth(120);
    EXPECT_NE(filler->GetColor(), full);
    EXPECT_NEAR(filler->GetTransform().LocalScale().x, fullScale.x * 0.25f, 1e-4f);

    // Loaded out: no panel, no flames, no light, no crackle.
    Bonfire* out = Fire(0);
    // Init runs again now that health is 0, which puts view and sound in the state of a fire
    // loaded already out, without a death event.
    out->GetComponent<BonfireView>()->Init(out->Health());
    out->GetComponent<BonfireSound>()->Init(out->Health());
    auto* outView = out->GetComponent<BonfireView>();
    EXPECT_FALSE(outView->IsPanelShown());
    EXPECT_FALSE(outView->IsFireShown());
    EXPECT_FALSE(outView->_fireLight->Enabled());
    EXPECT_FALSE(out->GetComponent<BonfireSound>()->_idleSource->Enabled());
}

TEST_F(BonfireTest, TheCrackleFollowsThePlayersDistanceThroughRelightsAndPauses) {
    PlayerManager::ClearInstance();
    Json player = {{"name", "Player"}, {"components", Json::array({{{"type", "PlayerManager"}}})}};
    GameObject* body = engine.InstantiateJson(player, "test");
    Bonfire* b = Fire(100, {2, 0, 0});
    auto* sound = b->GetComponent<BonfireSound>();
    // Repeated relights, pauses and resumes must not lose the distance check or leave the source
    // stuck on: after five rounds one move out of reach still silences it.
    for (int i = 0; i < 5; ++i) {
        b->Health()->OnAlive.Raise();
        sound->Pause();
        sound->Resume();
    }
    EXPECT_TRUE(sound->IsInvoking("CheckPlayerNearBonfire"));
    EXPECT_TRUE(sound->_idleSource->Enabled()) << "the player stands within the crackle's reach";
    body->GetTransform().SetPosition({200, 0, 0});
    Seconds(0.55f);
    EXPECT_FALSE(sound->_idleSource->Enabled()) << "out of reach";
    PlayerManager::ClearInstance();
}

} // namespace
} // namespace fp::test
