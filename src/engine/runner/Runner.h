// Frostpath engine: the game's process: command line, services, the engine, the frame loop
// (headless or in a window), the input script and the state dump. The executable's main is a
// thin shell over it, and tests run it in-process the same way.
#pragma once

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fp {

struct RunnerOptions {
    bool help = false;
    bool headless = false;        // forced; otherwise headless when there is no display or window backend
    std::optional<int> frames;    // stop after this many frames
    std::optional<double> seconds; // or after this much game time at the fixed step
    float dt = 1.0f / 60.0f;      // the fixed frame step of headless runs
    bool dtGiven = false;         // a window run steps by real time unless --dt was given
    bool log = false;             // engine logging in Release builds, which switch it off
    std::optional<uint64_t> seed; // the run's random seed; a fresh one, logged, when not given
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> printRecord;
    std::optional<std::string> scene;
    bool noTutorial = false;      // the tutorial scenes play without their tutorial
};

struct ParsedArgs {
    std::optional<RunnerOptions> options; // nothing on a usage error
    std::string error;
};

// args without the program name.
ParsedArgs ParseRunnerArgs(const std::vector<std::string>& args);
std::string RunnerUsage();

// A window: owns the display, turns its events into input, draws and presents frames.
// The desktop backend registers a factory; builds without one always run headless.
class IDesktopFrontend {
public:
    virtual ~IDesktopFrontend() = default;
    virtual bool Open(Engine& engine, InputSystem& input, const RunnerOptions& options) = 0;
    // Pumps window events into the input system; false once the player closed the window.
    virtual bool ProcessEvents() = 0;
    virtual void Present() = 0;
    virtual bool WriteScreenshot(const std::filesystem::path& file) = 0;
};

class Runner {
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    // Messages meant for the person at the terminal (usage, script errors, printed records)
    // go to these streams, not through the log, so a Release build still shows them.
    explicit Runner(RunnerOptions options, std::ostream* out = nullptr, std::ostream* err = nullptr);

    int Run();

    // From a signal handler: ends the loop after the current frame (the end-of-run dump still runs).
    static void RequestStop();

    using DesktopFactory = std::function<std::unique_ptr<IDesktopFrontend>()>;
    static void SetDesktopFactory(DesktopFactory factory);

    // The scene the runner starts when the content has one of this name.
    static constexpr const char* BootScene = "Init";

private:
    int PrintRecord();
    int RunGame();
    void SetUpLog();

    RunnerOptions _options;
    std::ostream& _out;
    std::ostream& _err;
};

} // namespace fp
