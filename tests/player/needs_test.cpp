// Needs: the per-minute arithmetic, the remote loss factor, threshold effects, the drain of an
// empty need, food, refills and the saved record.
#include "NeedsFixture.h"

#include "engine/core/Log.h"
#include "engine/storage/RecordStore.h"
#include "foundation/GameRecords.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "player/ItemUsageController.h"
#include "player/MouseLook.h"
#include "player/RunController.h"
#include "player/SleepHandler.h"
#include "screens/GameOverUI.h"
#include "screens/NeedsView.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"

#include <cmath>
#include <limits>

namespace fp::test {
namespace {

using Needs = NeedsFixture;

// Checks how game minutes, activity, warmth, load, sleep and food move a need's value. A typical
// test makes a Need, spawns a controller that refers to it by name, raises the static game events
// by hand and compares the value with arithmetic written out in the test. Setting a need also
// notifies its controller, and that notification is what drains health and switches threshold
// effects. Hunger and temperature controllers take their first minute tick as a starting point, so
// a tick that counts needs one before it; energy counts from the first.
TEST(NeedFactor, ParsesADotOrACommaAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // Surrounding blanks and a leading plus are accepted, but the whole text has to be a plain
    // number: a trailing letter or a second comma rejects it. The last row matters because the
    // standard float parsers take "nan", "inf" and "1e3".
    const Case cases[] = {
        {"0,7", 0.7f}, {"0.7", 0.7f}, {" 1 ", 1.0f}, {"+2,5", 2.5f}, {"3", 3.0f},
        {"", std::nullopt}, {"abc", std::nullopt}, {"0.5x", std::nullopt}, {"1,2,3", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = NeedController::ParseFactor(c.text);
        // Stops the case on a mismatch, so that the expected value is not dereferenced below while
        // it is empty.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.expected);
        }
    }
}

TEST_F(Needs, LossPerMinuteFollowsTheRemoteFactorOnceItIsReady) {
    struct Case {
        const char* what;
        std::map<std::string, std::string, std::less<>> values;
        float factor;
    };
    // The second key is applied after the first and overrides it, even when it comes from its
    // default of 1. A value that does not parse leaves the factor as it was: "0,5" then "lots"
    // ends at 0.5, and with neither usable the built-in 0.7 remains. The "-1" row shows that a
    // negative factor is refused too.
    const Case cases[] = {
        {"both keys", {{"NeedsKoef", "0.5"}, {"ABNeedsKoef", "1"}}, 1.0f},
        {"only the first key: the second default wins", {{"NeedsKoef", "0.5"}}, 1.0f},
        {"the second key wins", {{"NeedsKoef", "0,5"}, {"ABNeedsKoef", "0,25"}}, 0.25f},
        {"an unparseable second key keeps the first", {{"NeedsKoef", "0,5"}, {"ABNeedsKoef", "lots"}}, 0.5f},
        {"nothing parses: the factor stays", {{"NeedsKoef", "?"}, {"ABNeedsKoef", "-1"}}, 0.7f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remote = c.values;
        remoteReady = false;
        // Controllers of earlier cases stay in the engine, so each case gets a need of its own
        // name (Hunger1, Hunger2 and so on) for its controller to refer to.
        Need& hunger = MakeNeed(NeedType::Hunger, "Hunger" + std::to_string(++n));
        auto& controller = Spawn<HungerController>({{"_need", hunger.Name()}, {"_hoursToEmpty", 24}});
        // 24 hours are 1440 minutes, so a full need of 1 loses 1/1440 a minute before scaling.
        // Until the remote values arrive the factor is 0.7, which makes about -0.00049.
        EXPECT_FLOAT_EQ(controller.NeedChangePerMinute(), -0.7f / 1440);
        engine.Step(3.1f); // not ready yet: asked again 3 s later
        EXPECT_FLOAT_EQ(controller.NeedChangePerMinute(), -0.7f / 1440);
        // The controller keeps asking until the service is ready, so the next 3-second retry picks
        // the values up without a respawn.
        remoteReady = true;
        LogCapture log;
        engine.Step(3.1f);
        EXPECT_FLOAT_EQ(controller.LossSpeedConfigKoef(), c.factor);
        EXPECT_FLOAT_EQ(controller.NeedChangePerMinute(), -c.factor / 1440);
    }
}

TEST_F(Needs, MinuteTicksCountElapsedMinutesAndAlwaysNotify) {
    Need& hunger = MakeNeed(NeedType::Hunger, "T_Hunger");
    // A factor of 1 takes the remote scaling out of the sums: a minute costs exactly 1/1440.
    auto& controller = Spawn<HungerController>({{"_need", "T_Hunger"}, {"_hoursToEmpty", 24}, {"_lossSpeedConfigKoef", 1.0}});
    int notified = 0;
    controller.OnChangeNeed.Attach([&](NeedType type, float) {
        EXPECT_EQ(type, NeedType::Hunger);
        ++notified;
    });
    const float perMinute = 1.0f / 1440;
    struct Tick {
        int minute;
        float expectedLoss; // in minutes' worth
    };
    // The first tick counts nothing; minute 0 follows minute 59 as one minute.
    const Tick ticks[] = {{58, 0}, {59, 1}, {0, 1}, {1, 1}, {4, 3}};
    // Running total of minutes lost: 0, 1, 2, 3 and finally 6, because the jump from minute 1 to 4
    // charges all three minutes at once. The need ends at 1 - 6/1440, about 0.9958.
    float lost = 0;
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.minute);
        TimeSystem::NewMinute.Raise(t.minute);
        lost += t.expectedLoss;
        EXPECT_NEAR(hunger.CurrentValue(), 1 - lost * perMinute, 1e-6);
    }
    // Five ticks give five notifications, including the first, which changed nothing. Listeners
    // may rely on hearing every tick, not just the changes.
    EXPECT_EQ(notified, 5);
    // A clock set back counts no minutes rather than negative ones.
    TimeSystem::NewMinute.Raise(2);
    EXPECT_NEAR(hunger.CurrentValue(), 1 - lost * perMinute, 1e-6);
}

TEST_F(Needs, HungerRateIsActivityTimesTemperatureTimesThePurchasedFactor) {
    Need& temperature = MakeNeed(NeedType::Temperature, "Warmth");
    Need& hunger = MakeNeed(NeedType::Hunger, "T_Hunger");
    Json activities = Json::array({{{"ActivityType", "Idle"}, {"Coefficient", 1}}, {{"ActivityType", "Run"}, {"Coefficient", 2}},
                                   {{"ActivityType", "Sleep"}, {"Coefficient", 0.5}}});
    // The movement type is static and outlives a test, so it is set before the spawn rather than
    // inherited from whatever ran earlier.
    RunController::CurrentMovementType = ActivityType::Idle;
    auto& controller = Spawn<HungerController>({{"_need", "T_Hunger"},
                                                {"_temperature", "Warmth"},
                                                {"_activityCoefficientList", activities},
                                                {"_temperatureCoefficientCurve", Json::array({{0, 3}, {1, 1}})},
                                                {"_hoursToEmpty", 24},
                                                {"_lossSpeedConfigKoef", 1.0}});
    EXPECT_FLOAT_EQ(controller.MultiplierKoef(), 1);
    RunController::OnMovementTypeChanged.Raise(ActivityType::Run);
    EXPECT_FLOAT_EQ(controller.MultiplierKoef(), 2);
    RunController::OnMovementTypeChanged.Raise(ActivityType::Walk); // not listed: stays
    EXPECT_FLOAT_EQ(controller.MultiplierKoef(), 2);
    // The curve falls from 3 at no warmth to 1 at full warmth, so half warmth gives 2. Running
    // contributes another 2, and the product is 4.
    temperature.Set(0.5f);
    EXPECT_FLOAT_EQ(controller.MultiplierKoef(), 4);
    // Sleep replaces the running coefficient instead of multiplying it: 0.5 for sleep times 2 for
    // the cold is 1.
    SleepHandler::OnSleep.Raise(true, 60);
    EXPECT_FLOAT_EQ(controller.MultiplierKoef(), 1);
    // On waking the controller goes back to the current movement type, not to the activity it had
    // before sleep. Idle gives 1 times 2; a remembered Run would give 4. The type therefore has to
    // be set before the wake event.
    RunController::CurrentMovementType = ActivityType::Idle;
    SleepHandler::OnSleep.Raise(false, 0);
    EXPECT_FLOAT_EQ(controller.MultiplierKoef(), 2);
    TimeSystem::NewMinute.Raise(10);
    TimeSystem::NewMinute.Raise(11);
    EXPECT_NEAR(hunger.CurrentValue(), 1 - 2.0f / 1440, 1e-6);
}

TEST_F(Needs, EnergyTicksOneMinuteWithActivityLoadAndSleep) {
    Need& energy = MakeNeed(NeedType::Energy, "T_Energy");
    auto& controller = Spawn<EnergyController>({{"_need", "T_Energy"}, {"_hoursToEmpty", 24}, {"_lossSpeedConfigKoef", 1.0},
                                                {"_changeOnRun", -0.01}, {"_changeOnSleep", 0.05}});
    const float base = -1.0f / 1440;
    struct Load {
        float load, multiplier;
    };
    // A light load of 0.3 eases the loss to 0.9, loads of 0.5 and 1 leave it alone, an overload of
    // 1.1 is used as the multiplier itself, and the result stops at 1.25 even for a load of 2.
    for (const Load& l : {Load{0.3f, 0.9f}, Load{0.5f, 1}, Load{1, 1}, Load{1.1f, 1.1f}, Load{2, 1.25f}}) {
        SCOPED_TRACE(l.load);
        InventoryManager::OnChangeWeight.Raise(l.load);
        EXPECT_FLOAT_EQ(controller.MultiplierKoef(), l.multiplier);
    }
    // Back to the light load, so each loss below carries the factor 0.9.
    InventoryManager::OnChangeWeight.Raise(0.3f);
    TimeSystem::NewMinute.Raise(5); // energy counts every tick, even the first
    EXPECT_NEAR(energy.CurrentValue(), 1 + base * 0.9f, 1e-6);
    RunController::OnRun.Raise();
    TimeSystem::NewMinute.Raise(6);
    // The running change joins the base loss before the load factor is applied: (1/1440 + 0.01)
    // times 0.9 is about 0.0096 for this minute.
    EXPECT_NEAR(energy.CurrentValue(), 1 + base * 0.9f + (base - 0.01f) * 0.9f, 1e-6);
    // Running has to end first, or its extra loss would be mixed into the sleeping minute.
    RunController::OnIdle.Raise();
    energy.Set(0.5f);
    SleepHandler::OnSleep.Raise(true, 10);
    TimeSystem::NewMinute.Raise(7);
    // Unlike the running loss, the gain from sleep is not scaled by the load: 0.5 - 0.000625 +
    // 0.05 = 0.549375.
    EXPECT_NEAR(energy.CurrentValue(), 0.5f + base * 0.9f + 0.05f, 1e-6);
    // The missing 0.450625 at a net gain of 0.049375 a minute is about 9.13; adding 1 and cutting
    // the fraction gives 10 minutes, so a started minute is counted in full.
    EXPECT_EQ(controller.TimeToRecovery(), static_cast<int>((1 - energy.CurrentValue()) / (0.05f + base * 0.9f) + 1));
    SleepHandler::OnSleep.Raise(false, 0);
    TimeSystem::NewMinute.Raise(8);
    EXPECT_NEAR(energy.CurrentValue(), 0.5f + 2 * base * 0.9f + 0.05f, 1e-6);
    SleepHandler::OnFullRecovery.Raise();
    EXPECT_FLOAT_EQ(energy.CurrentValue(), 1);
    // With nothing missing the same formula still yields 1, so the answer does not drop to zero
    // for a rested player.
    EXPECT_EQ(controller.TimeToRecovery(), 1);
}

// The scene start wires every component and an owner may wire one again: the second wiring
// replaces the first, and clearing drops the subclass's handlers together with the base's.
TEST_F(Needs, WiringTwiceHearsEachEventOnceAndClearingSilencesEveryHandler) {
    Need& energy = MakeNeed(NeedType::Energy, "T_Energy");
    auto& controller = Spawn<EnergyController>({{"_need", "T_Energy"}, {"_hoursToEmpty", 24}, {"_lossSpeedConfigKoef", 1.0}});
    controller.SetEvents();
    int notified = 0;
    controller.OnChangeNeed.Attach([&](NeedType, float) { ++notified; });
    TimeSystem::NewMinute.Raise(5);
    // One minute's loss and one notification show that the second wiring did not add to the first;
    // doubled handlers would take 2/1440 here.
    EXPECT_NEAR(energy.CurrentValue(), 1 - 1.0f / 1440, 1e-6);
    EXPECT_EQ(notified, 1);

    // From here the need's own change, a minute, a full recovery and a refill all go unheard. A
    // surviving recovery handler would put the value at 1, and a surviving refill handler would
    // raise it by 0.33.
    controller.ClearEvents();
    energy.Set(0.5f);
    TimeSystem::NewMinute.Raise(6);
    SleepHandler::OnFullRecovery.Raise();
    NeedsView::OnRefill.Raise();
    EXPECT_FLOAT_EQ(energy.CurrentValue(), 0.5f);
    EXPECT_EQ(notified, 1);
}

TEST_F(Needs, TimeToRecoveryIsCappedAtADay) {
    Need& energy = MakeNeed(NeedType::Energy, "T_Energy");
    // Even with no loss at all, a gain of 0.0001 a minute would take 10,000 minutes to fill an
    // empty need, so the answer is cut to the 1440 minutes of a day.
    auto& slow = Spawn<EnergyController>({{"_need", "T_Energy"}, {"_hoursToEmpty", 24}, {"_changeOnSleep", 0.0001}});
    energy.Set(0);
    EXPECT_EQ(slow.TimeToRecovery(), 1440);
    Need& other = MakeNeed(NeedType::Energy, "Energy2");
    auto& none = Spawn<EnergyController>({{"_need", "Energy2"}, {"_hoursToEmpty", 24}, {"_changeOnSleep", 0}});
    other.Set(0.5f); // a sleep that never refills is offered as the longest one, not a division by zero
    EXPECT_EQ(none.TimeToRecovery(), 1440);
}

TEST_F(Needs, TemperatureFollowsTheFeltTemperature) {
    Need& warmth = MakeNeed(NeedType::Temperature, "Warmth");
    GameObject* world = engine.CreateObject("World");
    auto* outside = world->AddComponent<ExternalTemperatureManager>();
    outside->SetCurrentTemperature(-15);
    // At -15 the air is 20 degrees below the normal 5, which costs 20 times 0.001, or 0.02, a
    // minute. The tick at minute 20 sets the starting point, and the two minutes up to 22 bring
    // the need to 0.96.
    auto& controller = Spawn<TemperatureController>({{"_need", "Warmth"}, {"_normalTemperature", 5}, {"_needChangePerDegree", 0.001}});
    TimeSystem::NewMinute.Raise(20);
    EXPECT_FLOAT_EQ(warmth.CurrentValue(), 1);
    TimeSystem::NewMinute.Raise(22);
    EXPECT_FLOAT_EQ(controller.Temperature(), -15);
    EXPECT_NEAR(warmth.CurrentValue(), 1 - 0.001f * 20 * 2, 1e-6);
    warmth.Set(0.3f);
    SleepHandler::OnFullRecovery.Raise();
    EXPECT_FLOAT_EQ(warmth.CurrentValue(), 1);
}

TEST_F(Needs, AnEmptyNeedDrainsHealthOnEveryNotification) {
    Need& thirst = MakeNeed(NeedType::Thirst, "T_Thirst");
    Spawn<HungerController>({{"_need", "T_Thirst"}, {"_healthLossPerMinute", 2.5}});
    struct Case {
        float value;
        float healthLost;
    };
    for (const Case& c : {Case{0.0001f, 0}, Case{0, 2.5f}}) {
        SCOPED_TRACE(c.value);
        // Health is restored before the need is set, because setting the need to zero already
        // takes the first 2.5.
        health->LoadHealth(100);
        thirst.Set(c.value);
        // Both ticks carry minute 30 so that no time passes and 0.0001 stays above zero. A single
        // minute at a rate of 1/1440, about 0.0007, would empty the need and blur the two cases.
        // At zero the three notifications leave 92.5 health.
        TimeSystem::NewMinute.Raise(30);
        TimeSystem::NewMinute.Raise(30); // no time, still a notification
        // The Set notified too: three notifications at the value.
        EXPECT_FLOAT_EQ(health->CurrentValue(), 100 - 3 * c.healthLost);
    }
}

TEST_F(Needs, FoodIsTakenUnlessFullOrNotConcerned) {
    Need& thirst = MakeNeed(NeedType::Thirst, "T_Thirst");
    Spawn<HungerController>({{"_need", "T_Thirst"}});
    Food water, bread;
    water.Thirst = 0.3f;
    bread.Hunger = 0.4f;
    Slot waterSlot(&water, 1), breadSlot(&bread, 1);
    struct Case {
        float value;
        const Slot* slot;
        ConsumeResult expected;
        float after;
    };
    // A nearly full need of 0.99 refuses the food outright, while 0.9 still accepts it and the
    // surplus is lost: 0.9 + 0.3 is clamped to 1. Bread has no thirst value, so the thirst
    // controller answers that it is not concerned and leaves the need alone.
    const Case cases[] = {
        {0.99f, &waterSlot, ConsumeResult::Full, 0.99f},
        {0.5f, &breadSlot, ConsumeResult::NotTarget, 0.5f},
        {0.5f, &waterSlot, ConsumeResult::Apply, 0.8f},
        {0.9f, &waterSlot, ConsumeResult::Apply, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        thirst.Set(c.value);
        health->LoadHealth(100); // health is full, so only the need answers
        std::vector<ConsumeResult> answers;
        // Every attached consumer answers through the callback before Raise returns, so the
        // answers can be read by position once their number is known to be two.
        ItemUsageController::OnConsume.Raise(*c.slot, [&](ConsumeResult r) { answers.push_back(r); });
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[0], ConsumeResult::Full); // the health controller attached first
        EXPECT_EQ(answers[1], c.expected);
        EXPECT_FLOAT_EQ(thirst.CurrentValue(), c.after);
    }
}

TEST_F(Needs, RefillsOnReviveAndRewardedAdvert) {
    // The maximum and the base differ on purpose; with equal values the checks could not tell
    // which of them a refill or a revive uses.
    Need& hunger = AddAsset<Need>("T_Hunger", {{"_type", "Hunger"}, {"_maxValue", 2.0}, {"_baseValue", 1.0}});
    Spawn<HungerController>({{"_need", "T_Hunger"}});
    hunger.Set(0.9f);
    NeedsView::OnRefill.Raise();
    // A third of the maximum of 2 would have given about 1.56 instead.
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 1.23f); // an absolute 0.33
    hunger.Set(1.9f);
    NeedsView::OnRefill.Raise();
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 2); // clamped
    hunger.Set(0);
    GameOverUI::OnRevive.Raise();
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 2); // the maximum, not the base
}

