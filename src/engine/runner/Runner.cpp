/*
 * Turns command-line words into checked options, then runs the game with them and returns an exit
 * code. Run answers help, sets logging and restores it afterwards, and hands over to either the
 * record printer or the game run. The game run keeps a fixed order: script check, data folder,
 * log, services, engine, first scene, frame loop, closing reports, teardown. Failures after the
 * services are installed are kept in a code variable instead of returning at once, so the later
 * stages still report and clean up.
 */
#include "engine/runner/Runner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runner/LaunchOptions.h"
#include "engine/runner/ScriptPlayer.h"
#include "engine/runner/Services.h"
#include "engine/runner/StateDump.h"
#include "engine/runner/UiBridge.h"
#include "engine/storage/DataFolder.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fp {

namespace {

// Atomic because the request may come from outside the loop's thread; the loop reads it once per
// frame, before stepping.
std::atomic<bool> g_stopRequested{false};

// The local static is built on first use, so a factory registered while other statics are still
// being initialised finds it ready.
Runner::DesktopFactory& DesktopFactoryRef() {
    static Runner::DesktopFactory f;
    return f;
}

// Why saves into the folder cannot work, or nothing when they can.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    // A path that does not exist yet is no problem here, since the next step creates it; a plain
    // file in its place is.
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return "is not a folder";
    std::filesystem::create_directories(folder, ec);
    // Judged by the folder being there, not by what create_directories returned: that is false
    // also for a folder that already existed.
    if (!std::filesystem::is_directory(folder, ec)) return "cannot be created" + (ec ? " (" + ec.message() + ")" : std::string());
    // A real write, not access(): permissions are not the only reason (a read-only mount, quotas, root).
    const std::filesystem::path probe = folder / fmt::format(".write-check.{}-0.tmp", ::getpid());
    // O_EXCL makes the open fail if the name is taken, so the probe cannot open or truncate an
    // existing file. The process id in the name keeps runs that share a folder apart.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot be written to (" + std::error_code(errno, std::generic_category()).message() + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

// Why the content cannot start the game, or nothing when it can.
std::optional<std::string> ContentProblem(Content& content, const std::optional<std::string>& scene) {
    std::error_code ec;
    if (!std::filesystem::exists(content.Root(), ec)) return fmt::format("the content folder {} does not exist", content.Root().string());
    if (!std::filesystem::is_directory(content.Root(), ec)) return fmt::format("the content {} is not a folder", content.Root().string());
    // The boot scene is checked even when --scene is given, because the run starts there and only
    // then goes on to the requested scene.
    const std::string first = content.HasScene(Runner::BootScene) ? Runner::BootScene : scene.value_or("");
    if (first.empty())
        return fmt::format("the content folder {} has no boot scene (scenes/{}.json); give --scene NAME", content.Root().string(), Runner::BootScene);
    if (!content.HasScene(first)) return std::nullopt; // a missing --scene has its own message
    // Reading the scene now turns a broken file into a message and a failing exit code before any
    // scene is loaded.
    const Json* file = content.SceneFile(first);
    if (!file || !file->is_object())
        return fmt::format("the scene '{}' in {} cannot be read (the log says why)", first, content.Root().string());
    return std::nullopt;
}

// True when either the X11 or the Wayland variable is set; one set to an empty string counts as
// absent.
bool DisplayPresent() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so '12abc' fails while '1e3' gives 1000. The errno test
    // catches overflow such as '1e999', and isfinite refuses the words 'inf' and 'nan', which
    // strtod accepts.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number that fits 64 bits, in decimal; no sign, no spaces.
std::optional<uint64_t> ParseSeed(const std::string& s) {
    // The digit test has to come first, because strtoull would accept '-1' and wrap it to the
    // largest value. Twenty digits is the length of the largest 64-bit number; a twenty-digit text
    // above that is caught by errno below.
    if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno != 0) return std::nullopt;
    return static_cast<uint64_t>(v);
}

// True in the Test build type alone; in others Run switches logging off unless --log is given.
constexpr bool kReleaseLogging =
#if defined(FROSTPATH_BUILD_TYPE_Test)
    true;
#else
    false;
#endif

// The longest run the options may ask for: 1e9 frames, or a million seconds (eleven days) of
// game time, and the step between one frame in ten thousand and one a second. Past these a run
// is a typo, not a test, and would not end in anyone's lifetime.
constexpr double kMaxFrames = 1e9;
constexpr double kMaxSeconds = 1e6;
// Kept as floats because the step is compared after narrowing: '0.0001' narrows to this same
// float, so the documented minimum is accepted.
constexpr float kMinStep = 1e-4f;
constexpr float kMaxStep = 1.0f;

} // namespace

