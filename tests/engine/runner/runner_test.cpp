/*
 * Runs whole headless sessions through Runner and judges them by exit code, output streams and the
 * JSON state dump. Small probe components note what they see in registered fields, so a test can
 * compare those fields once the run is over. A typical test takes Options(), writes a script into
 * a temporary folder, runs, then reads the dump back. Others cover run limits, script and content
 * errors, saving, stored records and seeds. The last test calls the argument parser alone, without
 * starting an engine.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace fp {
namespace {

// Writes what it sees of the input each frame into a registered field, which the dump shows.
class InputRecorder : public Component {
    FP_TYPE(InputRecorder, Component)
public:
    std::vector<std::string> _seen;
    static void Describe(TypeBuilder<InputRecorder>& t) { t.Field("_seen", &InputRecorder::_seen); }

    // Polls in a fixed order: keys, mouse buttons, mouse movement, touches. Entries of one frame
    // follow this order and not the script's, which is why "mouse moved" comes after "mouse up" in
    // the expected list although the script moves first.
    void Update() override {
        const auto f = Time::frameCount();
        for (const char* key : {"W", "Left Shift"}) {
            if (Input::GetKeyDown(key)) Note(fmt::format("{} {} down", f, key));
            if (Input::GetKeyUp(key)) Note(fmt::format("{} {} up", f, key));
        }
        if (Input::GetMouseButtonDown(0)) Note(fmt::format("{} mouse down", f));
        if (Input::GetMouseButtonUp(0)) Note(fmt::format("{} mouse up", f));
        if (const Vector2 d = Input::mouseDelta(); d != Vector2(0, 0)) Note(fmt::format("{} mouse moved {} {}", f, d.x, d.y));
        // A resting finger is skipped; otherwise it would add an entry in every frame it is held.
        for (const Touch& t : Input::touches())
            if (t.phase != TouchPhase::Stationary)
                Note(fmt::format("{} touch {} {} {} {}", f, t.fingerId, EnumName(t.phase), t.position.x, t.position.y));
    }

private:
    void Note(std::string s) { _seen.push_back(std::move(s)); }
};
FP_REGISTER(InputRecorder);

// Counts what the event system delivers to its widget.
class WidgetProbe : public Component, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    FP_TYPE(WidgetProbe, Component)
public:
    std::vector<std::string> _events;
    static void Describe(TypeBuilder<WidgetProbe>& t) { t.Field("_events", &WidgetProbe::_events); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin drag", e); }
    // Runs of drag events collapse into one entry without a position, so the expected lists do not
    // depend on how many steps a drag takes.
    void OnDrag(PointerEventData&) override {
        if (_events.empty() || _events.back() != "drag") _events.push_back("drag");
    }
    void OnEndDrag(PointerEventData& e) override { Note("end drag", e); }

private:
    // The frame number goes last, where the held-drag test picks it up again.
    void Note(const char* what, const PointerEventData& e) {
        _events.push_back(fmt::format("{} {} {} {} frame {}", what, e.pointerId, e.position.x, e.position.y, Time::frameCount()));
    }
};
FP_REGISTER(WidgetProbe);

// Rolls the run's generator every frame; its rolls show in the dump.
class DiceRoller : public Component {
    FP_TYPE(DiceRoller, Component)
public:
    std::vector<int> _rolls;
    static void Describe(TypeBuilder<DiceRoller>& t) { t.Field("_rolls", &DiceRoller::_rolls); }
    // One roll per frame, so the length of the list also tells how many frames were updated.
    void Update() override { _rolls.push_back(Random::Run().Range(1, 6)); }
};
FP_REGISTER(DiceRoller);

// A text composed from a number and a key, as the HUD's counters are: it rebuilds itself when
// the language changes.
class DaysLeftLabel : public Component {
    FP_TYPE(DaysLeftLabel, Component)
public:
    static void Describe(TypeBuilder<DaysLeftLabel>&) {}
    // Shows the text once for the current language before listening, since the event only reports
    // later switches.
    void Start() override {
        Show();
        _wiring.Add(Services::Localization().LanguageChanged, this, &DaysLeftLabel::Show);
    }
    // The Text beside it receives a finished string such as "3 days" and has no key to look up
    // again, so this component must compose it anew: "3 jours" after a switch to French.
    void Show() { GetComponent<Text>()->SetText("3 " + Services::Localization().Get("Days")); }

private:
    EventConnections _wiring;
};
FP_REGISTER(DaysLeftLabel);

// Saves one record when it starts, as the game's save system would.
class SaveProbe : public Component {
    FP_TYPE(SaveProbe, Component)
public:
    static void Describe(TypeBuilder<SaveProbe>&) {}
    // Exactly one save per run, the number the failure message about lost saves is checked
    // against.
    void Start() override { Services::Records().SaveJson("Probe", Json{{"saved", true}}); }
};
FP_REGISTER(SaveProbe);

struct RunnerFixture : ::testing::Test {
    // Must stay above dir, which is initialised from it; members are set up in the order they are
    // declared.
    test::TempFolder folder{"fp-runner"};
    std::filesystem::path dir = folder.Path();
    // Both streams keep growing over several runs in one test, so a test clears them before it
    // looks for the text of a later run.
    std::ostringstream out, err;

    // Replaces a file of the same name. The stream is a temporary, closed at the end of its
    // statement, so the text is on disk before the path is returned. Any subfolder in the name
    // must already exist.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // A fixed seed and a data folder inside the temporary one keep runs repeatable and apart from
    // real saves. How the run ends is left open: a test adds a script, a frame count or a number
    // of seconds.
    RunnerOptions Options() {
        RunnerOptions o;
        o.headless = true;
        o.dataDir = dir / "data";
        o.contentDir = std::filesystem::path(FROSTPATH_TEST_DATA) / "runner/content";
        o.scene = "InputProbe";
        o.seed = 1;
        return o;
    }
    // Takes the options by value and moves from that copy, so a test can alter its own and run
    // again.
    int Run(RunnerOptions o) { return Runner(std::move(o), &out, &err).Run(); }
    static Json Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return Json::parse(in);
    }
    static std::vector<std::string> Field(const Json& dump, const char* path, const char* type, const char* field) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path)
                for (const Json& c : o["components"])
                    if (c["type"] == type) return c["fields"][field].get<std::vector<std::string>>();
        // Records a failure besides returning an empty list. Otherwise a check that expects no
        // events would pass when the object is not in the dump at all.
        ADD_FAILURE() << "no " << type << " at " << path << " in the dump";
        return {};
    }
    static std::vector<std::string> Seen(const Json& dump) { return Field(dump, "Probe Root/Recorder", "InputRecorder", "_seen"); }
};

TEST_F(RunnerFixture, ScriptDrivesKeysMouseAndTouchesAndDumps) {
    // The space in the name forces the script to quote the path.
    const auto mid = dir / "mid dump.json";
    RunnerOptions o = Options();
    o.script = Write("walk.txt", fmt::format(R"(# walk, look, tap
key down W
key down Left Shift
wait 0.5
key up W
mouse move 10 -5   # right and up
mouse down left
mouse up left
touch down 1 100 200
wait 0.1
touch move 1 150 200
touch up 1 150 220
dump "{}"
wait 0.05
quit
)", mid.string()));
    o.dumpState = dir / "end.json";
    ASSERT_EQ(Run(o), Runner::Success) << err.str();

    // Waits count whole frames at 1/60 s: 0.5 s after frame 1 is frame 31, 0.1 s later frame 37.
    const std::vector<std::string> expected = {
        "1 W down", "1 Left Shift down",
        "31 W up", "31 mouse down", "31 mouse up", "31 mouse moved 10 5", "31 touch 1 Began 100 880",
        "37 touch 1 Ended 150 860"};
    // Script positions count down from the top of a screen 1080 high, while input counts up from
    // the bottom: 200 becomes 1080 - 200 = 880, 220 becomes 860, and a move of -5 becomes +5. The
    // touch move and release fall in the same frame, so only the end at its final position is
    // seen.
    const Json atDump = Read(mid);
    EXPECT_EQ(Seen(atDump), expected); // written after frame 37's updates
    EXPECT_EQ(atDump["frame"], 37);

    const Json end = Read(dir / "end.json");
    // 0.05 s is three frames at 1/60 s, so the quit comes in frame 37 + 3 = 40.
    EXPECT_EQ(end["frame"], 40); // quit ends the run after its frame
    EXPECT_EQ(end["scenes"], Json::array({"InputProbe"}));
    EXPECT_TRUE(end["preferences"].is_object());
    const Json& rec = end["objects"][1];
    EXPECT_EQ(rec["path"], "Probe Root/Recorder");
    EXPECT_EQ(rec["layer"], 5);
    EXPECT_EQ(rec["active"], true);
    EXPECT_EQ(rec["position"], Json::parse(R"({"x":1.0,"y":2.0,"z":3.0})"));
}

TEST_F(RunnerFixture, ClicksDragsAndTouchesReachWidgets) {
    RunnerOptions o = Options();
    o.scene = "Widgets";
    o.script = Write("ui.txt", R"(click "UI/Play Button"
drag UI/Slot UI/Bin
touch down 3 960 540
touch up 3 960 540
)");
    o.dumpState = dir / "ui.json";
    ASSERT_EQ(Run(o), Runner::Success) << err.str();
    const Json dump = Read(dir / "ui.json");
    // Screen positions are bottom-left based: the slot at script (360, 240) is at (360, 840).
    EXPECT_EQ(Field(dump, "UI/Play Button", "WidgetProbe", "_events"),
              (std::vector<std::string>{"click -1 960 540 frame 2", "click 3 960 540 frame 15"}));
    // The drag goes from (360, 840) to (1560, 240) in ten equal steps of (120, -60). It begins at
    // the first step, (480, 780), and the release comes ten frames later.
    EXPECT_EQ(Field(dump, "UI/Slot", "WidgetProbe", "_events"),
              (std::vector<std::string>{"begin drag -1 480 780 frame 4", "drag", "end drag -1 1560 240 frame 14"}));
    // The press started on the slot, so the slot keeps receiving the drag; letting go over the bin
    // does not count as a click there.
    EXPECT_TRUE(Field(dump, "UI/Bin", "WidgetProbe", "_events").empty());

    err.str("");
    o.script = Write("loose.txt", "click Loose\n");
    // The command is well formed, so the mistake surfaces only when it is carried out. That makes
    // it a failed run and not a usage error.
    EXPECT_EQ(Run(o), Runner::Failure);
    EXPECT_NE(err.str().find("loose.txt:1: 'Loose' is not a widget"), std::string::npos) << err.str();
}

// A drag with a hold keeps the press still for that long before it moves, then moves as any drag.
TEST_F(RunnerFixture, AHeldDragWaitsInPlaceBeforeItMoves) {
    RunnerOptions o = Options();
    o.scene = "Widgets";
    o.script = Write("held.txt", "drag UI/Slot UI/Bin 0.5\n");
    o.dumpState = dir / "held.json";
    ASSERT_EQ(Run(o), Runner::Success) << err.str();
    const std::vector<std::string> events = Field(Read(dir / "held.json"), "UI/Slot", "WidgetProbe", "_events");
    // Three entries, because the probe merges the drag steps between begin and end.
    ASSERT_EQ(events.size(), 3u);
    // Reads the number after the last space, which is the frame in the probe's format.
    const auto frameOf = [](const std::string& e) { return std::stoi(e.substr(e.rfind(' ') + 1)); };
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the frame open.
    EXPECT_EQ(events[0].rfind("begin drag -1 480 780 frame ", 0), 0u) << events[0];
    EXPECT_GE(frameOf(events[0]), 2 + 30) << "half a second of frames at a sixtieth passed first";
    // The hold delays the beginning only: from first step to release it still takes ten frames, as
    // in the drag without a hold (4 to 14).
    EXPECT_EQ(events[2], "end drag -1 1560 240 frame " + std::to_string(frameOf(events[0]) + 10));
}

TEST_F(RunnerFixture, ALanguageSwitchChangesEveryTextInItsFrame) {
    RunnerOptions o = Options();
    o.scene = "Texts";
    // The second dump is written at the end of the frame the switch happens in.
    o.script = Write("lang.txt", fmt::format(R"(wait 0.1
dump "{}"
wait 0.1
language Japanese
dump "{}"
wait 0.1
language French
)", (dir / "before.json").string(), (dir / "switched.json").string()));
    o.dumpState = dir / "end.json";
    ASSERT_EQ(Run(o), Runner::Success) << err.str();

    // Maps each object's path to its shown text. Comparing whole maps also catches a text that is
    // missing or unexpected, and the order in the dump does not matter.
    const auto texts = [](const Json& dump) {
        std::map<std::string, std::string> shown;
        for (const Json& obj : dump["objects"])
            for (const Json& c : obj["components"])
                if (c["type"] == "Text") shown[obj["path"].get<std::string>()] = c["fields"]["text"].get<std::string>();
        return shown;
    };
    using Shown = std::map<std::string, std::string>;
    EXPECT_EQ(texts(Read(dir / "before.json")),
              (Shown{{"UI/Greeting", "Hello"}, {"UI/Closed Panel/Door", "Door"}, {"UI/Plain", "Greeting"}, {"UI/Days Left", "3 days"}}));
    const Json switched = Read(dir / "switched.json");
    EXPECT_EQ(switched["language"], "Japanese");
    // Keyed texts follow, hidden ones too; a plain text that happens to read like a key does not.
    EXPECT_EQ(texts(switched), (Shown{{"UI/Greeting", "こんにちは"}, {"UI/Closed Panel/Door", "ドア"}, {"UI/Plain", "Greeting"},
                                      {"UI/Days Left", "3 日"}}));
    // A second switch shows that texts are looked up by key again, since the Japanese strings
    // could not lead to the French ones.
    EXPECT_EQ(texts(Read(dir / "end.json")),
              (Shown{{"UI/Greeting", "Bonjour"}, {"UI/Closed Panel/Door", "Porte"}, {"UI/Plain", "Greeting"}, {"UI/Days Left", "3 jours"}}));
}

TEST_F(RunnerFixture, FramesSecondsAndTheEndOfTheScriptStopTheRun) {
    struct Case { std::optional<int> frames; std::optional<double> seconds; float dt; const char* script; int frame; };
    // The steps are floats and the seconds doubles, so the divisions are not exact: 1.0 / 0.1f
    // falls just below 10 and 1.4 / 0.7f just above 2. Plain rounding down would give 9 for the
    // first, and rounding up 3 for the second. A wait of 0.25 s is 15 frames counted from frame 1,
    // hence 16. Zero frames is a valid run that still writes its dump.
    const Case cases[] = {
        {10, {}, 1.0f / 60, nullptr, 10},
        {0, {}, 1.0f / 60, nullptr, 0},
        {{}, 1.0, 0.1f, nullptr, 10},
        {{}, 1.4, 0.7f, nullptr, 2},
        {{}, {}, 1.0f / 60, "wait 0.25\n", 16},  // the frame the wait ends in
        {5, {}, 1.0f / 60, "wait 10\n", 5},      // a limit cuts a long script short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // Fresh options for each case, so a limit or script from the previous one does not carry
        // over.
        RunnerOptions o = Options();
        o.frames = c.frames;
        o.seconds = c.seconds;
        o.dt = c.dt;
        if (c.script) o.script = Write("s.txt", c.script);
        o.dumpState = dir / "d.json";
        ASSERT_EQ(Run(o), Runner::Success) << err.str();
        EXPECT_EQ(Read(dir / "d.json")["frame"], c.frame);
    }
}

TEST_F(RunnerFixture, ScriptFaultsFailTheRunNamingTheLine) {
    RunnerOptions o = Options();
    o.script = Write("bad.txt", "wait 1\nkey down W\nfly away\n");
    o.dumpState = dir / "never.json";
    EXPECT_EQ(Run(o), Runner::UsageError);
    EXPECT_NE(err.str().find("bad.txt:3: unknown command 'fly'"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json")); // checked before the run starts

    err.str("");
    // This line parses, and whether the button exists is known only once the scene runs, so the
    // run fails at that point and not before it starts.
    o.script = Write("missing.txt", "wait 0.1\nclick \"UI/No Such Button\"\nquit\n");
    o.dumpState = dir / "after.json";
    EXPECT_EQ(Run(o), Runner::Failure);
    EXPECT_NE(err.str().find("missing.txt:2: no object at path 'UI/No Such Button'"), std::string::npos) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "after.json")); // the end-of-run dump still shows where it stopped
}

TEST_F(RunnerFixture, UnknownSceneIsAFailure) {
    RunnerOptions o = Options();
    o.scene = "Nowhere";
    o.frames = 1;
    EXPECT_EQ(Run(o), Runner::Failure);
    EXPECT_NE(err.str().find("no scene 'Nowhere'"), std::string::npos);
}

TEST_F(RunnerFixture, ContentThatCannotStartTheGameIsAFailure) {
    std::filesystem::create_directories(dir / "broken/scenes");
    // 1e400 is well-formed JSON but far beyond the range of a double (about 1.8e308), so the boot
    // scene exists and yet cannot be read.
    Write("broken/scenes/Init.json", R"({"objects": [{"name": "Boot", "fields": {"x": 1e400}}]})");
    std::filesystem::create_directories(dir / "empty");
    // Four separate obstacles, each with its own message: no such path, a file in place of a
    // folder, an unreadable boot scene, and a folder without one.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "nowhere", "does not exist"},
        {Write("a-file", "not a folder"), "is not a folder"},
        {dir / "broken", "the scene 'Init' in"},
        {dir / "empty", "has no boot scene"},
    };
    for (const auto& [content, message] : cases) {
        err.str("");
        RunnerOptions o = Options();
        o.contentDir = content;
        // Without a named scene the run has to begin with the content's boot scene, which the last
        // two cases depend on.
        o.scene.reset();
        o.frames = 1;
        EXPECT_EQ(Run(o), Runner::Failure) << content;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

TEST_F(RunnerFixture, ADataFolderThatCannotTakeSavesIsSaidOnceAndFailsAHeadlessRun) {
    RunnerOptions o = Options();
    o.scene = "SaveProbe";
    o.frames = 2;
    // The same scene with a usable folder comes first: it succeeds without a word, so the failure
    // below comes from the folder alone.
    ASSERT_EQ(Run(o), Runner::Success) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "data/Probe"));
    EXPECT_EQ(err.str(), "");

    o.dataDir = Write("data-file", "a file where the data folder should be");
    EXPECT_EQ(Run(o), Runner::Failure);
    const std::string said = err.str();
    EXPECT_NE(said.find("warning: the data folder " + o.dataDir->string() + " is not a folder; nothing this run saves"), std::string::npos) << said;
    // The first and the last occurrence are the same one, so the warning was given exactly once.
    EXPECT_EQ(said.find("is not a folder"), said.rfind("is not a folder")) << said;
    EXPECT_NE(said.find("none of this run's 1 saves could be written"), std::string::npos) << said;

    // Nothing saved, nothing lost: a run that did not try to save still succeeds.
    err.str("");
    o.scene = "InputProbe";
    // The folder is still unusable here; what decides between success and failure is whether a
    // save was attempted.
    EXPECT_EQ(Run(o), Runner::Success) << err.str();
}

TEST_F(RunnerFixture, PrintRecordShowsTheStoredRecordAndChangesNothing) {
    const auto data = dir / "data";
    {
        // The block closes these services before the runner opens the same folder.
        ScopedServices s(data);
        ASSERT_TRUE(Services::Records().SaveJson("Settings", Json{{"Sound", true}, {"Language", "French"}}));
        // The second save turns the first into the backup. The current record then holds only
        // Sound = false, while the backup still has the French setting looked for below.
        ASSERT_TRUE(Services::Records().SaveJson("Settings", Json{{"Sound", false}}));
    }
    RunnerOptions o = Options();
    o.printRecord = "Settings";
    ASSERT_EQ(Run(o), Runner::Success) << err.str();
    // Parsing the entire output also proves that nothing but the record was printed there.
    EXPECT_EQ(Json::parse(out.str()), Json({{"Sound", false}}));

    // A damaged record shows its backup, and stays where it is for the game to deal with.
    std::ofstream(data / "Settings", std::ios::trunc) << "\x01garbage";
    out.str("");
    ASSERT_EQ(Run(o), Runner::Success);
    EXPECT_EQ(Json::parse(out.str())["Language"], "French");
    EXPECT_NE(err.str().find("backup"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data / "Settings"));
    EXPECT_FALSE(std::filesystem::exists(data / "Settings.bad"));

    // A record that does not exist is a failed run, whereas a key that reaches outside the folder
    // is refused as wrong usage.
    const std::pair<const char*, int> others[] = {{"Nothing", Runner::Failure}, {"../Settings", Runner::UsageError}};
    for (const auto& [key, code] : others) {
        o.printRecord = key;
        EXPECT_EQ(Run(o), code) << key;
    }
}

TEST_F(RunnerFixture, ASeedReplaysARunAndARunWithoutOneNamesItsSeed) {
    RunnerOptions o = Options();
    o.scene = "Dice";
    o.script = Write("dice.txt", "wait 0.5\nkey down W\nwait 0.2\n");
    // Scene and script stay as set above; only the seed and the dump's name differ, so a
    // difference between dumps comes from the seed.
    const auto run = [&](std::optional<uint64_t> seed, const char* name) {
        o.seed = seed;
        o.dumpState = dir / name;
        EXPECT_EQ(Run(o), Runner::Success) << err.str();
        return Read(dir / name);
    };
    const Json first = run(42, "a.json"), again = run(42, "b.json"), other = run(43, "c.json");
    const auto rolls = [](const Json& dump) {
        for (const Json& o : dump["objects"])
            for (const Json& c : o["components"])
                if (c["type"] == "DiceRoller") return c["fields"]["_rolls"];
        return Json::array();
    };
    // Half a second gives at least 30 rolls, enough that two different seeds would practically
    // never agree by chance.
    ASSERT_GE(rolls(first).size(), 30u);
    // Compares the whole dumps and not just the rolls, so nothing that varies from run to run,
    // such as a clock time, may be written into them.
    EXPECT_EQ(first, again);
    EXPECT_NE(rolls(first), rolls(other));

    // Without --seed the log names a fresh seed, and that seed replays the run.
    LogCapture log;
    const Json unseeded = run(std::nullopt, "d.json");
    std::optional<uint64_t> named;
    // A result of 1 means the number was read. SCNu64 reads the full 64 bits, so a large seed
    // survives the trip through the log.
    for (const auto& [level, line] : log.Lines())
        if (uint64_t seed = 0; std::sscanf(line.c_str(), "random seed %" SCNu64 ": replay this run with --seed", &seed) == 1) named = seed;
    ASSERT_TRUE(named) << "no seed in the log";
    EXPECT_EQ(rolls(run(*named, "e.json")), rolls(unseeded));
}

TEST(RunnerArgs, ParsesOptionsAndRefusesBadOnes) {
    // Mixes both spellings, "--dt=0.02" and a value as the next argument, with flags that take
    // none. The seed is the largest 64-bit number.
    ParsedArgs ok = ParseRunnerArgs({"--headless", "--frames", "10", "--dt=0.02", "--data-dir", "/tmp/d", "--scene", "SCENE_01",
                                     "--dump-state", "out.json", "--script", "s.txt", "--screenshot", "x.png", "--log",
                                     "--seed", "18446744073709551615", "--no-tutorial"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_TRUE(ok.options->headless);
    EXPECT_EQ(ok.options->frames, 10);
    EXPECT_FLOAT_EQ(ok.options->dt, 0.02f);
    // Kept apart from the value, so a step given by the user can be told from the default.
    EXPECT_TRUE(ok.options->dtGiven);
    EXPECT_EQ(ok.options->dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(ok.options->scene, "SCENE_01");
    EXPECT_TRUE(ok.options->log);
    EXPECT_EQ(ok.options->seed, UINT64_MAX);
    EXPECT_TRUE(ok.options->noTutorial);
    EXPECT_FALSE(ParseRunnerArgs({"--headless"}).options->seed); // a fresh one, chosen at the start of the run

    // Several cases sit just past a limit. The seed ending in 616 is one above the largest 64-bit
    // number, and 1000000 s at 0.0001 s would be 10000000000 frames, ten times the allowed count.
    // A seed of -1 must be refused and not wrap around to a huge unsigned value.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "2.5"}, "whole number"},
        {{"--frames", "-1"}, "whole number"},
        {{"--seconds", "x"}, "--seconds needs"},
        {{"--dt", "0"}, "--dt needs"},
        {{"--dt", "inf"}, "--dt needs"},
        {{"--dt", "1e-50", "--seconds", "1"}, "--dt needs"}, // above 0 as a double, 0 as the float step
        {{"--dt", "0.00001"}, "--dt needs"},
        {{"--seconds", "1e300"}, "--seconds needs"},
        {{"--frames", "1e10"}, "whole number"},
        {{"--dt", "0.0001", "--seconds", "1000000"}, "more than 1000000000 frames"},
        {{"--frames", "1", "--seconds", "1"}, "not both"},
        {{"--seed"}, "--seed needs"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "4.5"}, "--seed needs a whole number"},
        {{"--seed", "0x10"}, "--seed needs a whole number"},
        {{"--seed=18446744073709551616"}, "--seed needs a whole number"},
        {{"--data-dir"}, "needs a path"},
        {{"--headless=yes"}, "takes no value"},
        {{"--no-tutorial=yes"}, "takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
    };
    // A refusal leaves the options empty and puts the reason in error. Only part of the text is
    // compared, so the wording around it may change.
    for (const auto& [args, message] : bad) {
        ParsedArgs r = ParseRunnerArgs(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

} // namespace
} // namespace fp
