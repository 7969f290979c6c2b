/*
 * Plays animation controllers through the engine and checks what comes out: the current state, the
 * normalized time and the handlers that events call. A typical test sets parameters, runs frames
 * so that transitions and events are worked out, then reads the state and the listener's list of
 * calls. Normalized time counts cycles and keeps growing on a looping state, so 1.6 is the hit of
 * the second swing. Play and Step act at once, without a frame. The last two tests load
 * controllers directly and look at the messages logged meanwhile.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/TestTypes.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace fp;
using namespace fp::test;

namespace {

// Receives the tool controller's animation events and notes each with the state's time.
class SignalListener : public Component {
    FP_TYPE(SignalListener, Component)
public:
    std::vector<std::string> calls;
    std::function<void()> onHit; // lets a test misbehave inside a handler
    void StartHitSignal() { calls.push_back("StartHitSignal"); }
    void HitSignal() {
        // The call is noted before onHit runs, so a handler that throws or destroys the object is
        // still counted.
        calls.push_back("HitSignal");
        if (onHit) onHit();
    }
    void ShotSignal() { calls.push_back("ShotSignal"); }
    void FinishShot() { calls.push_back("FinishShot"); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
    static void Describe(TypeBuilder<SignalListener>& t) {
        t.Method("StartHitSignal", &SignalListener::StartHitSignal).Method("HitSignal", &SignalListener::HitSignal)
            .Method("ShotSignal", &SignalListener::ShotSignal).Method("FinishShot", &SignalListener::FinishShot);
    }
};
FP_REGISTER(SignalListener);

// A scene with one object, Hands, that carries an Animator on the Tool controller and a listener
// for its events. Both pointers refer to components of that object and dangle once it is
// destroyed.
struct AnimatorFixture : EngineFixture {
    Animator* animator = nullptr;
    SignalListener* listener = nullptr;
    AnimatorFixture() {
        engine.NewEmptyScene("Animation");
        GameObject* g = engine.InstantiateJson(
            Json::parse(R"({"name": "Hands", "components": [{"type": "Animator", "fields": {"_controller": "Tool"}}, {"type": "SignalListener"}]})"), "test");
        animator = g->GetComponent<Animator>();
        listener = g->GetComponent<SignalListener>();
    }
    // Runs whole frames at 60 a second. The cast truncates, so adding 0.5 rounds to the nearest
    // frame: 0.3 s gives 18.5 and thus 18 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

} // namespace

TEST(Animator, SwingRepeatsItsEventsAndFinishesTheCycleBeforeStopping) {
    AnimatorFixture f;
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");
    f.animator->SetBool("Hit", true);
    // This frame takes the transition but gives Swing no playing time, so its time is exactly 0
    // afterwards.
    f.Frames(1);
    EXPECT_EQ(f.animator->CurrentStateName(), "Swing");
    EXPECT_FLOAT_EQ(f.animator->NormalizedTime(), 0.0f);
    f.Frames(1); // the state's first step fires its start event
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"StartHitSignal"}));

    // With the frame before, this makes 19 frames of a 30-frame swing: 19/30 is 0.63, just past
    // the hit at 0.6.
    f.Seconds(0.3f); // 0.6 of a 0.5 s swing: the hit moment
    EXPECT_EQ(f.listener->Count("HitSignal"), 1);
    // 30 more frames reach 49/30, about 1.63, crossing the second start at 1.0 and the second hit
    // at 1.6.
    f.Seconds(0.5f);
    EXPECT_EQ(f.listener->Count("HitSignal"), 2);
    EXPECT_EQ(f.listener->Count("StartHitSignal"), 2);
    // Events run in time order whatever order the file lists them in.
    EXPECT_EQ(f.listener->calls[0], "StartHitSignal");
    EXPECT_EQ(f.listener->calls[1], "HitSignal");

    // Letting go mid-swing finishes the cycle first (exit time 1 on a looping state).
    const float t = f.animator->NormalizedTime();
    ASSERT_GT(t, 1.5f);
    ASSERT_LT(t, 1.8f);
    f.animator->SetBool("Hit", false);
    f.Frames(2);
    EXPECT_EQ(f.animator->CurrentStateName(), "Swing");
    // The rest of the cycle is 2.0 - t cycles of 0.5 s; the extra 0.05 s makes sure that 2.0 is
    // crossed. From 1.63 that is about 0.23 s, or 14 frames.
    f.Seconds((2.0f - t) * 0.5f + 0.05f);
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");
    EXPECT_EQ(f.listener->Count("HitSignal"), 2);
    EXPECT_EQ(f.listener->Count("StartHitSignal"), 2); // no start signal for a swing that never comes
}

TEST(Animator, SpeedScalesPlaybackAndDisablingFreezesIt) {
    AnimatorFixture f;
    f.animator->SetBool("Hit", true);
    f.Frames(1);
    f.animator->SetSpeed(1.5f);
    // 60 frames at speed 1.5 play 1.5 s, which is 3 cycles, with hits at 0.6, 1.6 and 2.6.
    f.Seconds(1.0f);
    EXPECT_EQ(f.listener->Count("HitSignal"), 3); // three swings a second instead of two

    f.animator->SetSpeed(0);
    const float t = f.animator->NormalizedTime();
    f.Seconds(1.0f);
    EXPECT_FLOAT_EQ(f.animator->NormalizedTime(), t);

    // Speed goes back to 1 first, so that the standstill that follows can come from disabling
    // alone.
    f.animator->SetSpeed(1);
    f.animator->SetEnabled(false);
    f.Seconds(1.0f);
    EXPECT_FLOAT_EQ(f.animator->NormalizedTime(), t);
    // Disabling takes the animator out of the system's count, while its state and time stay in the
    // component.
    EXPECT_EQ(f.engine.GetSystem<AnimationSystem>()->Count(), 0);
    f.animator->SetEnabled(true); // carries on where it stopped
    EXPECT_EQ(f.animator->CurrentStateName(), "Swing");
    // Six frames are 0.1 s, a fifth of the swing, hence 0.2. The tolerance allows for rounding
    // added up over the steps.
    f.Frames(6);
    EXPECT_NEAR(f.animator->NormalizedTime(), t + 0.2f, 1e-4);
    f.animator->GetGameObject().SetActive(false);
    f.Seconds(1.0f);
    EXPECT_NEAR(f.animator->NormalizedTime(), t + 0.2f, 1e-4);
}

TEST(Animator, TriggerIsConsumedAndANonLoopingStateEndsOnItsExitTime) {
    AnimatorFixture f;
    f.animator->SetTrigger("Fire");
    // A trigger reset before a frame has run leaves nothing for the transition to see.
    f.animator->ResetTrigger("Fire");
    f.Frames(2);
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");

    f.animator->SetTrigger("Fire");
    f.Frames(1);
    EXPECT_EQ(f.animator->CurrentStateName(), "Shot");
    f.Frames(5);
    EXPECT_EQ(f.animator->CurrentStateName(), "Shot"); // consumed: the any-state transition does not fire again
    // Now 23 frames into the shot: ShotSignal has passed and FinishShot is still ahead.
    f.Seconds(0.3f);
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"ShotSignal"}));
    f.Seconds(0.7f);
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"ShotSignal", "FinishShot"}));
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");
    // Shot does not loop and its trigger is used up, so idling on brings no further event.
    f.Seconds(2.0f);
    EXPECT_EQ(f.listener->Count("FinishShot"), 1);
}

// Count is tried on both sides of 3 because its condition is an equality. Blend's limit lies
// somewhere from 0.5 to below 0.7.
TEST(Animator, NumberConditions) {
    struct Case {
        const char* parameter;
        float value;
        const char* state;
    } cases[] = {
        {"Count", 3, "Change"}, {"Count", 2, "Idle"}, {"Count", 4, "Idle"},
        {"Blend", 0.7f, "Blended"}, {"Blend", 0.5f, "Idle"},
    };
    for (const Case& c : cases) {
        // Each case gets a new fixture, since state and parameters would carry over from the one
        // before.
        AnimatorFixture f;
        // The table stores floats, but a setter of the wrong kind changes nothing, so the value
        // has to go through the setter that matches the parameter.
        if (std::string(c.parameter) == "Count") f.animator->SetInteger(c.parameter, static_cast<int>(c.value));
        else f.animator->SetFloat(c.parameter, c.value);
        f.Frames(1);
        EXPECT_EQ(f.animator->CurrentStateName(), c.state) << c.parameter << " = " << c.value;
    }
    AnimatorFixture f;
    f.animator->SetFloat("Blend", 0.9f);
    f.Frames(1);
    f.animator->SetFloat("Blend", 0.1f);
    f.Frames(1);
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(f.animator->GetFloat("Blend"), 0.1f);
}

TEST(Animator, PlayAndMistakenNamesAreSafe) {
    AnimatorFixture f;
    LogCapture log;
    EXPECT_TRUE(f.animator->HasState("Change"));
    // The second argument is a layer: Change exists on layer 0 but not on layer 1.
    EXPECT_FALSE(f.animator->HasState("Change", 1));
    EXPECT_TRUE(f.animator->Play("Change"));
    EXPECT_EQ(f.animator->CurrentStateName(), "Change");
    EXPECT_FALSE(f.animator->Play("Dance"));
    EXPECT_TRUE(log.Contains("has no state 'Dance'", LogLevel::Warning));
    EXPECT_EQ(f.animator->CurrentStateName(), "Change");

    f.animator->SetBool("Walk", true);
    f.animator->SetBool("Walk", true);
    EXPECT_FALSE(f.animator->GetBool("Walk"));
    f.animator->SetFloat("Hit", 1.0f); // wrong kind: nothing changes
    EXPECT_FALSE(f.animator->GetBool("Hit"));
    EXPECT_FALSE(f.animator->HasParameter("Walk"));
    // The three are the unknown state Dance, the missing parameter Walk and the wrong kind for
    // Hit. The repeated SetBool and the reads of Walk add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3); // each mistake once
    EXPECT_TRUE(log.Contains("is a Bool, not a Float"));

    GameObject* bare = f.engine.CreateObject("Bare");
    // An animator without a controller has no states: its state name is empty and Play fails,
    // while setting parameters and running frames must still be possible.
    auto* none = bare->AddComponent<Animator>();
    none->SetBool("Hit", true);
    EXPECT_EQ(none->CurrentStateName(), "");
    EXPECT_FALSE(none->Play("Idle"));
    f.Frames(2);
}

TEST(Animator, HandlersMayChangeStateOrDestroyTheObject) {
    AnimatorFixture f;
    LogCapture log;
    // The hit handler jumps to another state: the rest of the old state's events in that step
    // (the next cycle's start at 1.0) are skipped.
    f.listener->onHit = [&] { f.animator->Play("Change"); };
    f.animator->Play("Swing", 0, 0.5f);
    // Step takes seconds, while Play's third argument is normalized time: 0.3 s of a 0.5 s swing
    // adds 0.6.
    f.animator->Step(0.3f); // 0.5 -> 1.1 of the swing
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"HitSignal"}));
    EXPECT_EQ(f.animator->CurrentStateName(), "Change");

    // One that throws is logged and the animator goes on.
    f.listener->onHit = [] { throw std::runtime_error("tool broke"); };
    // Hit must be true here, or Swing would leave for Idle at the end of its cycle and the state
    // check below would fail.
    f.animator->SetBool("Hit", true);
    f.animator->Play("Swing", 0, 0.5f);
    // 36 frames add 1.2, from 0.5 to 1.7, so the handler throws at 0.6 and again at 1.6.
    f.Seconds(0.6f);
    EXPECT_TRUE(log.Contains("tool broke", LogLevel::Error));
    EXPECT_EQ(f.animator->CurrentStateName(), "Swing");

    // One that destroys the object ends the animation with it.
    f.listener->onHit = [&] { Object::Destroy(&f.animator->GetGameObject()); };
    // 30 more frames go from 1.7 to 2.7 and cross the hit at 2.6, which destroys Hands. After that
    // f.animator and f.listener must not be used.
    f.Seconds(0.5f);
    EXPECT_EQ(f.engine.GetSystem<AnimationSystem>()->Count(), 0);
    f.Frames(3);

    // Without a receiver the event is reported once, not every cycle.
    GameObject* deaf = f.engine.InstantiateJson(Json::parse(R"({"name": "Deaf", "components": [{"type": "Animator", "fields": {"_controller": "Tool"}}]})"), "test");
    deaf->GetComponent<Animator>()->Play("Swing");
    log.Clear();
    f.Seconds(2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2); // StartHitSignal and HitSignal
    EXPECT_TRUE(log.Contains("animation event 'HitSignal' of state 'Swing' on 'Deaf' has no receiver"));
}

TEST(Animator, ContentGivesStartingStateAndValuesAndClonesKeepThem) {
    EngineFixture f;
    f.engine.NewEmptyScene("Start");
    GameObject* g = f.engine.InstantiateJson(Json::parse(R"({"name": "Lamp", "components": [{"type": "Animator", "fields":
        {"_controller": "Tool", "_state": "Swing", "_normalizedTime": 0.25, "_parameters": [{"name": "Hit", "value": 1}]}}]})"), "test");
    Animator* a = g->GetComponent<Animator>();
    // No frame has run yet: the fields alone put the animator into this state and time.
    EXPECT_EQ(a->CurrentStateName(), "Swing");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.25f);
    EXPECT_TRUE(a->GetBool("Hit"));
    EXPECT_EQ(a->GetInteger("Count"), 0);

    const Json dump = a->Type().Write(a);
    EXPECT_EQ(dump["_state"], "Swing");
    // The JSON lists Hit alone, but the dump also writes the controller's other parameters: Fire,
    // Count and Blend.
    EXPECT_EQ(dump["_parameters"].size(), 4u);

    Animator* copy = f.engine.Instantiate(*g)->GetComponent<Animator>();
    EXPECT_EQ(copy->CurrentStateName(), "Swing");
    EXPECT_TRUE(copy->GetBool("Hit"));
    EXPECT_EQ(copy->Controller(), a->Controller()); // read once, shared
}

TEST(AnimatorController, BrokenDataIsWarnedAboutAndLeftOut) {
    EngineFixture f;
    f.engine.NewEmptyScene("Broken");
    // The capture has to exist before Load, because the warnings are given while the data is read.
    LogCapture log;
    AnimatorController* c = AnimatorController::Load("Broken");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(log.Contains("default state 'Nowhere' does not exist; 'A' is used"));
    EXPECT_TRUE(log.Contains("state 'A' has length 0; 1 s is used"));
    EXPECT_TRUE(log.Contains("'A' -> 'Missing' names a missing state"));
    EXPECT_TRUE(log.Contains("tests a missing parameter 'Gone'"));
    EXPECT_EQ(c->Transitions(0).size(), 1u);

    // A name that climbs out of the folder is refused as a name, while a plausible one without a
    // file is reported as not found. Load returns null for both.
    struct { const char* name; const char* message; } bad[] = {
        {"../scenes/Basic", "not a usable animator controller name"},
        {"Nothing", "no animator controller named 'Nothing'"},
    };
    for (auto& b : bad) {
        EXPECT_EQ(AnimatorController::Load(b.name), nullptr);
        EXPECT_TRUE(log.Contains(b.message, LogLevel::Warning)) << b.name;
    }
}

TEST(AnimatorController, ShippedControllersLoadCleanly) {
    Engine engine; // the game's own content folder
    engine.NewEmptyScene("Content");
    const auto folder = engine.GetContent().Root() / "animators";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        LogCapture log;
        AnimatorController* c = AnimatorController::Load(entry.path().stem().string());
        ASSERT_NE(c, nullptr) << entry.path();
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << entry.path() << ": " << (log.Lines().empty() ? "" : log.Lines()[0].second);
        // _layers holds the transitions as read and Transitions(0) those kept, so equal sizes mean
        // that layer 0 lost none.
        EXPECT_EQ(c->Transitions(0).size(), c->_layers[0].transitions.size()) << entry.path();
        ++loaded;
    }
    // Without this check an empty folder would pass, since the loop body would not run.
    EXPECT_GE(loaded, 1);
}
