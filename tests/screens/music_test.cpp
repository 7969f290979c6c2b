// A scene's music and ambience: the day's piece by the hour, attack music and its throttling,
// silence in skips, and nature sounds every third minute within their hours and gaps.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "screens/AmbientNatureSoundHandler.h"
#include "screens/MusicSystem.h"
#include "support/TempFolder.h"
#include "wildlife/AnimalConfig.h"
#include "wildlife/DamageSenseTargetSupplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fp::test {
namespace {

// Builds a bare scene in place of a game scene: a clock, sources and a music table made by hand,
// with a silent backend that records the clips started. Members are built in the order written, so
// the folder exists before the services that take its path, and both exist before the engine; they
// are torn down in reverse.
struct Music : ::testing::Test {
    TempFolder temp{"fp-music"};
    ScopedServices services{temp.Path()};
    Engine engine;
    SilentAudioBackend* out = nullptr;
    Settings* settings = nullptr;
    TimeSystem* clock = nullptr;
    MusicSystem* music = nullptr;
    AnimalConfig wolf, bear, hare;

    Music() {
        engine.NewEmptyScene("Music");
        out = AudioSystem::Current().Silent();
        settings = engine.CreateObject("Settings")->AddComponent<Settings>();
    }
    ~Music() override {
        // Runs before the engine member is destroyed, while the music system still exists. Tests
        // that never call MakeMusic leave the pointer null.
        if (music) music->ClearEvents();
    }

