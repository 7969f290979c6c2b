// Health: the value object's clamping and death, the controller's guards, sleep regeneration,
// food, refills and the hit events.
#include "player/HealthController.h"

#include "engine/core/Engine.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "foundation/TimeSystem.h"
#include "player/SleepHandler.h"
#include "screens/GameOverUI.h"
#include "screens/HealthView.h"
#include "wildlife/CombatActor.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Tallies what a Health value raises. The changes hold the argument of each OnChange call, which
// is the share of the maximum and not the amount: 20 of 100 arrives as 0.2.
struct Counts {
    int die = 0;
    std::vector<float> changes;
};


// Traces one crossing to zero: SetHealth(20) reports 0.2, then 20 - 30 would be -10, is clamped to
// 0, reports 0 and raises OnDie. A second blow at 0 must leave both tallies alone, so death cannot
// be raised twice for the same life.
TEST(Health, DecreaseClampsAndDiesOnceWhenCrossingToZero) {
    Health health(100);
    Counts seen;
    health.OnDie.Attach([&] { ++seen.die; });
    health.OnChange.Attach([&](float v) { seen.changes.push_back(v); });
    health.SetHealth(20);
    health.DecreaseHealth(30);
    EXPECT_EQ(health.CurrentValue(), 0);
    EXPECT_EQ(seen.die, 1);
    health.DecreaseHealth(30); // already 0: nothing moves, nothing is raised
    EXPECT_EQ(seen.die, 1);
    EXPECT_EQ(seen.changes, (std::vector<float>{0.2f, 0.0f}));
}

// SetHealth is a plain write: it reaches 0 and even -5 without raising OnDie, so only a decrease
// can kill. The four notifications are the two SetHealth calls, the Refill and the IncreaseHealth
// that had nothing left to add.
TEST(Health, SetHealthNeverKillsAndIncreaseAlwaysNotifies) {
    Health health(100);
    int died = 0, changes = 0;
    health.OnDie.Attach([&] { ++died; });
    health.OnChange.Attach([&](float) { ++changes; });
    health.SetHealth(0);
    health.SetHealth(-5); // not clamped either
    EXPECT_EQ(health.CurrentValue(), -5);
    health.Refill();
    health.IncreaseHealth(10); // at full: unchanged, still notified
    EXPECT_EQ(health.CurrentValue(), 100);
    EXPECT_EQ(died, 0);
    EXPECT_EQ(changes, 4);
}

// Pause blocks only the relative changes. Refill still works under it and lands on 50, which shows
// that the second argument of SetHealthMax is the maximum. After Resume the same blow of 20 counts
// again, 50 to 30.
TEST(Health, PausedValueIgnoresChangesButStillRefills) {
    Health health(50);
    health.Pause();
    health.DecreaseHealth(20);
    health.IncreaseHealth(5);
    EXPECT_EQ(health.CurrentValue(), 50);
    health.SetHealthMax(10, 50);
    health.Refill();
    EXPECT_EQ(health.CurrentValue(), 50);
    health.Resume();
    health.DecreaseHealth(20);
    EXPECT_EQ(health.CurrentValue(), 30);
}

class HealthControllerTest : public ::testing::Test {
protected:
    // The scene must exist before the player is created in it, and the controller is initialised
    // before it subscribes. The counters attach to the class-wide events, so the tests see what
    // the controller forwards rather than what the Health value raises itself.
    HealthControllerTest() : engine(EngineOptions{}) {
        engine.NewEmptyScene("Test");
        GameObject* player = engine.CreateObject("Player");
        actor = player->AddComponent<CombatActor>();
        controller = player->AddComponent<HealthController>();
        controller->Init();
        controller->SetEvents();
        HealthController::OnDie.Attach([this] { ++deaths; });
        HealthController::OnGettingOutsideDamage.Attach([this] { ++outside; });
        HealthController::OnClothDamage.Attach([this](float v) { clothDamage.push_back(v); });
    }
    // The body of a destructor runs before the members are destroyed, so the engine still owns a
    // live controller when its subscriptions are dropped here.
    ~HealthControllerTest() override { controller->ClearEvents(); }

    float Value() { return controller->Health().CurrentValue(); }

    Engine engine;
    CombatActor* actor = nullptr;
    HealthController* controller = nullptr;
    int deaths = 0;
    int outside = 0;
    std::vector<float> clothDamage;
};

