/*
 * Checks how settings are stored and loaded, and how haptics, render quality and the connection
 * status follow from them. The fixtures build on each other: one installs a fake device that
 * reports back through fixture members, and the next adds an HTTP client that talks to a local
 * server. Tests spawn components with chosen field values and then move game time by hand with
 * frames, so spacing, delays and check intervals can be placed on either side of their limits.
 * Singleton slots and static events outlive the objects behind them, so a test that builds a
 * second copy clears them first.
 */
#include "foundation/InternetConnectionSystem.h"
#include "foundation/QualitySystem.h"
#include "foundation/Settings.h"
#include "foundation/VibrateSystem.h"

#include "FoundationFixture.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/core/Log.h"
#include "engine/services/LocalServices.h"
#include "foundation/GameRecords.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace fp::test {
namespace {

// Keeps references rather than copies, so a test can read the pulses and switch reachability while
// the engine side owns the device.
class FakeDevice : public IDeviceServices {
public:
    FakeDevice(std::vector<HapticKind>& pulses, bool& reachable) : _pulses(pulses), _reachable(reachable) {}
    void Haptic(HapticKind kind) override { _pulses.push_back(kind); }
    bool IsNetworkReachable() const override { return _reachable; }

private:
    std::vector<HapticKind>& _pulses;
    bool& _reachable;
};

class SettingsTest : public FoundationFixture {
protected:
    // Members are constructed before this body runs, so the device binds to live objects even
    // though they are declared below.
    SettingsTest() { OutsideServices::SetDevice(std::make_unique<FakeDevice>(pulses, reachable)); }
    std::vector<HapticKind> pulses;
    bool reachable = true;
};

TEST_F(SettingsTest, AFirstLaunchWritesTheDefaultsAtOnce) {
    // Starts from a level other than the expected 1, so the final check proves that the default
    // tier Middle was really applied to the engine.
    QualitySettings::SetQualityLevel(3);
    Settings& s = Spawn<Settings>();
    // The test never calls Save; the record has to exist from the spawn alone.
    const auto stored = Services::Records().LoadJson("Settings");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, Json::parse(R"({"Sound":true,"Vibrate":true,"Quality":"Middle","RateDone":false,
                                      "SensivityLevel":5,"FPS":60,"AutoAim":true,"Music":true})"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(s.Sound() && s.Vibrate() && s.Music());
}

