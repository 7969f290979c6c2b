/*
 * Drives an AudioSource and an AudioListener against the silent backend, which keeps a history of
 * the voices started and knows which are still playing. The tests set fields on the source, call
 * Play or Stop and read the backend. Starting and stopping show at once, while a clip running out,
 * a moved object or a changed mute is checked after frames have run.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TestTypes.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// EngineFixture is the first base, so the engine exists before the members are set up. They are
// initialized in the order declared: audio needs the engine, and out needs audio.
struct AudioFixture : test::EngineFixture, ::testing::Test {
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    SilentAudioBackend& out = *audio.Silent();
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;

    AudioFixture() {
        engine.NewEmptyScene("Audio");
        speaker = engine.CreateObject("Speaker");
        speaker->GetTransform().SetPosition({1, 2, 3});
        source = speaker->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
};

TEST_F(AudioFixture, PlayRecordsTheVoiceAndEndsWhenTheClipHasPlayed) {
    // framesPlaying is length * 60 / |pitch|, such as 0.5 * 60 / 2 = 15. A value of -1 stands for
    // a voice that outlasts the wait below.
    struct Case { float pitch; bool loop; float length; int framesPlaying; };
    const Case cases[] = {
        {1, false, 0.5f, 30},  // 0.5 s at 60 frames a second
        {2, false, 0.5f, 15},  // twice as fast, half as long
        {-1, false, 0.5f, 30}, // backwards takes as long
        {1, false, 0, 0},      // an unknown clip is over at once
        {1, true, 0.5f, -1},   // loops never end by themselves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        out.ClearHistory();
        out.SetClipLength("Creak", c.length);
        source->clip = "Creak";
        source->pitch = c.pitch;
        source->loop = c.loop;
        source->volume = 0.5f;
        source->spatialBlend = 1;
        source->Play();
        ASSERT_EQ(out.History().size(), 1u);
        const auto& played = out.History()[0];
        EXPECT_EQ(played.clip, "Creak");
        EXPECT_FLOAT_EQ(played.volume, 0.5f);
        EXPECT_FLOAT_EQ(played.pitch, c.pitch);
        EXPECT_EQ(played.position, Vector3(1, 2, 3));
        EXPECT_EQ(played.loop, c.loop);
        EXPECT_FALSE(played.oneShot);

        int frames = 0;
        // The cap of 600 frames ends the wait for the looping clip. A clip of length 0 is over
        // before the first frame, though its start is in the history.
        while (source->isPlaying() && frames < 600) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesPlaying < 0 ? 600 : c.framesPlaying);
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(out.PlayingCount(), 0);
    }
}

TEST_F(AudioFixture, OneShotsMuteStopAndMovingSources) {
    source->clip = "Engine";
    source->loop = true;
    source->Play();
    source->PlayOneShot("Click", 0.5f);
    source->Play(); // restarts the clip, leaves the one-shot alone
    // Three voices were started, but the second Play ended the first one, so the new loop and the
    // click remain.
    EXPECT_EQ(out.PlayingCount(), 2);
    ASSERT_EQ(out.History().size(), 3u);
    EXPECT_TRUE(out.History()[1].oneShot);
    EXPECT_FLOAT_EQ(out.History()[1].volume, 0.5f);

    source->mute = true;
    speaker->GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_TRUE(source->isPlaying()); // muted sources go on, silently
    int muted = 0;
    // Voice ids count up from 1 and an ended voice gives null, so two of the three ids are found.
    for (int id = 1; id <= 3; ++id)
        if (const AudioVoice* v = out.Voice(id)) {
            EXPECT_EQ(v->volume, 0.0f);
            EXPECT_EQ(v->position, Vector3(5, 0, 0)); // followed while playing
            ++muted;
        }
    EXPECT_EQ(muted, 2);

    source->Stop(); // the one-shot too
    EXPECT_EQ(out.PlayingCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, EnablingPlaysOnAwakeAndDisablingOrDestroyingStops) {
    source->clip = "Crackle";
    source->loop = true;
    source->playOnAwake = true;
    // The source was already enabled when playOnAwake was set, so it is switched off and on to go
    // through enabling again.
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());

    speaker->SetActive(false);
    EXPECT_EQ(out.PlayingCount(), 0);
    {
        LogCapture log;
        source->Play(); // nothing would keep an inactive source going
        EXPECT_TRUE(log.Contains("cannot play", LogLevel::Warning));
    }
    EXPECT_EQ(out.PlayingCount(), 0);

    speaker->SetActive(true);
    EXPECT_EQ(out.PlayingCount(), 1);
    Object::Destroy(speaker);
    // Destruction gets a frame to take effect before the voices are counted.
    Frames(1);
    EXPECT_EQ(out.PlayingCount(), 0);
}

TEST_F(AudioFixture, ListenerFollowsItsObjectAndCarriesTheMasterVolume) {
    GameObject* camera = engine.CreateObject("Camera");
    camera->AddComponent<AudioListener>();
    camera->GetTransform().SetPosition({0, 1.7f, -4});
    AudioListener::SetVolume(0.25f);
    Frames(1);
    EXPECT_EQ(out.ListenerPosition(), Vector3(0, 1.7f, -4));
    EXPECT_FLOAT_EQ(out.ListenerVolume(), 0.25f);
    // Values above 1 are clamped, so 7 reads back as 1, without a frame in between.
    AudioListener::SetVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioFixture, SceneFieldsLoadAndDumpByName) {
    const Json fields = source->Type().Write(source);
    // A source without a clip writes null, not an empty name.
    EXPECT_TRUE(fields["clip"].is_null());
    ReadContext ctx;
    source->Type().Read(source, Json{{"clip", "Door Creak"}, {"volume", 0.3}, {"loop", true}}, ctx);
    EXPECT_EQ(source->clip.name, "Door Creak");
    EXPECT_EQ(source->Type().Write(source)["clip"], "Door Creak");
    EXPECT_EQ(ctx.WarningCount(), 0);
}

} // namespace
} // namespace fp
