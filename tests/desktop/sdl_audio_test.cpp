#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/desktop/SdlAudio.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fp {
namespace {

// SDL's silent "dummy" driver still pulls from the callback at the device's pace, so the
// whole path (device, clips, mixer, locking) runs with no sound card.
struct SdlAudioTest : ::testing::Test {
    test::TempFolder folder{"fp-sdl-audio"};
    std::filesystem::path dir = folder.Path();
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// A 16-bit mono WAV of n samples of value v at rate.
void WriteWav(const std::filesystem::path& file, int rate, int n, int16_t v) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t x) { out.write(reinterpret_cast<const char*>(&x), 4); };
    auto u16 = [&](uint16_t x) { out.write(reinterpret_cast<const char*>(&x), 2); };
    out.write("RIFF", 4);
    u32(36 + 2 * n);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(2 * n);
    for (int i = 0; i < n; ++i) u16(static_cast<uint16_t>(v));
}

TEST_F(SdlAudioTest, RecordingsAreConvertedAndDescriptionsSynthesized) {
    WriteWav(dir / "Thud.wav", 22050, 22050, 16384); // one second at half volume
    std::ofstream(dir / "Broken.wav") << "RIFF nonsense";
    std::ofstream(dir / "beep.json") << R"({"name": "Beep", "duration": 0.25})";
    auto audio = SdlAudio::Open(dir);
    ASSERT_NE(audio, nullptr);
    EXPECT_NEAR(audio->ClipLength("Thud"), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(audio->ClipLength("Beep"), 0.25f);
    EXPECT_EQ(audio->ClipLength("Broken"), 0.0f);

    auto thud = SdlAudio::DecodeWav(dir / "Thud.wav", 44100);
    ASSERT_TRUE(thud);
    EXPECT_EQ(thud->sampleRate, 44100);
    EXPECT_EQ(thud->channels, 1);
    EXPECT_NEAR(thud->samples[thud->samples.size() / 2], 0.5f, 0.01f);
}

TEST_F(SdlAudioTest, TheDeviceMixesWhatTheGamePlays) {
    std::ofstream(dir / "hum.json") << R"({"name": "Hum", "duration": 0.2})";
    std::ofstream(dir / "loop.json") << R"({"name": "Loop", "duration": 0.05})";
    Engine engine{EngineOptions{dir}};
    {
        auto audio = SdlAudio::Open(dir);
        ASSERT_NE(audio, nullptr);
        engine.GetOrAddSystem<AudioSystem>().SetBackend(std::move(audio));
    }
    auto* out = dynamic_cast<SdlAudio*>(&engine.GetOrAddSystem<AudioSystem>().Backend());
    ASSERT_NE(out, nullptr);
    engine.NewEmptyScene("Sound");
    AudioSource* hum = engine.CreateObject("Hum")->AddComponent<AudioSource>();
    hum->playOnAwake = false;
    hum->clip = "Hum";
    hum->Play();
    AudioSource* loop = engine.CreateObject("Loop")->AddComponent<AudioSource>();
    loop->playOnAwake = false;
    loop->clip = "Loop";
    loop->loop = true;
    loop->Play();
    EXPECT_EQ(out->VoiceCount(), 2);

    // The device keeps pulling on its own thread while the game steps.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out->VoiceCount() > 1 && std::chrono::steady_clock::now() < until) {
        engine.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(out->VoiceCount(), 1); // the hum played out, the loop goes on
    EXPECT_GT(out->FramesMixed(), out->SampleRate() / 10);
    loop->Stop();
    EXPECT_EQ(out->VoiceCount(), 0);
}

} // namespace
} // namespace fp