TEST_F(HealthControllerTest, GuardedDamageTable) {
    // One row sets the guards, the health before the blow and the blow. refillSlowed marks the
    // rows where the blow is ignored: an ignored blow is not free, it cuts the sleep refill rate
    // by one percent.
    struct Case {
        const char* what;
        bool asleep, tutorial, skipping;
        float start, blow, expected;
        bool refillSlowed;
    };
    // While time is skipped the limit is 25, and it is exclusive: at 25 a blow of 5 lands and
    // leaves 20, at 24 a blow of 50 is ignored. The guard looks at health before the blow, so 30 -
    // 50 still goes down to 0.
    const Case cases[] = {
        {"awake", false, false, false, 60, 25, 35, false},
        {"asleep", true, false, false, 60, 25, 60, true},
        {"tutorial", false, true, false, 60, 25, 60, true},
        {"skip above the limit", false, false, true, 30, 50, 0, false},
        {"skip at exactly the limit", false, false, true, 25, 5, 20, false},
        {"skip below the limit", false, false, true, 24, 50, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller->Init();
        // All rows share one controller, so the old subscriptions go before new ones are made;
        // otherwise one event could reach it twice. For the same reason each guard below is set
        // explicitly to on or off, never left as the previous row had it.
        controller->ClearEvents();
        controller->SetEvents();
        controller->OnSleepChanged(c.asleep, 0);
        c.tutorial ? controller->OnStartTutorial() : controller->OnFinishTutorial();
        c.skipping ? TimeSystem::OnStartSkipping.Raise() : TimeSystem::OnFinishSkipping.Raise();
        controller->LoadHealth(c.start);
        // The rate is read just before the blow, so the comparison measures this row's single step
        // and not what earlier rows did to it.
        const float rate = controller->CurrentSleepRefillValue();
        controller->DecreaseHealth(c.blow);
        EXPECT_FLOAT_EQ(Value(), c.expected);
        EXPECT_FLOAT_EQ(controller->CurrentSleepRefillValue(), c.refillSlowed ? rate * 0.99f : rate);
    }
    EXPECT_EQ(deaths, 1); // the skip with health at 0.3 still kills
}

TEST_F(HealthControllerTest, SleepRegeneratesEveryMinuteAndEmptyNeedsSlowItUntilWaking) {
    // The rate is set through the type's field reader, as stored data would set it, and Init runs
    // again afterwards so that the controller starts from the new 2 per minute.
    Json fields = {{"_sleepRefillPerMinute", 2.0}};
    ReadContext ctx;
    HealthController::StaticType().Read(controller, fields, ctx);
    controller->Init();
    controller->ClearEvents();
    controller->SetEvents();
    controller->LoadHealth(50);
    SleepHandler::OnSleep.Raise(true, 60);
    // The two ignored blows come before the minute tick, so each tick already pays the reduced
    // rate and the reductions compound: 2 x 0.99^2 = 1.960, then 2 x 0.99^4 = 1.921, then 2 x
    // 0.99^6 = 1.883. Health ends near 55.76.
    for (int minute = 0; minute < 3; ++minute) {
        controller->DecreaseHealth(1); // two empty needs drain every minute, both ignored
        controller->DecreaseHealth(1);
        TimeSystem::NewMinute.Raise(minute);
    }
    const float r = 2.0f;
    EXPECT_NEAR(Value(), 50 + r * 0.99f * 0.99f + r * std::pow(0.99f, 4.0f) + r * std::pow(0.99f, 6.0f), 1e-4);
    // Waking restores the full rate of 2, so the reductions last for one sleep only.
    SleepHandler::OnSleep.Raise(false, 0);
    EXPECT_FLOAT_EQ(controller->CurrentSleepRefillValue(), 2.0f);
    TimeSystem::NewMinute.Raise(3); // awake: no regeneration
    EXPECT_NEAR(Value(), 50 + r * (0.9801f + std::pow(0.99f, 4.0f) + std::pow(0.99f, 6.0f)), 1e-4);
}

TEST_F(HealthControllerTest, FallsIgnoreTheSkipGuardButNotSleepOrTutorial) {
    // With 10 health a skip would block an ordinary blow, yet the fall takes 4 and leaves 6. The
    // skip stays on for the whole test, so the later refusal comes from the tutorial. A refused
    // fall also raises no outside damage event.
    TimeSystem::OnStartSkipping.Raise();
    controller->LoadHealth(10);
    controller->OnFallDamage(4);
    EXPECT_FLOAT_EQ(Value(), 6);
    EXPECT_EQ(outside, 1);
    controller->OnStartTutorial();
    controller->OnFallDamage(4);
    EXPECT_FLOAT_EQ(Value(), 6);
    EXPECT_EQ(outside, 1);
    TutorialStateSetting step;
    step.IsHealthDecrease = true;
    controller->LoadHealth(100);
    controller->OnUpdateTutorialState(step); // the demonstration goes through
    EXPECT_FLOAT_EQ(Value(), 33);
}

TEST_F(HealthControllerTest, BlowsAndShotsRaiseTheirEventsEvenWhenTheDamageIsIgnored) {
    std::vector<HitData> hits;
    controller->OnHitEvent().Attach([&](const HitData& h) { hits.push_back(h); });
    HitData blow;
    blow.Damage = 10;
    blow.ClothDamage = 3;
    // Asleep, the blow costs no health, but the hit, outside damage and cloth damage events are
    // still raised. This differs from a fall, which raises nothing when it is ignored.
    controller->OnSleepChanged(true, 10);
    controller->Hit(blow);
    EXPECT_FLOAT_EQ(Value(), 100);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(clothDamage, std::vector<float>{3});
    controller->OnSleepChanged(false, 0);

    Weapon rifle;
    rifle.Damage = 40;
    rifle.ClothDamage = 7;
    // A shot becomes a HitData of its own: it carries the weapon, its damage of 40 and a shot
    // position, but a cloth damage of 0 in spite of the rifle's 7. It is the second entry in hits
    // because the blow taken asleep was recorded too.
    controller->OnInteraction(&rifle, Vector3(1, 2, 3), nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(Value(), 60);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].Weapon, &rifle);
    EXPECT_EQ(hits[1].Damage, 40);
    EXPECT_EQ(hits[1].ClothDamage, 0);
    EXPECT_TRUE(hits[1].HasShotPosition());
    EXPECT_FALSE(HitData{}.HasShotPosition());
    EXPECT_EQ(clothDamage.size(), 1u); // a shot wears no clothes
    EXPECT_EQ(outside, 2);
}