// The limits are written out by hand here and again in the parser's messages, so a change to the
// constants above must be repeated in both.
std::string RunnerUsage() {
    return R"(Usage: frostpath [options]

Runs the game: in a window where a display is present and this build has a desktop backend,
headless otherwise.

  --help                 this text
  --headless             run without a window even where a display is present
  --frames N             stop after N frames (at most 1000000000)
  --seconds S            stop after S seconds of game time (at the fixed step; at most
                         1000000, and at most 1000000000 frames)
  --dt S                 the fixed frame step in seconds, 0.0001 to 1 (default 1/60 = 0.016667)
  --seed N               the random seed (a whole number), to replay a run exactly
                         (default: a fresh seed, named in the log)
  --data-dir DIR         saves, preferences and frostpath.log go here
                         (default $XDG_DATA_HOME/frostpath or ~/.local/share/frostpath;
                          the log in $XDG_STATE_HOME/frostpath or ~/.local/state/frostpath)
  --content DIR          the designer data folder (default: the game's content/)
  --scene NAME           go to this scene in place of the first scene after booting
  --no-tutorial          the tutorial scenes play as plain scenes (no lessons, no locks;
                         the tutorial record is left as it is)
  --script FILE          play timed input from FILE (see the README for its commands)
  --dump-state FILE      write the state dump (JSON) to FILE at the end of the run
  --print-record KEY     print a saved record, decoded, and exit
  --screenshot FILE      write the last frame as PNG (window runs only)
  --log                  keep engine logging on in Release builds

Without --frames, --seconds or --script a headless run goes on until it is interrupted.
With a script and no limit, the run ends after the script's last command.
Exit status: 0 success, 1 a failure during the run (a content folder that cannot start
the game, a headless run none of whose saves could be written), 2 a usage or script error.
)";
}

// Reads the words from left to right and stops at the first problem, returning its message and no
// options. A repeated option overwrites the earlier value. Help does not end the parse, so a bad
// word after --help is still an error.
ParsedArgs ParseRunnerArgs(const std::vector<std::string>& args) {
    RunnerOptions o;
    const auto fail = [](std::string message) { return ParsedArgs{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only words that start with two dashes are split, and at the first equals sign:
        // '--scene=a=b' gives the name '--scene' and the value 'a=b'.
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A switch given a value is refused; otherwise '--headless=no' would turn headless on.
        const auto flag = [&](bool& target) -> bool {
            if (inlineValue) return false;
            target = true;
            return true;
        };
        std::string value;
        // An inline value wins; otherwise the next word is consumed by advancing i, so the loop
        // does not read it as an option. That word is taken even if it starts with dashes:
        // '--scene --log' asks for a scene named '--log'. An inline value may be empty, so the
        // callers check for that themselves.
        const auto takeValue = [&]() -> bool {
            if (inlineValue) { value = *inlineValue; return true; }
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };

        if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return fail(name + " takes no value");
        } else if (name == "--headless") {
            if (!flag(o.headless)) return fail(name + " takes no value");
        } else if (name == "--log") {
            if (!flag(o.log)) return fail(name + " takes no value");
        } else if (name == "--frames") {
            if (!takeValue()) return fail("--frames needs a number of frames");
            auto v = ParseNumber(value);
            // The floor comparison refuses 2.5 but lets '1e3' through as 1000. The upper limit
            // also keeps the cast below within the range of a 32-bit int.
            if (!v || *v < 0 || *v != std::floor(*v) || *v > kMaxFrames) return fail("--frames needs a whole number of frames, 0 to 1000000000, not '" + value + "'");
            o.frames = static_cast<int>(*v);
        } else if (name == "--seconds") {
            if (!takeValue()) return fail("--seconds needs a number of seconds");
            auto v = ParseNumber(value);
            if (!v || *v < 0 || *v > kMaxSeconds) return fail("--seconds needs a number of seconds, 0 to 1000000, not '" + value + "'");
            o.seconds = *v;
        } else if (name == "--dt") {
            if (!takeValue()) return fail("--dt needs a frame step in seconds");
            auto v = ParseNumber(value);
            // Checked as the float the loop steps by: 1e-50 is a double above 0 but a float step of 0.
            const float step = v ? static_cast<float>(*v) : 0.0f;
            // A value that did not parse arrives here as 0, which is not a normal float, so it
            // gets the same message as a step out of range.
            if (!std::isnormal(step) || step < kMinStep || step > kMaxStep)
                return fail("--dt needs a step of 0.0001 to 1 second, not '" + value + "'");
            o.dt = step;
            o.dtGiven = true;
        } else if (name == "--seed") {
            if (!takeValue()) return fail("--seed needs a number");
            o.seed = ParseSeed(value);
            if (!o.seed) return fail("--seed needs a whole number from 0 to 18446744073709551615, not '" + value + "'");
        } else if (name == "--data-dir" || name == "--content" || name == "--script" || name == "--dump-state" ||
                   name == "--screenshot") {
            if (!takeValue() || value.empty()) return fail(name + " needs a path");
            std::filesystem::path p = value;
            if (name == "--data-dir") o.dataDir = p;
            else if (name == "--content") o.contentDir = p;
            else if (name == "--script") o.script = p;
            else if (name == "--dump-state") o.dumpState = p;
            else o.screenshot = p;
        } else if (name == "--print-record") {
            if (!takeValue() || value.empty()) return fail("--print-record needs a record key");
            o.printRecord = value;
        } else if (name == "--no-tutorial") {
            if (!flag(o.noTutorial)) return fail(name + " takes no value");
        } else if (name == "--scene") {
            if (!takeValue() || value.empty()) return fail("--scene needs a scene name");
            o.scene = value;
        } else {
            return fail("unknown option '" + args[i] + "'");
        }
    }
    // Both are optionals, so '--frames 0' counts as given.
    if (o.frames && o.seconds) return fail("give --frames or --seconds, not both");
    // Checked after the loop because --dt may follow --seconds. A million seconds at 1/60 is 60
    // million frames and passes; at 0.0001 it is ten billion and is refused.
    if (o.seconds && *o.seconds / o.dt > kMaxFrames)
        return fail(fmt::format("--seconds {} at a step of {} s is more than 1000000000 frames", *o.seconds, o.dt));
    return {o, {}};
}