TEST_F(Needs, ThresholdEffectsApplyInOrderAndRevertOnlyWhatIsNoLongerDue) {
    std::vector<std::string> journal;
    // Each effect writes to the shared journal: a plus and its name when applied, a minus when
    // reverted. The order of calls can then be compared as plain text.
    auto effect = [&](const char* name) {
        auto& e = AddAsset<RecordingEffect>(name);
        e.journal = &journal;
        return &e;
    };
    auto& less = AddAsset<NeedEffectList>("Low");
    less.Effects = {{0.1f, effect("Weak"), false}, {0.25f, effect("Slow"), false}}; // sorted at start
    auto& more = AddAsset<NeedEffectList>("High");
    more.Effects = {{0.8f, effect("Strong"), true}}; // a stale mark is cleared at start
    Need& hunger = MakeNeed(NeedType::Hunger, "T_Hunger");
    Spawn<HungerController>({{"_need", "T_Hunger"}, {"_effectsWithLessCondition", "Low"}, {"_effectsWithMoreCondition", "High"}});

    struct Step {
        float value;
        std::vector<std::string> expected;
    };
    // The rows build on each other and must keep their order: each lists just the changes from the
    // state the row before left. At 0.2, for example, Weak is reverted but Slow stays on and is
    // not applied a second time.
    const Step steps[] = {
        {0.9f, {"+Strong"}},
        {0.3f, {"-Strong"}},
        {0.05f, {"+Weak", "+Slow"}}, // ascending thresholds
        {0.2f, {"-Weak"}},
        {0.25f, {}}, // at the threshold a "less" entry is still due
        {0.8f, {"-Slow"}}, // at the threshold a "more" entry is not due yet
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        // Also drops anything written while the controller started, so the first row sees just its
        // own change.
        journal.clear();
        hunger.Set(s.value);
        EXPECT_EQ(journal, s.expected);
    }
}