TEST_F(HealthControllerTest, FoodHealsWhileHurtWhateverItsValue) {
    Food bread, kit;
    // Food health is a share of the maximum: 0.25 of 100 adds 25, which takes 40 to 65 at the end.
    kit.Health = 0.25f;
    auto breadSlot = std::make_shared<Slot>(&bread, 1);
    auto kitSlot = std::make_shared<Slot>(&kit, 1);
    std::vector<ConsumeResult> answers;
    const ItemUsageController::ConsumeAnswer answer = [&](ConsumeResult r) { answers.push_back(r); };
    // The answer depends on the health before eating. Bread with its default value is applied at
    // 99 and answered with Full at 100.
    controller->LoadHealth(99);
    controller->OnConsume(*breadSlot, answer);
    controller->LoadHealth(100);
    controller->OnConsume(*breadSlot, answer);
    controller->LoadHealth(40);
    controller->OnConsume(*kitSlot, answer);
    EXPECT_EQ(answers, (std::vector<ConsumeResult>{ConsumeResult::Apply, ConsumeResult::Full, ConsumeResult::Apply}));
    EXPECT_FLOAT_EQ(Value(), 65);
}

TEST_F(HealthControllerTest, RefillsAndTheForwardedEvents) {
    std::vector<float> changes;
    const EventToken token = controller->SubscribeToHealthChangeEvent([&](float v) { changes.push_back(v); });
    controller->LoadHealth(90);
    HealthView::OnRVRefillHealth.Raise();
    EXPECT_FLOAT_EQ(Value(), 100);
    controller->DecreaseHealth(100);
    EXPECT_EQ(deaths, 1);
    // The actor is told of the death by hand, so that its being active after the revive shows the
    // revive handler at work.
    actor->OnDeath();
    GameOverUI::OnRevive.Raise();
    EXPECT_FLOAT_EQ(Value(), 100);
    EXPECT_TRUE(actor->IsActive()); // animals see the revived player again
    controller->LoadHealth(10);
    SleepHandler::OnFullRecovery.Raise();
    EXPECT_FLOAT_EQ(controller->GetNormalizedHealth(), 1);
    controller->UnsubscribeToHealthChangeEvent(token);
    controller->LoadHealth(5);
    // In order: load 90, refill, fatal blow, revive, load 10, full recovery. The load of 5 comes
    // after the unsubscribe and adds no entry.
    EXPECT_EQ(changes, (std::vector<float>{0.9f, 1.0f, 0.0f, 1.0f, 0.1f, 1.0f}));
    controller->ClearEvents();
    // This blow takes 5 to 0, a real death of the Health value; the count stays at 1 because
    // ClearEvents cut the link to the class-wide event.
    controller->DecreaseHealth(5);
    EXPECT_EQ(deaths, 1); // no longer forwarded
    controller->SetEvents();
}

} // namespace
} // namespace fp