// Only raises the flag: the frame under way finishes, and the state dump, quit notice and teardown
// still happen.
void Runner::RequestStop() { g_stopRequested = true; }
void Runner::SetDesktopFactory(DesktopFactory factory) { DesktopFactoryRef() = std::move(factory); }

// A null stream means the console. The streams are held by reference, so a caller's own must
// outlive the Runner.
Runner::Runner(RunnerOptions options, std::ostream* out, std::ostream* err)
    : _options(std::move(options)), _out(out ? *out : std::cout), _err(err ? *err : std::cerr) {}

int Runner::Run() {
    if (_options.help) {
        _out << RunnerUsage();
        return Success;
    }
    // Cleared at the start so that a stop meant for an earlier run in the same process does not
    // end this one.
    g_stopRequested = false;
    // Remembered because the logging switch is shared by the process; it is put back after the
    // run, whatever the exit code.
    const bool wasEnabled = Log::Enabled();
    if (!kReleaseLogging && !_options.log) Log::SetEnabled(false);
    int code = _options.printRecord ? PrintRecord() : RunGame();
    Log::SetFile({});
    Log::SetEnabled(wasEnabled);
    return code;
}

void Runner::SetUpLog() {
    // With --data-dir the log sits beside the saves, otherwise in its own folder. If the folder
    // cannot be made, the run goes on without setting a log file.
    const std::filesystem::path folder = _options.dataDir ? *_options.dataDir : ResolveLogFolder();
    if (EnsureFolder(folder)) Log::SetFile(folder / kLogFileName);
}

// Prints the record on the output stream and remarks on the error stream, so the output can be
// piped as plain JSON. A malformed key is a usage error, an unreadable record a failure; both
// still reach Uninstall.
int Runner::PrintRecord() {
    // A look, not a load: nothing on disk changes, even for a damaged record.
    const std::filesystem::path folder = ResolveDataFolder(_options.dataDir);
    Services::Install(folder);
    const std::string& key = *_options.printRecord;
    int code = Success;
    if (!RecordStore::IsValidKey(key)) {
        _err << fmt::format("'{}' is not a record key\n", key);
        code = UsageError;
    } else {
        bool fromBackup = false;
        if (auto value = Services::Records().PeekJson(key, &fromBackup)) {
            if (fromBackup) _err << fmt::format("record '{}' is damaged or missing; this is its backup\n", key);
            // Indents by two spaces. The replace handler swaps invalid UTF-8 for a substitute
            // character where the default would throw.
            _out << value->dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        } else {
            _err << fmt::format("no readable record '{}' in {}\n", key, folder.string());
            code = Failure;
        }
    }
    Services::Uninstall();
    return code;
}