    // A clock at `hour` whose game minute lasts a real second.
    void Clock(int hour) {
        // 24 real minutes are 1440 seconds for the 1440 minutes of a game day, hence one second a
        // minute. The start time is in minutes too: hour 14 gives 840.
        Json j = {{"name", "Time System"},
                  {"components", Json::array({{{"type", "TimeSystem"},
                                                {"fields", {{"dayLengthMinutesPart", 24}, {"dayLengthSecondsPart", 0}, {"startTime", hour * 60}}}}})}};
        clock = engine.InstantiateJson(j, "music test")->GetComponent<TimeSystem>();
        clock->OnGameStarted();
    }
    AudioSource* Source(const std::string& name, float volume) {
        AudioSource* s = engine.CreateObject(name)->AddComponent<AudioSource>();
        // Keeps a new source from starting by itself, so that the recorded clips are those the
        // tested system asked for.
        s->playOnAwake = false;
        s->volume = volume;
        return s;
    }
    void MakeMusic() {
        GameObject* object = engine.CreateObject("Music System");
        // The object stays inactive until its sources and tables are filled, so nothing that runs
        // on activation finds them empty.
        object->SetActive(false);
        music = object->AddComponent<MusicSystem>();
        music->_musicSource = Source("Music Source", 0.5f);
        music->_attackerSource = Source("Attacker Source", 0.6f);
        // The keys are the hours at which a piece takes over, and the position in the table is the
        // quarter: 18 is entry 3.
        music->_musicData = {{0, "Night"}, {6, "Morning"}, {12, "Day"}, {18, "Evening"}};
        music->_attackerData = {{&wolf, "Wolf Hunt"}, {&bear, "Bear Hunt"}};
        // The clips are only names here, so they are given a length. 40 s keeps a piece playing
        // throughout the pause test, which checks the source about five seconds in.
        for (const char* clip : {"Night", "Morning", "Day", "Evening"}) out->SetClipLength(clip, 40);
        object->SetActive(true);
        music->SetEvents();
    }
    // Adding 0.5 rounds to the nearest frame: 0.9 s is 45 frames of 0.02 s, and 10.1 s is 505.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    // Clips started since the last call.
    std::vector<std::string> Started() {
        std::vector<std::string> clips;
        for (const auto& played : out->History()) clips.push_back(played.clip);
        // Reading empties the history, so a bare call to this method throws away what was played
        // up to then.
        out->ClearHistory();
        return clips;
    }
};

using Clips = std::vector<std::string>;

TEST_F(Music, EnteringASceneStartsTheQuarterOfTheDaysPieceAfterOneToFiveSeconds) {
    for (const auto& [hour, quarter] : {std::pair{0, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 3}, {23, 3}})
        EXPECT_EQ(MusicSystem::QuarterOf(hour), quarter) << hour;

    Clock(14);
    MakeMusic();
    // Just short of the shortest delay of 1 s. The next wait brings the total to 5.1 s, just past
    // the longest, so the result holds whatever delay was drawn.
    Seconds(0.9f);
    EXPECT_TRUE(Started().empty());
    Seconds(4.2f);
    EXPECT_EQ(Started(), (Clips{"Day"}));
    EXPECT_FALSE(music->_musicSource->loop);
}

TEST_F(Music, TheHoursEntryStartsWithinTenSecondsAndOtherHoursChangeNothing) {
    Clock(14);
    MakeMusic();
    Seconds(5.1f);
    Started();
    // 15 is not a key of the table. The wait is a little longer than the ten seconds an entry may
    // take to start, so the silence is not merely a late start.
    music->OnNewHour(15);
    Seconds(10.1f);
    EXPECT_TRUE(Started().empty());
    music->OnNewHour(18);
    Seconds(10.1f);
    EXPECT_EQ(Started(), (Clips{"Evening"}));
    EXPECT_EQ(music->CurrentPlayedMusic(), 3);

    // With music off neither the hour nor the next scene start plays.
    settings->Data.Music = false;
    music->UpdateSoundSettings();
    music->OnNewHour(0);
    // One wait covers both attempts: up to 10 s for the hour and up to 5 s for entering the scene.
    music->OnEnterScene();
    Seconds(10.1f);
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(music->_musicSource->Enabled());
}

TEST_F(Music, AttackMusicOncePerSpeciesInARowAndNotWithinFifteenSecondsOfTheLast) {
    Clock(9);
    MakeMusic();
    // Long enough for the day's piece to have started; the call below then drops it from the
    // history.
    Seconds(16);
    Started();
    DamageSenseTargetSupplier::OnSetAttacker.Raise(&wolf);
    Seconds(2.1f);
    EXPECT_EQ(Started(), (Clips{"Wolf Hunt"}));
    // After 2.1 s the two sources have changed places: the day's music is down to zero and the
    // attack music is at the 0.6 its source was set up with.
    EXPECT_FLOAT_EQ(music->_musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(music->_attackerSource->volume, 0.6f);

    Seconds(18);
    // The 15 s are over, so only the rule against the same species twice in a row can refuse this
    // one. The bear, raised right after it, is let through.
    DamageSenseTargetSupplier::OnSetAttacker.Raise(&wolf); // 20 s on, the same species
    EXPECT_TRUE(Started().empty());
    EXPECT_FLOAT_EQ(music->_musicSource->volume, 0.5f) << "the episode faded back after 15 s";
    EXPECT_FLOAT_EQ(music->_attackerSource->volume, 0.0f);
    DamageSenseTargetSupplier::OnSetAttacker.Raise(&bear);
    Seconds(0.1f);
    EXPECT_EQ(Started(), (Clips{"Bear Hunt"}));

    // The sense forgot its attacker: nothing for 15 s from then, whoever hunts.
    Seconds(17);
    DamageSenseTargetSupplier::OnClearAttacker.Raise();
    Seconds(10);
    // The wolf is not the last species played, and the bear's music began 27.1 s ago. What still
    // refuses it is the 15 s counted from the clear, of which 10 have passed.
    DamageSenseTargetSupplier::OnSetAttacker.Raise(&wolf);
    Seconds(0.1f);
    EXPECT_TRUE(Started().empty());
}

TEST_F(Music, AHunterWithoutMusicLeavesTheDaysMusicPlaying) {
    Clock(9);
    MakeMusic();
    Seconds(16);
    // The hare has no entry in the attack table. The 3 s that follow exceed the 2.1 s in which the
    // sources changed places for the wolf, so a fade would show.
    DamageSenseTargetSupplier::OnSetAttacker.Raise(&hare);
    Seconds(3);
    EXPECT_FLOAT_EQ(music->_musicSource->volume, 0.5f);
    EXPECT_FLOAT_EQ(music->_attackerSource->volume, 0.0f);
}

TEST_F(Music, SkipsAndThePauseMuteTheMusicWithoutStoppingIt) {
    Clock(9);
    MakeMusic();
    Seconds(5.1f);
    ASSERT_TRUE(music->_musicSource->isPlaying());
    clock->SkipTime(60);
    // The source is muted at once and heard again after the skip, without being started anew.
    EXPECT_TRUE(music->_musicSource->mute);
    Seconds(3.1f);
    EXPECT_FALSE(music->_musicSource->mute);
    GameController::Pause();
    EXPECT_TRUE(music->_musicSource->mute);
    // The pause mutes the day's source only; the attack source is left as it is.
    EXPECT_FALSE(music->_attackerSource->mute);
    GameController::Resume();
    EXPECT_FALSE(music->_musicSource->mute);
}

// Adds the nature sounds to the same clock and silent backend. No music system is made here, so
// the recorded clips are nature sounds alone.
struct Ambience : Music {
    AmbientNatureSoundHandler* nature = nullptr;

    // The handler is not attached to the running clock: minutes reach it only through the direct
    // calls in the test.
    void MakeNature(std::vector<AmbientSound> table) {
        GameObject* object = engine.CreateObject("Ambient Nature");
        AudioSource* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        nature = object->AddComponent<AmbientNatureSoundHandler>();
        nature->_source = source;
        nature->_ambientCollection = std::move(table);
    }
    Clips Heard() {
        // Runs a single frame before reading: 0.02 s times 50, rounded, is 1.
        Seconds(0.02f);
        return Started();
    }
};

TEST_F(Ambience, EveryThirdMinuteWithinTheEntrysHoursAndGap) {
    Clock(20);
    // The owl has a gap of 60 s and the hours 20 to 24. The second entry has no gap and covers the
    // whole day, yet must not be heard once, so the zero in its third field is what silences it.
    MakeNature({{{"Owl"}, 60, 1, 20, 24}, {{"Never"}, 0, 0, 0, 24}});
    Seconds(61);
    // 4 is not a multiple of three, while the 6 below is; nothing else differs between the two
    // calls.
    nature->OnNewMinute(4);
    EXPECT_TRUE(Heard().empty());
    nature->OnNewMinute(6);
    EXPECT_EQ(Heard(), (Clips{"Owl"}));
    const Vector3 offset = nature->GetTransform().Position(); // no player: around where it stands
    EXPECT_FLOAT_EQ(offset.y, AmbientNatureSoundHandler::Height);
    // Both axes are checked without their sign: the sound may lie on any side, but never nearer
    // than the smallest offset.
    for (const float d : {offset.x, offset.z}) {
        EXPECT_GE(std::abs(d), AmbientNatureSoundHandler::MinOffset);
        EXPECT_LE(std::abs(d), AmbientNatureSoundHandler::MaxOffset);
    }

    Seconds(30);
    nature->OnNewMinute(9); // within the entry's 60 s
    EXPECT_TRUE(Heard().empty());
    Seconds(31);
    nature->OnNewMinute(12);
    EXPECT_EQ(Heard(), (Clips{"Owl"}));

    Seconds(61);
    clock->SetTimeData(19 * 60.0f); // before the entry's hours
    // Minute 0 is a multiple of three and the gap is over, so the hour alone refuses here. At
    // 21:00 below the hour fits again, and the sound setting refuses.
    nature->OnNewMinute(0);
    EXPECT_TRUE(Heard().empty());
    settings->Data.Sound = false;
    clock->SetTimeData(21 * 60.0f);
    nature->OnNewMinute(0);
    EXPECT_TRUE(Heard().empty());
}

} // namespace
} // namespace fp::test