TEST_F(Needs, FoodIsUsedUpOnceWhenAnyConsumerTookIt) {
    Need& thirst = MakeNeed(NeedType::Thirst, "T_Thirst");
    Need& hunger = MakeNeed(NeedType::Hunger, "T_Hunger");
    Spawn<HungerController>({{"_need", "T_Thirst"}});
    Spawn<HungerController>({{"_need", "T_Hunger"}});
    Food water;
    water.Thirst = 0.2f;
    int consumed = 0;
    // The event is static and the handler refers to a local counter, so it has to be detached
    // before the test returns.
    const EventToken token = ItemUsageController::OnConsumeItem.Attach([&](Item* item) {
        EXPECT_EQ(item, &water);
        ++consumed;
    });
    ItemUsageController usage(nullptr);
    auto slot = std::make_shared<Slot>(&water, 1);
    health->LoadHealth(100);
    thirst.Set(0.5f);
    hunger.Set(0.2f);
    // Full health declines, thirst takes the water and hunger is not concerned. One taker is
    // enough for the item to be used up.
    usage.Use(slot);
    EXPECT_FLOAT_EQ(thirst.CurrentValue(), 0.7f);
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 0.2f);
    thirst.Set(0.995f); // nobody takes it now
    usage.Use(slot);
    health->LoadHealth(50); // while hurt, health takes any food
    usage.Use(slot);
    // The first and third uses count. The second found health full and thirst at 0.995, so the
    // water was kept.
    EXPECT_EQ(consumed, 2);
    ItemUsageController::OnConsumeItem.Detach(token);
}