TEST_F(SettingsTest, AStoredRecordIsLoadedAndADamagedOneGivesTheDefaults) {
    // Three of the eight fields are stored, which leaves the others to show what a partial record
    // does.
    ASSERT_TRUE(Services::Records().SaveJson("Settings", {{"Sound", false}, {"Quality", "Ultra"}, {"FPS", 30}}));
    Settings& s = Spawn<Settings>();
    EXPECT_FALSE(s.Sound());
    EXPECT_EQ(s.Data.Quality, QualityTypes::Ultra);
    EXPECT_EQ(s.Data.FPS, 30);
    EXPECT_EQ(s.Data.SensivityLevel, 5); // missing fields keep their defaults
    s.Data.Music = false;
    s.Save();
    // The slot is freed before the object goes, otherwise the second Settings below would count as
    // a duplicate. The zero-length frame lets the engine process the destruction without moving
    // time.
    Settings::ClearInstance();
    Object::Destroy(&s.GetGameObject());
    Frame(0);

    std::ofstream(folder / "Settings", std::ios::trunc) << "{ not json";
    // With the backup gone as well, no good copy of the record is left and the load has to fall
    // back to the defaults.
    std::filesystem::remove(folder / "Settings.bak");
    LogCapture log;
    Settings& fresh = Spawn<Settings>();
    EXPECT_TRUE(fresh.Data.Music);
    EXPECT_EQ(fresh.Data.FPS, 60);
    EXPECT_TRUE(std::filesystem::exists(folder / "Settings.bad")); // kept aside, not overwritten
    EXPECT_GT(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsTest, PulsesAreSpacedAndObeyTheVibrateSetting) {
    Settings& s = Spawn<Settings>();
    VibrateSystem& v = Spawn<VibrateSystem>({{"_minTimeBetweenPulses", 0.1}});
    // Moves the clock well past the 0.1 s spacing before the first pulse is asked for.
    Frame(1);
    v.TryToPulse(HapticPulseTypes::Light);
    // Only 0.01 s has passed since the first pulse, less than 0.1 s, so the second request is
    // dropped and one entry remains.
    Frame(0.01f);
    v.TryToPulse(HapticPulseTypes::Light);
    EXPECT_EQ(pulses, std::vector<HapticKind>{HapticKind::LightImpact});

    const std::pair<HapticPulseTypes, HapticKind> kinds[] = {{HapticPulseTypes::Medium, HapticKind::MediumImpact},
                                                             {HapticPulseTypes::Heavy, HapticKind::HeavyImpact},
                                                             {HapticPulseTypes::Click, HapticKind::Selection}};
    for (auto [type, kind] : kinds) {
        pulses.clear();
        // 0.2 s is longer than the spacing, so no kind is held back by the one before it.
        Frame(0.2f);
        v.TryToPulse(type);
        EXPECT_EQ(pulses, std::vector<HapticKind>{kind});
    }

    s.Data.Vibrate = false;
    // A pulse refused by the setting must also leave the last pulse time alone, so it does not
    // start a new spacing period.
    const float last = v._lastPulseTime;
    pulses.clear();
    Frame(1);
    v.TryToPulse(HapticPulseTypes::Light);
    EXPECT_TRUE(pulses.empty());
    EXPECT_EQ(v._lastPulseTime, last);
}

TEST_F(SettingsTest, TheTierIsAppliedHalfASecondAfterTheSceneStarts) {
    struct Case {
        QualityTypes tier;
        float vision, farClip, fog;
        bool effects;
    };
    // The far clip distances are shares of the 1000 set below: 0.2, 0.5, 0.75 and 1.
    // Post-processing and the ambient effects come on from High upwards.
    const Case cases[] = {
        {QualityTypes::Low, 1.2f, 200, 0.01f, false},
        {QualityTypes::Middle, 1.0f, 500, 0.01f, false},
        {QualityTypes::High, 0.9f, 750, 0.005f, true},
        {QualityTypes::Ultra, 0.8f, 1000, 0.005f, true},
    };
    Settings& settings = Spawn<Settings>();
    for (const Case& c : cases) {
        settings.Data.Quality = c.tier;
        std::vector<QualityTypes> raised;
        // The event is static and the handler captures this pass's local vector, so the handler of
        // the previous pass must be removed before its dead vector could be written to.
        QualitySystem::OnSetQualityLevel.Clear();
        QualitySystem::OnSetQualityLevel.Attach([&](QualityTypes t) { raised.push_back(t); });
        GameObject* camera = engine.CreateObject("Camera");
        auto* cam = camera->AddComponent<Camera>();
        auto* pp = camera->AddComponent<PostProcessing>();
        GameObject* fx = engine.CreateObject("Ambient FX");
        // Frees the slot for this pass's component. Its fields are then filled in before the first
        // frame, because the start of the scene is what sets the delayed work going.
        QualitySystem::ClearInstance();
        GameObject* holder = engine.CreateObject("Quality");
        auto* q = holder->AddComponent<QualitySystem>();
        q->_cameraPP = pp;
        q->_virtualCamera = cam;
        q->_ambientFx = fx;
        q->_maxFarClipPlaneDistance = 1000;

        Frame(0); // the scene starts
        // 0.45 s is still short of the half second; the next 0.1 s brings the total to 0.55 s and
        // the tier is applied.
        Frame(0.45f);
        EXPECT_TRUE(raised.empty());
        Frame(0.1f);
        SCOPED_TRACE(EnumName(c.tier));
        EXPECT_EQ(raised, std::vector<QualityTypes>{c.tier});
        EXPECT_FLOAT_EQ(q->VisionKoef(), c.vision);
        EXPECT_FLOAT_EQ(cam->FarClip(), c.farClip);
        EXPECT_FLOAT_EQ(RenderSettings::Current()._fogDensity, c.fog);
        EXPECT_EQ(pp->Enabled(), c.effects);
        EXPECT_EQ(fx->ActiveSelf(), c.effects);
        // The next tier gets its own camera, effects and holder, so nothing it checks can be left
        // over from this one.
        for (GameObject* g : {camera, fx, holder}) Object::Destroy(g);
        Frame(0);
    }
}

TEST_F(SettingsTest, LeavingAPuzzleRestoresTheEffectsOwnBloom) {
    GameObject* camera = engine.CreateObject("Camera");
    auto* pp = camera->AddComponent<PostProcessing>();
    auto* q = engine.CreateObject("Quality")->AddComponent<QualitySystem>();
    q->_cameraPP = pp;
    // The value found on entry, 3, is not what comes back: leaving goes to the intensity in the
    // effect's own settings.
    pp->SetBloomIntensity(3); // something else changed it before the puzzle
    q->OnStartMiniGame();
    EXPECT_FLOAT_EQ(pp->BloomIntensity(), 0.5f);
    q->OnLeaveMiniGame();
    EXPECT_FLOAT_EQ(pp->BloomIntensity(), pp->SettingsBloomIntensity());
}

// The real client, except that a poll waits for the answer (curl's own time-out bounds it): the
// game time the checks run on can then never outpace the probe's thread on a loaded machine, and
// what the tests see does not depend on how fast the network thread gets scheduled.
class AnsweredHttp final : public IHttpClient {
public:
    std::unique_ptr<IHttpRequest> Get(const std::string& url, float timeoutSeconds) override {
        return std::make_unique<Request>(_real.Get(url, timeoutSeconds), timeoutSeconds);
    }

private:
    class Request final : public IHttpRequest {
    public:
        // The limit is real time, not game time: a time-out of 2 s gives 2000 + 5000 ms, so a poll
        // gives up 7 s after the request was made.
        Request(std::unique_ptr<IHttpRequest> inner, float timeoutSeconds)
            : _inner(std::move(inner)),
              _giveUp(std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000) + 5000)) {}
        // Blocks the calling thread, looking again every millisecond. The test is whether an
        // answer exists, not what it says, so a failed probe's false ends the wait too; an empty
        // result comes back only once the limit has passed.
        std::optional<bool> Poll() override {
            for (;;) {
                const auto done = _inner->Poll();
                if (done || std::chrono::steady_clock::now() > _giveUp) return done;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }

    private:
        std::unique_ptr<IHttpRequest> _inner;
        std::chrono::steady_clock::time_point _giveUp;
    };
    CurlHttpClient _real;
};

