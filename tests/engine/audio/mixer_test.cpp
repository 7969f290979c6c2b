/*
 * Checks sound from clip data to the stereo samples that come out, with the tests driving the
 * mixer by hand. A SoundBank holds clips by name, whether added as samples, synthesized from
 * descriptions or loaded from a folder; a Mixer shares that bank and writes left and right floats
 * in turn when Mix is called. A voice's cursor moves as frames are mixed, so tests pick exact
 * frame counts and compare samples. The last test puts the mixer behind the AudioSystem and steps
 * the engine between mixes.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TestTypes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

namespace fp {
namespace {

constexpr int Rate = 8000; // the lowest output rate the mixer takes

// One level throughout, so each output sample is that level times the gain, wherever the cursor
// stands.
ClipSamples Constant(float value, int frames, int rate = Rate) {
    ClipSamples c;
    c.sampleRate = rate;
    c.samples.assign(static_cast<size_t>(frames), value);
    return c;
}

ClipSamples Ramp(int frames) { // 0, 1, 2 ... so the cursor is readable from the output
    ClipSamples c;
    c.sampleRate = Rate;
    for (int i = 0; i < frames; ++i) c.samples.push_back(static_cast<float>(i) / 1000.0f);
    return c;
}

AudioVoice Flat(std::string clip, float volume = 1) {
    AudioVoice v;
    v.clip = std::move(clip);
    v.volume = volume;
    return v;
}

// The mixer shares the bank, so a clip added after SetUp can still be played. Hum lasts only 100
// frames without a loop, so a test that mixes more than that in total hears it end.
struct MixerTest : ::testing::Test {
    std::shared_ptr<SoundBank> bank = std::make_shared<SoundBank>(Rate);
    std::unique_ptr<Mixer> mixer;
    std::vector<float> out;

    void SetUp() override {
        bank->Add("Hum", Constant(0.5f, 100));
        bank->Add("Ramp", Ramp(10));
        mixer = std::make_unique<Mixer>(bank, Rate);
    }
    // Mixes frames and returns the left channel.
    std::vector<float> Left(int frames) {
        // Filled with 99 first, so a mixer that added to the buffer or skipped frames would show
        // up at once. Each frame is two floats: left at 2f, right at 2f + 1.
        out.assign(static_cast<size_t>(frames) * 2, 99.0f);
        mixer->Mix(out.data(), frames);
        std::vector<float> l;
        for (int f = 0; f < frames; ++f) l.push_back(out[2 * f]);
        return l;
    }
};

TEST_F(MixerTest, SumsVoicesWithVolumeAndMasterVolumeAndClamps) {
    mixer->Start(Flat("Hum", 0.5f));
    auto l = Left(4);
    EXPECT_FLOAT_EQ(l[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f); // flat voices are the same on both sides

    mixer->Start(Flat("Hum", 1));
    EXPECT_FLOAT_EQ(Left(1)[0], 0.75f);

    // Four more at 0.5 each bring the sum to 0.75 + 2 = 2.75, well past the limit.
    for (int i = 0; i < 4; ++i) mixer->Start(Flat("Hum", 1));
    EXPECT_FLOAT_EQ(Left(1)[0], 1.0f); // clamped, not wrapped

    mixer->SetListener({0, 0, 0}, Quaternion(1, 0, 0, 0), 0);
    // A gain change is spread over the buffer, so only the last of the three frames is expected to
    // have reached zero.
    auto muted = Left(3);
    EXPECT_FLOAT_EQ(muted[2], 0.0f);
}

TEST_F(MixerTest, PitchLoopAndBackwardsMoveTheCursor) {
    struct Case { float pitch; bool loop; std::vector<float> expect; int voicesAfter; };
    const Case cases[] = {
        {1, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}, 0},   // plays once, then silence, then gone
        {2, false, {0, 2, 4, 6, 8, 0, 0, 0, 0, 0, 0, 0}, 0},   // twice as fast
        {0.5f, false, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f}, 1}, // interpolated
        {1, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, 1},    // wraps around
        {-1, false, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}, 0},  // backwards from the end
        {0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},   // held: silent, never ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
        // A new mixer for each case, because looping, slow and held voices would otherwise go on
        // sounding in the next one.
        mixer = std::make_unique<Mixer>(bank, Rate);
        AudioVoice v = Flat("Ramp");
        v.pitch = c.pitch;
        v.loop = c.loop;
        mixer->Start(v);
        auto l = Left(12);
        for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_NEAR(l[i] * 1000, c.expect[i], 1e-3) << "frame " << i;
        EXPECT_EQ(mixer->VoiceCount(), c.voicesAfter);
    }
}

// 50 frames at 4000 a second last 0.0125 s, which is 100 frames at the output rate of 8000. Frame
// 99 reads position 49.5, past the last sample, and must still give the full level, not a blend
// towards zero.
TEST_F(MixerTest, ClipsAtAnotherRateAreResampled) {
    bank->Add("Slow", Constant(0.5f, 50, Rate / 2)); // 0.1 s at half the rate
    mixer->Start(Flat("Slow"));
    auto l = Left(120);
    EXPECT_FLOAT_EQ(l[99], 0.5f);
    EXPECT_FLOAT_EQ(l[100], 0.0f);
    EXPECT_FLOAT_EQ(mixer->ClipLength("Slow"), 50.0f / (Rate / 2));
}

TEST_F(MixerTest, StopUpdateAndUnknownClips) {
    const int a = mixer->Start(Flat("Hum", 1));
    const int b = mixer->Start(Flat("Hum", 0.25f));
    EXPECT_NE(a, b);
    EXPECT_GT(a, 0);
    mixer->Stop(a);
    // Voice a was stopped before any mixing, so only b is heard: 0.5 x 0.25. A new voice starts at
    // its full gain, without a glide.
    EXPECT_FLOAT_EQ(Left(1)[0], 0.125f);

    // A volume change glides across one buffer, then holds.
    mixer->Update(b, Flat("Hum", 1));
    auto glide = Left(4);
    EXPECT_GT(glide[0], 0.125f);
    EXPECT_LT(glide[0], 0.5f);
    EXPECT_FLOAT_EQ(glide[3], 0.5f);
    EXPECT_FLOAT_EQ(Left(1)[0], 0.5f);

    LogCapture log;
    const int c = mixer->Start(Flat("Nothing"));
    mixer->Start(Flat("Nothing"));
    EXPECT_GT(c, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1); // said once, not on every play
    EXPECT_FLOAT_EQ(mixer->ClipLength("Nothing"), 0.0f);
    mixer->Update(c, Flat("Nothing"));
    mixer->Stop(c);
    mixer->Stop(12345);
    EXPECT_EQ(mixer->VoiceCount(), 1);
}

// Calls Gains directly with a listener at the origin, so falloff and panning can be checked
// without mixing. The identity rotation looks along +z with +x to the right.
TEST(MixerGains, DistanceAttenuationAndPanning) {
    AudioVoice v;
    v.spatialBlend = 1;
    v.minDistance = 2;
    v.maxDistance = 20;
    const Quaternion ahead(1, 0, 0, 0);
    struct Case { Vector3 at; float left, right; };
    // The sideways cases sit at 1.5, inside minDistance, so distance takes nothing off and the
    // numbers show panning alone.
    const Case cases[] = {
        {{0, 0, 1}, 1, 1},    // inside minDistance, straight ahead: full
        {{0, 0, 2}, 1, 1},
        {{0, 0, 20}, 0, 0},   // at maxDistance: silent
        {{0, 0, 100}, 0, 0},
        {{0, 0, 0}, 1, 1},    // on the listener
        {{1.5f, 0, 0}, 0, 1}, // hard right
        {{-1.5f, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.z);
        v.position = c.at;
        auto g = Mixer::Gains(v, {0, 0, 0}, ahead, 1);
        EXPECT_NEAR(g[0], c.left, 1e-5);
        EXPECT_NEAR(g[1], c.right, 1e-5);
    }

    // Farther is quieter, continuously.
    float last = 1;
    // Runs from 2.5 to 17.5: the first step is already beyond minDistance, so it must be below 1,
    // and 20 is left out because the gain there is zero.
    for (float d = 2.5f; d < 20; d += 2.5f) {
        v.position = {0, 0, d};
        const float g = Mixer::Gains(v, {0, 0, 0}, ahead, 1)[0];
        EXPECT_LT(g, last);
        EXPECT_GT(g, 0);
        last = g;
    }

    // Turning round swaps the sides; a half-spatial voice keeps half its flat level.
    v.position = {3, 0, 0};
    const Quaternion behind = glm::angleAxis(math::Pi, Vector3(0, 1, 0));
    auto front = Mixer::Gains(v, {0, 0, 0}, ahead, 1);
    auto back = Mixer::Gains(v, {0, 0, 0}, behind, 1);
    EXPECT_GT(front[1], front[0]);
    EXPECT_NEAR(back[0], front[1], 1e-5);
    EXPECT_NEAR(back[1], front[0], 1e-5);
    v.spatialBlend = 0.5f;
    v.position = {0, 0, 50};
    // At 50 the spatial part is silent, being past maxDistance. What remains is the flat half
    // times the master volume: 0.5 x 0.8 = 0.4.
    auto half = Mixer::Gains(v, {0, 0, 0}, ahead, 0.8f);
    EXPECT_NEAR(half[0], 0.4f, 1e-5);

    // Nonsense from a broken scene never reaches the speakers as NaN.
    v.volume = std::nanf("");
    v.position = {std::nanf(""), 0, 0};
    auto bad = Mixer::Gains(v, {0, 0, 0}, ahead, 1);
    EXPECT_TRUE(std::isfinite(bad[0]) && std::isfinite(bad[1]));
}

TEST(ClipSynth, ToneNoiseAndEnvelope) {
    ClipDescription tone;
    tone.name = "Beep";
    tone.wave = SynthWave::Sine;
    tone.frequency = 100;
    tone.duration = 0.5f;
    tone.attack = 0.05f;
    tone.decay = 0;
    tone.sustain = 1;
    tone.release = 0.05f;
    tone.volume = 0.5f;
    const ClipSamples s = SynthesizeClip(tone, 8000);
    ASSERT_EQ(s.Frames(), 4000);
    EXPECT_FLOAT_EQ(s.Length(), 0.5f);
    // 100 Hz for half a second is 50 cycles with two sign changes each; the margin of 2 covers the
    // clip's ends.
    int crossings = 0;
    float peak = 0;
    for (int i = 1; i < s.Frames(); ++i) {
        if ((s.samples[i - 1] < 0) != (s.samples[i] < 0)) ++crossings;
        peak = std::max(peak, std::fabs(s.samples[i]));
    }
    EXPECT_NEAR(crossings, 100, 2); // 50 cycles
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_LT(std::fabs(s.samples[40]), 0.05f); // still rising 5 ms in
    EXPECT_FLOAT_EQ(s.samples.back(), 0.0f);    // no click at the end

    ClipDescription noise;
    noise.wave = SynthWave::Noise;
    noise.duration = 0.1f;
    noise.lowPass = 800;
    noise.crackle = 30;
    const ClipSamples n1 = SynthesizeClip(noise, 8000), n2 = SynthesizeClip(noise, 8000);
    EXPECT_EQ(n1.samples, n2.samples);
    noise.seed = 2;
    EXPECT_NE(SynthesizeClip(noise, 8000).samples, n1.samples);

    // An envelope longer than the clip is squeezed in, and broken numbers become usable ones.
    ClipDescription odd;
    odd.name = "Odd";
    odd.duration = std::nanf("");
    odd.attack = 5;
    odd.release = 5;
    odd.frequency = -3;
    LogCapture log;
    const ClipSamples o = SynthesizeClip(odd, 8000);
    EXPECT_EQ(o.Frames(), 4000); // the default half second
    for (float v : o.samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1);
    EXPECT_TRUE(log.Contains("Odd: 'duration' is not a number", LogLevel::Warning));
}

struct SoundFolder : ::testing::Test {
    test::TempFolder folder{"fp-sounds"};
    // Must stay below folder, since members are initialized in the order they are declared.
    std::filesystem::path dir = folder.Path();
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(SoundFolder, DescriptionsAreSynthesizedUnlessARecordingLoads) {
    Write("click.json", R"({"name": "Click", "wave": "Square", "frequency": 1500, "duration": 0.02})");
    Write("wind.json", R"({"wave": "Noise", "duration": 2, "lowPass": 300})"); // named after its file
    Write("fire.json", R"({"name": "Fire", "file": "fire.wav", "wave": "Noise", "duration": 1})");
    Write("animals.json", R"({"clips": [{"name": "Wolf", "duration": 1.5}, {"duration": 1}, 7]})");
    Write("broken.json", "{ not json");
    Write("odd.json", R"({"name": "Odd", "loudness": 3, "duration": 0.1})");
    Write("escape.json", R"({"name": "Escape", "file": "../../etc/passwd.wav"})");
    Write("fire.wav", "RIFF");
    Write("steps.wav", "RIFF");
    Write("bad.wav", "RIFF");

    std::vector<std::filesystem::path> decoded;
    auto decoder = [&](const std::filesystem::path& p) -> std::optional<ClipSamples> {
        decoded.push_back(p);
        if (p.filename() == "bad.wav") return std::nullopt;
        // 2000 frames at 8000 a second make 0.25 s, a length no description here uses, so Length
        // tells which source a clip came from.
        return Constant(0.25f, 2000, 8000);
    };
    LogCapture log;
    SoundBank bank(8000);
    bank.LoadFolder(dir, decoder);

    // Names are case-sensitive and capitals sort first. fire.wav counts twice: as the recording
    // behind Fire and under its own file name. bad.wav and broken.json add nothing, while Odd is
    // kept despite its unknown key.
    EXPECT_EQ(bank.Names(), (std::vector<std::string>{"Click", "Escape", "Fire", "Odd", "Wolf", "fire", "steps", "wind"}));
    EXPECT_FLOAT_EQ(bank.Length("Click"), 0.02f);
    EXPECT_FLOAT_EQ(bank.Length("wind"), 2.0f);
    EXPECT_FLOAT_EQ(bank.Length("Fire"), 0.25f);  // the recording, not the one-second description
    EXPECT_FLOAT_EQ(bank.Length("steps"), 0.25f); // a recording with no description
    EXPECT_FLOAT_EQ(bank.Length("Escape"), 0.5f); // synthesized; the path outside was never opened
    for (const auto& p : decoded) EXPECT_EQ(p.parent_path(), dir);
    EXPECT_EQ(bank.Find("Nothing"), nullptr);

    EXPECT_TRUE(log.Contains("broken.json is not valid JSON", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("loudness", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("bad.wav could not be read", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("clips[1]: a clip in a list needs a name", LogLevel::Warning));

    // No decoder (a build without the SDL backend): recordings are skipped, descriptions still play.
    SoundBank bare(8000);
    bare.LoadFolder(dir);
    EXPECT_FLOAT_EQ(bare.Length("Fire"), 1.0f);
    EXPECT_EQ(bare.Find("steps"), nullptr);
    EXPECT_EQ(SoundBank(8000).LoadFolder(dir / "missing"), 0);
}

TEST(MixerContent, EveryShippedDescriptionLoadsCleanly) {
    LogCapture log;
    SoundBank bank(22050);
    const int added = bank.LoadFolder(std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "sounds");
    EXPECT_GT(added, 0);
    // An unknown key, a missing name in a list or invalid JSON in the shipped folder each log a
    // warning, so any of them fails here.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    for (const char* name : {"Click", "Hurt", "Collect", "eat", "drink", "bandage"}) EXPECT_GT(bank.Length(name), 0) << name;
}

struct MixerEngine : test::EngineFixture, ::testing::Test {};

TEST_F(MixerEngine, SourcesPlayThroughTheMixerAndEndWithTheirClip) {
    auto bank = std::make_shared<SoundBank>(Rate);
    bank->Add("Hum", Constant(0.5f, Rate / 4)); // a quarter second
    auto owned = std::make_unique<Mixer>(bank, Rate);
    // Taken before the system gets ownership below; it stays valid while the system holds this
    // backend.
    Mixer& mixer = *owned;
    AudioSystem& audio = engine.GetOrAddSystem<AudioSystem>();
    audio.SetBackend(std::move(owned));
    engine.NewEmptyScene("Audio");

    GameObject* ear = engine.CreateObject("Ear");
    ear->AddComponent<AudioListener>();
    GameObject* speaker = engine.CreateObject("Speaker");
    speaker->GetTransform().SetPosition({4, 0, 0}); // to the listener's right
    AudioSource* source = speaker->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = "Hum";
    source->spatialBlend = 1;
    // The speaker is 4 away, within this distance, so the right side keeps the clip's full 0.5.
    source->minDistance = 8;
    source->Play();
    Frames(1);

    std::vector<float> buffer(2 * 10);
    mixer.Mix(buffer.data(), 10);
    EXPECT_FLOAT_EQ(buffer[1], 0.5f);   // right
    EXPECT_LT(buffer[0], buffer[1]);    // left quieter
    EXPECT_TRUE(source->isPlaying());

    AudioListener::SetVolume(0.5f);
    Frames(1);
    mixer.Mix(buffer.data(), 10);
    // Index 19 is the right side of the last of ten frames, where the glide down to 0.5 x 0.5 has
    // finished.
    EXPECT_FLOAT_EQ(buffer[19], 0.25f);

    // 17 frames at 1/60 s are about 0.283 s since Play. Only 20 of the clip's 2000 frames were
    // mixed, so the voice goes because engine time has passed, not because its samples ran out.
    Frames(15); // past the quarter second
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

} // namespace
} // namespace fp