TEST_F(Needs, SpeedEffectsAddUpOnTheMovementController) {
    RigidbodyFirstPersonController* movement = hub->Controller();
    ASSERT_NE(movement, nullptr);
    // The starting coefficient is read, not assumed to be zero, so the checks measure just what
    // the effects add.
    const float start = movement->AdditionalMoveSpeedKoefficient();
    auto& slow = AddAsset<SpeedChanger>("Slow", {{"_speedKoefficient", -0.1}});
    auto& slower = AddAsset<SpeedChanger>("Slower", {{"_speedKoefficient", -0.2}});
    slow.Apply(*hub);
    slower.Apply(*hub);
    EXPECT_NEAR(movement->AdditionalMoveSpeedKoefficient(), start - 0.3f, 1e-6);
    // Reverting takes back the effect's own -0.1 and leaves the -0.2 of the other, whatever the
    // order they were applied in.
    slow.Revert(*hub);
    EXPECT_NEAR(movement->AdditionalMoveSpeedKoefficient(), start - 0.2f, 1e-6);

    engine.Step(1.0f / 60); // the look model exists once the controller started
    ASSERT_TRUE(movement->Look);
    const float smooth = movement->Look->AdditionalSmoothKoefficient();
    auto& sluggish = AddAsset<LookRotationChanger>("Sluggish", {{"_changeLookSmoothKoefficientValue", -0.3}});
    sluggish.Apply(*hub);
    EXPECT_NEAR(movement->Look->AdditionalSmoothKoefficient(), smooth - 0.3f, 1e-6);
    sluggish.Revert(*hub);
    EXPECT_NEAR(movement->Look->AdditionalSmoothKoefficient(), smooth, 1e-6);
}