class ConnectionTest : public SettingsTest {
protected:
    ConnectionTest() { OutsideServices::SetHttp(std::make_unique<AnsweredHttp>()); }
    InternetConnectionSystem& Probe(const std::string& url) {
        // One check per game second keeps the tests short, and the limits given to RunUntil are
        // chosen against that interval.
        return Spawn<InternetConnectionSystem>({{"_checkConnectPerSeconds", 1.0}, {"_probeAddress", url}, {"_probeTimeout", 2.0}});
    }
    // Frames of 0.1 s until `done` or a limit.
    template <class F>
    bool RunUntil(F done, float limitSeconds = 6) {
        // The condition is tested before each frame and once more after the last, so a change made
        // by the final frame still counts. The default 6 s is about 60 frames, enough for several
        // checks.
        for (float t = 0; t < limitSeconds; t += 0.1f) {
            if (done()) return true;
            Frame(0.1f);
        }
        return done();
    }
};

TEST_F(ConnectionTest, TheProbeGoesUpWithTheServerAndDownWithoutIt) {
    LocalHttpServer server;
    InternetConnectionSystem& probe = Probe(server.Url());
    EXPECT_FALSE(probe.ConnectionStatus()); // false until a probe has succeeded
    ASSERT_TRUE(RunUntil([&] { return probe.ConnectionStatus(); }));
    EXPECT_GE(server.Requests(), 1);

    server.Stop();
    ASSERT_TRUE(RunUntil([&] { return !probe.ConnectionStatus(); }));

    // A device without any network never publishes a connection, whatever the probe says.
    LocalHttpServer again;
    // The live probe is pointed at a running server while the device reports no network. The
    // request count below proves that the server was asked, so the false status comes from the
    // device.
    probe._probeAddress = again.Url();
    reachable = false;
    EXPECT_FALSE(RunUntil([&] { return probe.ConnectionStatus(); }, 3));
    EXPECT_GE(again.Requests(), 1);
}

TEST_F(ConnectionTest, NoProbeIsSentInTheBackgroundSoTheFirstCheckBackPublishesFalse) {
    LocalHttpServer server;
    InternetConnectionSystem& probe = Probe(server.Url());
    ASSERT_TRUE(RunUntil([&] { return probe.ConnectionStatus(); }));
    engine.SetApplicationFocus(false);
    ASSERT_TRUE(RunUntil([&] { return !probe.ConnectionStatus(); }, 2));
    // Counted after the status has dropped; the 2.5 s that follow would hold two checks at one per
    // second, and neither may reach the server.
    const int sent = server.Requests();
    Seconds(2.5f);
    EXPECT_EQ(server.Requests(), sent);
    engine.SetApplicationFocus(true);
    // Called directly, with no frame in between, so no new answer can have arrived yet. Later
    // checks bring the status back up.
    probe.CheckConnection(); // the first check back in the foreground
    EXPECT_FALSE(probe.ConnectionStatus());
    EXPECT_TRUE(RunUntil([&] { return probe.ConnectionStatus(); }));
}

} // namespace
} // namespace fp::test
