// The props: a door that creaks when swung hard, a decoration that comes alive by the hour, a
// blinking lamp, a texture sequence and the props that react to shots.
#include "WorldFixture.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Settings.h"
#include "items/ItemKinds.h"
#include "screens/PauseUI.h"
#include "world/DecorationObject.h"
#include "world/HingeDoor.h"
#include "world/Lamp.h"
#include "world/ShotInteraction.h"
#include "world/WaterAnim2.h"

#include <string>
#include <vector>

namespace fp::test {
namespace {

// Shared ground for the prop tests: Make builds props from JSON, and sounds are judged by the clip
// names the silent backend has recorded. The member initialisers run after the WorldFixture base
// is constructed, so the audio backend is looked up once that base is in place.
struct Props : WorldFixture {
    SilentAudioBackend* out = AudioSystem::Current().Silent();
    Settings* settings = nullptr;

    Props() {
        // The old instance is cleared before the new component is added, and the destructor clears
        // again, so settings changed in one test do not carry over into the next.
        Settings::ClearInstance();
        settings = engine.CreateObject("Settings")->AddComponent<Settings>();
    }
    ~Props() override { Settings::ClearInstance(); }
    GameObject* Make(const Json& json) { return engine.InstantiateJson(json, "test"); }
    // The clips heard so far, one-shots and plain plays alike.
    std::vector<std::string> Heard() const {
        // The names keep the order of the history, so comparing whole vectors checks both the
        // order and the number of plays.
        std::vector<std::string> clips;
        for (const auto& p : out->History()) clips.push_back(p.clip);
        return clips;
    }
};

// Each case builds a door, spins it for five seconds and counts the creaks. With a creak at most
// every two seconds, a spin of 3 sounds at about 0, 2 and 4 s, which makes three.
TEST_F(Props, ADoorSwungHardCreaksAtMostEveryTwoSecondsCyclingItsClips) {
    struct Case { float spin; bool sound; bool body; int creaks; };
    // The rows change one condition at a time. Both directions creak, so the size of the spin
    // counts and not its sign; 1.5 is too slow; sound switched off or a missing body gives
    // silence.
    for (const Case c : {Case{3, true, true, 3}, Case{-3, true, true, 3}, Case{1.5f, true, true, 0}, Case{3, false, true, 0}, Case{3, true, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.spin << " " << c.sound << " " << c.body);
        settings->Data.Sound = c.sound;
        Json components = {{{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}},
                           {{"type", "HingeDoor"}, {"fields", {{"_doorSounds", {"Creak A", "Creak B", "Creak C"}}, {"_source", ""}}}}};
        if (c.body) {
            components.push_back({{"type", "BoxCollider"}, {"fields", {{"size", {1, 2, 0.1}}}}});
            components.push_back({{"type", "Rigidbody"}, {"fields", {{"useGravity", false}, {"angularDrag", 0}}}});
            components.push_back({{"type", "HingeJoint"}, {"fields", {{"anchor", {-0.5, 0, 0}}}}});
            // Index 1 is still the HingeDoor entry, because the physics parts were appended behind
            // it. The reference is filled in only when there is a Rigidbody for it to find.
            components[1]["fields"]["_rb"] = "";
        }
        GameObject* door = Make({{"name", "Door"}, {"position", {0, 1, 0}}, {"components", components}});
        auto* hinge = door->GetComponent<HingeDoor>();
        Seconds(3); // past the first two seconds of the run
        // Whatever sounded while the door settled is dropped, so the count covers the five pushed
        // seconds alone.
        out->ClearHistory();
        // The next clip is read after the wait, so the check does not depend on where the cycle
        // stands. If it is 2, the expected order is Creak C, Creak A, Creak B, by (2 + i) % 3.
        const int first = hinge->NextSound();
        // Pushed on for five seconds.
        for (int frame = 0; frame < 300; ++frame) {
            // The velocity is set again before each frame, so the joint cannot slow the door below
            // creaking speed. A door without a body skips this but still runs the same 300 frames,
            // 60 to the second.
            if (auto* body = door->GetComponent<Rigidbody>()) body->SetAngularVelocity({0, c.spin, 0});
            Frames();
        }
        const std::vector<std::string> heard = Heard();
        // An ASSERT, because the loop below indexes the list up to the expected count and would
        // read past the end of a shorter one.
        ASSERT_EQ(static_cast<int>(heard.size()), c.creaks);
        const std::string clips[] = {"Creak A", "Creak B", "Creak C"};
        for (int i = 0; i < c.creaks; ++i) EXPECT_EQ(heard[i], clips[(first + i) % 3]) << i;
        if (!c.body) {
            EXPECT_FALSE(hinge->Enabled()) << "a door that cannot swing is left still";
        }
        // The door is destroyed and a frame is run before the next case builds its own, so two
        // doors do not creak into one history.
        Object::Destroy(door);
        Frames();
    }
}

// A clock whose dial turns to the hour and whose cuckoo calls at 8 and 14, twice at 14.
struct Decoration : Props {
    DecorationObject* clock = nullptr;
    GameObject* cuckoo = nullptr;
    Decoration() {
        // The hour is set before the clock is built. 9 is not among its active hours, so nothing
        // starts by itself, and the dial's first place is known to be 120 degrees.
        SetClock(0, 9);
        GameObject* g = Make({{"name", "Clock"},
                              {"components",
                               {{{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}, {"clip", "Cuckoo"}}}},
                                {{"type", "DecorationObject"},
                                 {"fields",
                                  {{"_activateHours", {8, 14, 14}},
                                   {"_activateTime", 2},
                                   {"_whatToRotate", "Dial"},
                                   {"_objectToEnable", "Cuckoo"},
                                   {"_fxToEnable", {"Feathers"}},
                                   {"_source", ""}}}}}},
                              {"children",
                               {{{"name", "Dial"}, {"rotation", {10, 20, 0}}},
                                {{"name", "Cuckoo"}, {"active", false}},
                                {{"name", "Feathers"}, {"components", {{{"type", "ParticleSystem"}}}}}}}});
        clock = g->GetComponent<DecorationObject>();
        cuckoo = engine.FindByPath("Clock/Cuckoo");
        // This ties the clock to the time events, which the tests raise by hand. Those events are
        // static and outlive a test, so the destructor calls ClearEvents; it runs before the
        // destructors of Props and WorldFixture, while the clock still exists.
        clock->SetEvents();
        Seconds(1.1f); // the dial is set a second after the clock appears
        out->ClearHistory();
    }
    ~Decoration() override { clock->ClearEvents(); }
    // One place on the dial can read as 0 or as 360 degrees, so callers compare this value through
    // DeltaAngle, not directly.
    float DialZ() const { return engine.FindByPath("Clock/Dial")->GetTransform().LocalEulerAngles().z; }
};

// The day is cut into six spans of four hours, 60 degrees apart: the whole part of hour / 4, times
// 60. Hour 7 gives 1 and 60 degrees, 9 gives 2 and 120, and 23 gives 5 and 300.
TEST_F(Decoration, TheDialStandsAtOneOfSixPlacesByTheHour) {
    EXPECT_NEAR(math::DeltaAngle(120, DialZ()), 0, 1e-3) << "9 o'clock";
    struct Case { int hour; float angle; };
    // The rows take both ends of a span where they can: 0 and 3 share a place, as do 4 and 7, and
    // 20 and 23. None is 8 or 14, so setting the clock does not start an activation that would
    // move the dial.
    for (const Case c : {Case{0, 0}, Case{3, 0}, Case{4, 60}, Case{7, 60}, Case{12, 180}, Case{20, 300}, Case{23, 300}}) {
        SetClock(0, c.hour);
        // Initialize is called directly, which sets the dial at once and spares the one-second
        // wait of the fixture.
        clock->Initialize();
        EXPECT_NEAR(math::DeltaAngle(c.angle, DialZ()), 0, 1e-3) << c.hour;
    }
    // The dial was built with a rotation of 10, 20, 0. Turning it to the hour may change z alone.
    const Vector3 angles = engine.FindByPath("Clock/Dial")->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(math::DeltaAngle(10, angles.x), 0, 1e-3) << "the dial keeps its tilt";
    EXPECT_NEAR(math::DeltaAngle(20, angles.y), 0, 1e-3);
}

TEST_F(Decoration, ItComesAliveForItsHoursOnceForEachListingAndNotDuringASkipOrPause) {
    // No frame is run before the checks that follow, so the activation has to happen inside the
    // event itself.
    SetClock(0, 14); // the clock strikes a new hour
    EXPECT_TRUE(clock->IsActive());
    EXPECT_TRUE(cuckoo->ActiveSelf());
    EXPECT_TRUE(engine.FindByPath("Clock/Feathers")->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Cuckoo", "Cuckoo"})) << "listed twice, it activates twice";
    Seconds(1);
    // The turn runs from 120 degrees at 9 to 180 at 14. Half of the two active seconds would give
    // 30 at an even pace; the wide bounds of 10 and 50 leave room for easing.
    const float halfway = math::DeltaAngle(120, DialZ());
    EXPECT_GT(halfway, 10) << "the dial turns from 9 towards 14 o'clock over the active time";
    EXPECT_LT(halfway, 50);
    // Together with the first second this makes 2.1 s, just past the active time of 2 s.
    Seconds(1.1f);
    EXPECT_FALSE(clock->IsActive());
    EXPECT_FALSE(cuckoo->ActiveSelf());
    EXPECT_NEAR(math::DeltaAngle(180, DialZ()), 0, 0.5f);
    EXPECT_FALSE(engine.FindByPath("Clock/Feathers")->GetComponent<ParticleSystem>()->IsPlaying());

    // The history is emptied once here, so the last check of the test covers the unlisted hour,
    // the skip and the pause together.
    out->ClearHistory();
    TimeSystem::NewHour.Raise(9);
    EXPECT_FALSE(clock->IsActive()) << "an hour it is not listed for";
    // The listed hour falls between the start and the finish of the skip. The check comes after
    // the finish, so it also shows that a missed hour is not made up for afterwards.
    TimeSystem::OnStartSkipping.Raise();
    TimeSystem::NewHour.Raise(8);
    TimeSystem::OnFinishSkipping.Raise();
    EXPECT_FALSE(clock->IsActive()) << "an hour that passes in a skip";
    clock->Pause();
    TimeSystem::NewHour.Raise(8);
    clock->Resume();
    EXPECT_FALSE(clock->IsActive()) << "an hour that passes in a pause";
    EXPECT_TRUE(Heard().empty());
}

// The active time keeps running while the clock is paused, but switching off is put off and tried
// again once a second. Counted from the activation: held at 1 s, due at 2 s, retried at 3 s while
// still held, released at 3.4 s, off at 4 s.
TEST_F(Decoration, AnActiveTimeEndingInAPauseOrSkipWaitsForTheFirstRetryAfterIt) {
    struct Case { bool skip; };
    // Both rows use the same clock. The second can activate it anew because the first ends with it
    // switched off.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.skip ? "skip" : "pause");
        TimeSystem::NewHour.Raise(8);
        Seconds(1);
        if (c.skip) TimeSystem::OnStartSkipping.Raise();
        else clock->Pause();
        Seconds(1.5f); // the active time ends half a second in; the first retry comes at 3 s
        EXPECT_TRUE(clock->IsActive());
        EXPECT_TRUE(clock->IsWaitingToDeactivate());
        EXPECT_TRUE(cuckoo->ActiveSelf());
        Seconds(0.9f); // 3.4 s: the retry at 3 s found it still on, the next is at 4 s
        if (c.skip) TimeSystem::OnFinishSkipping.Raise();
        else clock->Resume();
        // Releasing the hold does not itself switch the clock off; that is left to the next retry.
        EXPECT_TRUE(clock->IsActive());
        Seconds(0.5f);
        EXPECT_TRUE(clock->IsActive()) << "3.9 s";
        Seconds(0.2f);
        EXPECT_FALSE(clock->IsActive()) << "4.1 s";
        EXPECT_FALSE(cuckoo->ActiveSelf());
    }
}

struct Lamps : Props {
    // Both ends of the blink range are 1, so the wait is one second with no spread and the tests
    // can count blinks by the clock.
    GameObject* MakeLamp(bool blinks) {
        return Make({{"name", "Lamp"},
                     {"components",
                      {{{"type", "Light"}},
                       {{"type", "Animator"}, {"fields", {{"_controller", "Lamp"}}}},
                       {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}},
                       {{"type", "Lamp"},
                        {"fields", {{"_isBlinked", blinks}, {"_lampAnimator", ""}, {"_blinkTimeRange", {1, 1}}, {"_lampAudioSource", ""}, {"_blinkSound", "Buzz"}}}}}}});
    }
};