TEST_F(Needs, RecordsRoundTripAndDamagedOnesFallBackToTheDesignerValues) {
    Need& hunger = AddAsset<Need>("T_Hunger", {{"_type", "Hunger"}, {"_baseValue", 0.8}});
    std::vector<std::string> seen;
    // Both callbacks write to one list so that their order is tested as well: a load announces the
    // initial value before the changed value.
    hunger.OnInitValue.Attach([&](float v) { seen.push_back(fmt::format("init {}", v)); });
    hunger.ValueChanged.Attach([&](float v) { seen.push_back(fmt::format("value {}", v)); });

    hunger.Load(); // nothing stored: the base value
    EXPECT_EQ(seen, (std::vector<std::string>{"init 0.8", "value 0.8"}));
    hunger.Change(-0.3f);
    hunger.Save();
    EXPECT_TRUE(GameRecords::Exists("Need_T_Hunger"));
    // This refill returns to the base of 0.8 rather than the maximum of 1, unlike a revive, which
    // fills to the maximum. It also moves the value off 0.5, so the load below has to bring it
    // back from the record.
    hunger.Refill();
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 0.8f);
    hunger.Load();
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 0.5f);
    EXPECT_TRUE(hunger.IsValueLoaded());
    hunger.Init(); // a loaded value survives the controllers' start
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 0.5f);

    GameRecords::Save("Need_T_Hunger", NeedData{0.5f, 0, 0}); // a maximum of 0 would divide by zero
    LogCapture log;
    hunger.Load();
    EXPECT_TRUE(log.Contains("Need_T_Hunger", LogLevel::Warning));
    // The damaged record is dropped as a whole: its 0.5 looks usable, but the value and the
    // maximum both come from the asset.
    EXPECT_FLOAT_EQ(hunger.CurrentValue(), 0.8f);
    EXPECT_FLOAT_EQ(hunger.MaxValue(), 1);
}