int Runner::RunGame() {
    // The whole script is checked before anything starts.
    std::optional<Script> script;
    if (_options.script) {
        script = LoadScript(*_options.script);
        if (!script->Ok()) {
            for (const auto& e : script->errors) _err << e << "\n";
            // Returning directly is fine here because no service has been installed yet.
            return UsageError;
        }
    }

    const std::filesystem::path dataFolder = ResolveDataFolder(_options.dataDir);
    // Said once, here, on the terminal: the log may be off, and every failed save repeats itself.
    const auto dataProblem = DataFolderProblem(dataFolder);
    if (dataProblem) _err << fmt::format("warning: the data folder {} {}; nothing this run saves will be kept\n", dataFolder.string(), *dataProblem);
    // An unusable --data-dir would hold the log too, so none is tried there. The default log
    // folder is a different one and may still work.
    if (!dataProblem || !_options.dataDir) SetUpLog();
    Services::Install(dataFolder);
    int code = Success;
    {
        EngineOptions eo;
        if (_options.contentDir) eo.contentDir = *_options.contentDir;
        // The fresh seed is drawn here so that the log can name the very number the engine
        // receives.
        eo.seed = _options.seed ? *_options.seed : Random::FreshSeed();
        // In the log file even when Release builds keep logging off, for bug reports; the
        // terminal stays quiet then.
        const bool logging = Log::Enabled();
        if (!logging) {
            // The console is muted before logging is enabled, and below logging is disabled before
            // the console returns, so the seed line cannot reach the terminal.
            Log::SetConsole(false);
            Log::SetEnabled(true);
        }
        if (_options.seed) Log::Info("random seed {} (from --seed)", eo.seed);
        else Log::Info("random seed {}: replay this run with --seed {}", eo.seed, eo.seed);
        if (!logging) {
            Log::SetEnabled(false);
            Log::SetConsole(true);
        }

        // Declared before the engine, so it is destroyed after it and stays valid while game
        // objects are torn down.
        std::unique_ptr<IDesktopFrontend> frontend;
        if (!_options.headless && DisplayPresent()) {
            if (DesktopFactoryRef()) frontend = DesktopFactoryRef()();
            else Log::Info("this build has no window backend; running headless");
        }
        // Decided by whether a frontend exists, not by the option: a missing display or backend
        // also makes the run headless.
        eo.headless = frontend == nullptr;
        LaunchOptions::SetHeadless(eo.headless);

        Engine engine(eo);
        Content& content = engine.GetContent();
        const std::filesystem::path table = content.Root() / "Localization.csv";
        if (std::filesystem::exists(table)) Services::Localization().LoadCsv(table);

        InputSystem& input = engine.AddSystem(std::make_unique<InputSystem>());
        ConnectPointerInput(engine, input);
        ScriptPlayer* player = nullptr;
        // The input system owns the player and this pointer merely watches it. The script has been
        // moved out, so later code must ask the player, not the script variable.
        if (script) player = static_cast<ScriptPlayer*>(&input.AddBackend(std::make_unique<ScriptPlayer>(engine, std::move(*script), MakeWidgetLocator(engine))));

        if (frontend && !frontend->Open(engine, input, _options)) {
            Log::Warning("the window could not be opened; running headless");
            // With the frontend gone, the tests in the loop below choose the fixed step and skip
            // presenting.
            frontend.reset();
            LaunchOptions::SetHeadless(true);
        }

        // Boot: the boot scene when the content has one (it honours --scene through
        // LaunchOptions), else the asked-for scene directly.
        if (const auto problem = ContentProblem(content, _options.scene)) {
            _err << *problem << "\n";
            code = Failure;
        } else if (_options.scene && !content.HasScene(*_options.scene)) {
            _err << fmt::format("there is no scene '{}' in {}\n", *_options.scene, (content.Root() / "scenes").string());
            code = Failure;
        } else {
            // Handed over only when it exists, so a missing one is reported once, above.
            LaunchOptions::SetStartScene(_options.scene);
            LaunchOptions::SetTutorialOff(_options.noTutorial);
            if (content.HasScene(BootScene)) {
                engine.LoadSceneNow(BootScene);
            } else if (_options.scene) {
                engine.LoadSceneNow(*_options.scene);
                // This scene was loaded directly, so the override is cleared; left set, it could
                // redirect a later visit to code that takes it.
                LaunchOptions::SetStartScene(std::nullopt);
            }
        }

        // A script counts as a bound because its end stops the run when no limit was given.
        const bool bounded = _options.frames || _options.seconds || player;
        if (!bounded && code == Success) Log::Info("running until interrupted (--frames N or --seconds S to stop)");
        int64_t frames = 0;
        double elapsed = 0;
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        // A failed boot skips the loop but still passes through the dump, the quit notice and the
        // teardown.
        while (code == Success) {
            // Tested before stepping, so '--frames 0' boots and can dump the state without running
            // a frame.
            if (_options.frames && frames >= *_options.frames) break;
            // Float steps do not add up exactly: 2 x 0.7f falls short of 1.4 by a hair.
            if (_options.seconds && elapsed >= *_options.seconds - _options.dt * 1e-3) break;
            if (g_stopRequested) break;
            if (frontend && !frontend->ProcessEvents()) break;

            float dt = _options.dt;
            if (frontend && !_options.dtGiven) {
                // A window runs on real time; a long stall (a debugger, a drag of the window) is one slow frame.
                const auto now = Clock::now();
                // A stall of 2 seconds advances the game by 0.1, so game time then falls behind
                // the wall clock.
                dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
                last = now;
            }
            engine.Step(dt);
            ++frames;
            // Adds the step handed to the engine, so --seconds is measured in steps and not in
            // wall-clock time.
            elapsed += dt;
            if (frontend) {
                frontend->Present();
                if (const int fps = engine.GetClock().targetFrameRate; fps > 0) {
                    // When the step follows real time, last is the moment this frame began, so the
                    // sleep covers only what is left: at 50 frames per second, 8 ms of work leaves
                    // 12 ms. A frame that is already late does not wait.
                    const auto frameEnd = last + std::chrono::duration<double>(1.0 / fps);
                    std::this_thread::sleep_until(frameEnd);
                }
            }
            if (player && player->Error()) {
                _err << *player->Error() << "\n";
                code = Failure;
                break;
            }
            // Comes after the script check, so a script error on the frame that also asks to quit
            // still fails the run.
            if (engine.QuitRequested()) break;
            // An explicit limit outranks the script: with --frames 600, a script done at frame 100
            // leaves 500 more to run.
            if (player && player->Finished() && !_options.frames && !_options.seconds) break;
        }
        if (player && !player->Finished() && code == Success)
            Log::Info("the run ended before the script did");
        if (LaunchOptions::StartScene() && content.HasScene(BootScene))
            _err << fmt::format("warning: --scene {} was not taken up by the boot scene\n", *LaunchOptions::StartScene());

        // Written before the quit notice, so the dump shows the state as played. It is written
        // after a failure too, which helps to see what went wrong.
        if (_options.dumpState && !WriteStateDump(engine, *_options.dumpState)) {
            _err << fmt::format("the state dump could not be written to {}\n", _options.dumpState->string());
            code = Failure;
        }
        if (_options.screenshot) {
            // Said on the terminal, not only in the log: Release builds keep engine logging off.
            if (!frontend) _err << "warning: --screenshot needs a window; this headless run writes none\n";
            else if (!frontend->WriteScreenshot(*_options.screenshot)) code = Failure;
        }
        // The game hears that it ends (the scene controller reports it as minimised) while its
        // objects and services are all still there.
        engine.NotifyApplicationQuit();
        // A headless run is a test or a job: one that believed it saved must not pass.
        const RecordStore::SaveCounts saves = Services::Records().Saves();
        // Counted after the quit notice, so saves made on the way out are included. Three failed
        // and none written fails the run; three failed and one written passes, as does a run that
        // saved nothing.
        if (!frontend && saves.failed > 0 && saves.written == 0 && code == Success) {
            _err << fmt::format("none of this run's {} saves could be written to {}\n", saves.failed, dataFolder.string());
            code = Failure;
        }
        // Game objects go before the services they may still call while being destroyed.
    }
    // An override nobody took must not carry over into another run in the same process.
    LaunchOptions::SetStartScene(std::nullopt);
    Services::Uninstall();
    return code;
}

} // namespace fp