// The blinks fall at about 1, 2, 3 and 4 s. The checks stand at 1.05 s, just into the first; at
// 1.95 s, before the second; at 2.15 s, with two heard; and at 4.15 s, with four.
TEST_F(Lamps, ABlinkingLampFaltersWithABuzzAndItsAnimatorRestsBetween) {
    GameObject* lamp = MakeLamp(true);
    auto* animator = lamp->GetComponent<Animator>();
    Seconds(1.05f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Buzz"});
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(animator->IsInState("Blink"));
    EXPECT_FALSE(lamp->GetComponent<Light>()->Enabled()) << "the light goes out as the blink starts";
    Seconds(0.9f);
    EXPECT_TRUE(lamp->GetComponent<Light>()->Enabled()) << "and comes back";
    Seconds(0.2f);
    EXPECT_EQ(Heard().size(), 2u) << "the next blink follows after a new wait";
    Seconds(2.0f);
    EXPECT_EQ(Heard().size(), 4u);

    // The first lamp goes on blinking beside the still one. From 4.15 to 9.15 s it buzzes at 5, 6,
    // 7, 8 and 9 s, so a sixth buzz would have to come from the still lamp.
    GameObject* still = MakeLamp(false);
    out->ClearHistory();
    Seconds(5);
    EXPECT_FALSE(still->GetComponent<Lamp>()->IsInvoking("Blink"));
    EXPECT_EQ(Heard().size(), 5u) << "one buzz a second, all from the blinking lamp";
}

TEST_F(Lamps, SwitchingSoundOnInThePauseWindowEnablesTheNextBlinksBuzz) {
    // Sound is switched off before the lamp is made, so its source is expected to be disabled from
    // the start.
    settings->Data.Sound = false;
    GameObject* lamp = MakeLamp(true);
    auto* lampComponent = lamp->GetComponent<Lamp>();
    lampComponent->SetEvents();
    auto* source = lamp->GetComponent<AudioSource>();
    EXPECT_FALSE(source->Enabled());
    Seconds(1.05f);
    EXPECT_TRUE(Heard().empty()) << "a blink with sound off is silent";
    EXPECT_FALSE(source->Enabled());
    // The event carries no value, so the setting has to be changed before it is raised.
    settings->Data.Sound = true;
    PauseUI::OnChangeSound.Raise();
    EXPECT_TRUE(source->Enabled());
    // This reaches about 2.05 s, just past the second blink. A single buzz in the history shows
    // that the silent first blink was not played late.
    Seconds(1.0f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Buzz"});
    // The sound event is static, so the lamp is taken off it before the test ends.
    lampComponent->ClearEvents();
}

TEST_F(Props, AWaterSurfaceShowsItsPicturesInTurnWithTheirNormalMaps) {
    GameObject* water = Make({{"name", "Water"},
                              {"components",
                               {{{"type", "MeshRenderer"}, {"fields", {{"_primitive", "Plane"}}}},
                                {{"type", "WaterAnim2"},
                                 {"fields", {{"Textures", {"W0", "W1", "W2"}}, {"NormalTextures", {"N0", "N1", "N2"}}, {"NormalMapOn", true}, {"fps", 4}}}}}}});
    auto* renderer = water->GetComponent<MeshRenderer>();
    // Each picture with its normal map, in runs of a quarter second (15 frames).
    struct Run { std::string main, normal; int frames; };
    std::vector<Run> runs;
    // At 4 pictures a second each lasts 15 frames, so 70 frames cover four full pictures and the
    // start of a fifth, enough to see the sequence wrap from W2 to W0.
    for (int frame = 0; frame < 70; ++frame) {
        Frames();
        const MaterialProperties& m = renderer->DrawnMaterial();
        const std::string& main = m.GetTexture(MaterialProperties::MainTexture);
        // A run begins when the main picture changes and takes its normal map from that same
        // frame. The check below then fails if the map changes in the middle of a run or lags
        // behind the picture.
        if (runs.empty() || runs.back().main != main) runs.push_back({main, m.GetTexture(WaterAnim2::NormalMap), 0});
        ++runs.back().frames;
        EXPECT_EQ(m.GetTexture(WaterAnim2::NormalMap), runs.back().normal) << frame;
    }
    ASSERT_GE(runs.size(), 5u);
    const char* order[] = {"W0", "W1", "W2", "W0", "W1"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(runs[i].main, order[i]) << i;
        EXPECT_EQ(runs[i].normal, "N" + runs[i].main.substr(1)) << i;
        // The first and last runs may be cut short by where the watching starts and stops, so
        // their lengths are not checked.
        if (i > 0 && i + 1 < runs.size()) {
            EXPECT_NEAR(runs[i].frames, 15, 1) << i;
        }
    }
}

// A minimal weapon for OnInteraction. Its 40 differs from the 7 of the bare-handed blow, so the
// damage in the event shows which way the hit came in.
struct Rifle : IWeapon {
    float GetDamage() const override { return 40; }
    float GetClothDamage() const override { return 0; }
    WeaponTypes GetWeaponType() const override { return WeaponTypes::Rifle; }
};

TEST_F(Props, ShotPropsFlyOffOrVanishAndSayTheyWereHitOnce) {
    struct Case { ShotReactionTypes kind; bool body; bool melee; bool flies; bool goneAtOnce; bool goneLater; float damage; };
    const Case cases[] = {
        {ShotReactionTypes::Physic, true, false, true, false, false, 40},
        {ShotReactionTypes::Physic, false, false, true, false, false, 40}, // given a body of its own
        {ShotReactionTypes::Physic, true, true, true, false, false, 7},    // a bare-handed blow: its own damage
        {ShotReactionTypes::Destroy, false, false, false, true, false, 40},
        {ShotReactionTypes::Destroy, false, true, false, true, false, 7},
        {ShotReactionTypes::PhysicalDestroy, true, false, true, false, true, 40},
    };
    Rifle rifle;
    GameObject* shooter = engine.CreateObject("Shooter");
    GameObject* muzzle = engine.CreateObject("Muzzle");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumToString(c.kind) << " body " << c.body << " melee " << c.melee);
        Json components = {{{"type", "BoxCollider"}, {"fields", {{"size", {0.2, 0.3, 0.2}}}}},
                           {{"type", "ShotInteraction"}, {"fields", {{"_type", EnumToString(c.kind)}, {"_physicalForceOnHit", 4}}}}};
        // The body starts kinematic and without gravity, so the can hangs at height 1 until it is
        // hit, and flying off means the hit has set it loose.
        if (c.body) components.push_back({{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}});
        GameObject* can = Make({{"name", "Can"}, {"position", {0, 1, 0}}, {"components", components}});
        auto* prop = can->GetComponent<ShotInteraction>();
        Frames();
        std::vector<float> damages;
        // The handler writes to a vector local to this case, so it is detached below before that
        // vector goes.
        auto token = prop->OnHit.Attach([&](const HitData& hit) { damages.push_back(hit.Damage); });
        // The shot comes from the left: the rifle names the prop itself as the hit point.
        muzzle->GetTransform().SetPosition({-5, 1, 0});
        if (c.melee) {
            // The blow is handed to the prop directly, with the muzzle as its hit point, so it too
            // comes from the left.
            HitData blow;
            blow.Damage = 7;
            blow.HitPoint = Handle<Transform>(&muzzle->GetTransform());
            blow.Attacker = Handle<GameObject>(shooter);
            prop->Hit(blow);
        } else {
            prop->OnInteraction(&rifle, muzzle->GetTransform().Position(), &can->GetTransform(), nullptr, shooter);
        }
        // Comparing the whole vector checks the damage and also that one hit raised one event.
        EXPECT_EQ(damages, std::vector<float>{c.damage}) << "one hit event";
        EXPECT_EQ(!can->ActiveSelf(), c.goneAtOnce);
        Seconds(0.5f);
        if (c.flies) {
            // The muzzle stands 5 to the left at the can's own height of 1. Moving away therefore
            // means growing x, and the rise past 1.5 cannot come from the slope of the shot.
            const Vector3 p = can->GetTransform().Position();
            EXPECT_GT(p.x, 0.5f) << "away from the shot";
            EXPECT_GT(p.y, 1.5f) << "and up";
        } else if (can->ActiveSelf()) {
            EXPECT_NEAR(glm::distance(can->GetTransform().Position(), Vector3(0, 1, 0)), 0, 1e-4);
        }
        Seconds(2);
        EXPECT_EQ(!can->ActiveSelf(), c.goneAtOnce || c.goneLater);
        prop->OnHit.Detach(token);
        Object::Destroy(can);
        Frames();
    }
}

} // namespace
} // namespace fp::test
