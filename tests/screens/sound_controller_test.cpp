// A creature's voice: priorities, looped time-outs, pause, death and the idle timer.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "screens/SoundController.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace fp::test {
namespace {

struct SoundControllerFixture : ::testing::Test {
    Engine engine;
    SilentAudioBackend* out = nullptr;
    SoundController* voice = nullptr;
    AudioSource* source = nullptr;
    std::vector<std::unique_ptr<Sound::SoundEvent>> events;
    Sound::SoundEventRegistry registry;

    SoundControllerFixture() {
        engine.NewEmptyScene("Sound Test");
        out = AudioSystem::Current().Silent();
        GameObject* wolf = engine.CreateObject("Wolf");
        source = wolf->AddComponent<AudioSource>();
        source->playOnAwake = false;
        voice = wolf->AddComponent<SoundController>();
        voice->SetRegistry(&registry);
    }

    Sound::SoundEvent* Event(const std::string& clip, int priority, bool looped = false, float stopTime = 5) {
        auto e = std::make_unique<Sound::SoundEvent>();
        e->SetClips({AudioClip(clip)});
        e->Priority = priority;
        e->IsLooped = looped;
        e->LoopedStopTime = stopTime;
        events.push_back(std::move(e));
        out->SetClipLength(clip, 2.0f);
        return events.back().get();
    }

    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    std::string Playing() const { return source->isPlaying() ? source->clip.name : ""; }
};

TEST_F(SoundControllerFixture, AHigherPriorityInterruptsAndAnEqualOneWaits) {
    Sound::SoundEvent* idle = Event("Howl", 1);
    Sound::SoundEvent* attack = Event("Snarl", 2);
    Sound::SoundEvent* bite = Event("Bite", 2);
    voice->PlayEvent(idle);
    EXPECT_EQ(Playing(), "Howl");
    voice->PlayEvent(attack);
    EXPECT_EQ(Playing(), "Snarl");
    voice->PlayEvent(bite); // equal priority while playing
    EXPECT_EQ(Playing(), "Snarl");
    voice->PlayEvent(idle); // lower
    EXPECT_EQ(Playing(), "Snarl");
    Seconds(2.1f);
    EXPECT_EQ(Playing(), "");
    voice->PlayEvent(idle); // the attack ended: anything may start
    EXPECT_EQ(Playing(), "Howl");
}

TEST_F(SoundControllerFixture, ALoopedEventIsNotRestartedAndStopsAfterItsTimeOut) {
    Sound::SoundEvent* growl = Event("Growl", 1, true, 5);
    voice->PlayEvent(growl);
    const size_t starts = out->History().size();
    Seconds(2);
    voice->PlayEvent(growl);
    EXPECT_EQ(out->History().size(), starts);
    Seconds(2.9f);
    EXPECT_EQ(Playing(), "Growl");
    Seconds(0.2f); // just over five seconds
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(voice->CurrentEvent(), nullptr);

    // A looped event that replaces another starts its own count.
    Sound::SoundEvent* whine = Event("Whine", 2, true, 3);
    voice->PlayEvent(growl);
    Seconds(2);
    voice->PlayEvent(whine);
    Seconds(2);
    EXPECT_EQ(Playing(), "Whine");
    Seconds(1.1f);
    EXPECT_EQ(Playing(), "");
}

TEST_F(SoundControllerFixture, PauseSilencesAndDeathLetsTheLastCallPlayOut) {
    Sound::SoundEvent* growl = Event("Growl", 1, true, 5);
    voice->PlayEvent(growl);
    voice->Pause();
    EXPECT_EQ(Playing(), "");
    voice->PlayEvent(Event("Yelp", 9));
    EXPECT_EQ(Playing(), "");
    voice->Resume();
    voice->PlayEvent(growl); // still the current event, and looped
    EXPECT_EQ(Playing(), "");
    Seconds(5.1f);
    voice->PlayEvent(growl);
    EXPECT_EQ(Playing(), "Growl");

    Sound::SoundEvent* death = Event("Death Cry", 0, true, 1);
    source->Stop();
    voice->PlayEvent(death);
    voice->DisableWithoutInterruption();
    voice->PlayEvent(Event("Idle", 5));
    EXPECT_EQ(Playing(), "Death Cry");
    Seconds(1.1f); // a dead creature's looped call still ends
    EXPECT_EQ(Playing(), "");
}

TEST_F(SoundControllerFixture, TheRegistryMapsKindsAndRefusesAKindListedTwice) {
    Sound::SoundEvent* idle = Event("Howl", 1);
    Sound::SoundEvent* attack = Event("Snarl", 2);
    ASSERT_TRUE(registry.SetList({{SoundEventType::Idle, idle}, {SoundEventType::Attack, attack}}));
    EXPECT_EQ(registry.GetSoundEvent(SoundEventType::Attack), attack);
    EXPECT_EQ(registry.GetSoundEvent(SoundEventType::Death), nullptr);
    voice->PlayEvent(SoundEventType::Death); // missing kind: nothing
    EXPECT_EQ(Playing(), "");
    voice->PlayEvent(SoundEventType::Idle);
    EXPECT_EQ(Playing(), "Howl");

    EXPECT_FALSE(registry.SetList({{SoundEventType::Idle, idle}, {SoundEventType::Idle, attack}}));
    EXPECT_EQ(registry.GetSoundEvent(SoundEventType::Idle), nullptr);
}

TEST_F(SoundControllerFixture, TheIdleTimerDrawsWholeSecondsBelowItsMaximum) {
    Sound::SoundEvent* idle = Event("Howl", 1);
    ASSERT_TRUE(registry.SetList({{SoundEventType::Idle, idle}}));
    GameObject* g = engine.CreateObject("Timer");
    auto* timer = g->AddComponent<Sound::TimedSoundPlayer>();
    std::set<int> intervals;
    for (int i = 0; i < 200; ++i) {
        timer->ResetTimer();
        intervals.insert(timer->Interval());
    }
    EXPECT_EQ(intervals, (std::set<int>{3, 4, 5}));
}

} // namespace
} // namespace fp::test