TEST_F(Needs, ShippedNeedsLoadCleanlyAndTheSaveCycleKeepsThemAll) {
    const Content& content = engine.GetContent();
    for (NeedType type : {NeedType::Temperature, NeedType::Energy, NeedType::Thirst, NeedType::Hunger}) {
        SCOPED_TRACE(EnumName(type));
        const Need* need = content.Find<Need>(EnumName(type));
        ASSERT_NE(need, nullptr);
        EXPECT_EQ(need->GetNeedType(), type);
        EXPECT_GT(need->MaxValue(), need->MinValue());
    }
    LogCapture log;
    // The static slot is emptied so that the instance created below can take it, and emptied again
    // at the end for later tests.
    SaveSystem::ClearInstance();
    GameObject* needs = engine.Instantiate("Needs");
    GameObject* save = engine.Instantiate("SaveSystem");
    ASSERT_NE(needs, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    std::vector<NeedType> driven;
    for (NeedController* c : needs->GetComponents<NeedController>()) {
        ASSERT_NE(c->GetNeed(), nullptr);
        driven.push_back(c->GetNeed()->GetNeedType());
    }
    // The comparison includes the order of the controllers on the object, so rearranging them in
    // the content fails here.
    EXPECT_EQ(driven, (std::vector<NeedType>{NeedType::Temperature, NeedType::Energy, NeedType::Thirst, NeedType::Hunger}));
    EXPECT_EQ(save->GetComponent<SaveSystem>()->_objectWithSaveList.size(), 4u);
    SaveSystem::ClearInstance();
}

} // namespace
} // namespace fp::test
