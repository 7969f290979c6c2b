// Runs the built frostpath binary as a player or a CI job would.
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run left behind; code stays -1 until Run fills it in.
struct Result {
    int code = -1;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// search in the test.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// GoogleTest builds a new fixture for each test, so tests share no folder; runs within one test do
// share it.
struct CliFixture : ::testing::Test {
    fp::test::TempFolder folder{"fp-cli"};
    fs::path dir = folder.Path();

    // No shell: the arguments reach the game as they are. XDG folders point into the test's
    // folder so a run never writes to the real home.
    Result Run(std::vector<std::string> args) {
        // Both files are truncated by the next Run, which is why their text is copied into the
        // Result before returning.
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const pid_t pid = ::fork();
        // The environment changes happen in the child only, so the test program keeps its own
        // display and folders.
        if (pid == 0) {
            ::setenv("XDG_DATA_HOME", (dir / "xdg-data").c_str(), 1);
            ::setenv("XDG_STATE_HOME", (dir / "xdg-state").c_str(), 1);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            // Plain files take any amount of output, whereas a full pipe would block the child
            // while the parent sits in waitpid.
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            // These pointers refer to the storage of bin and args, which must stay alive and
            // unmoved until execv; the list has to end in a null pointer.
            std::vector<char*> argv;
            std::string bin = FROSTPATH_BINARY;
            argv.push_back(bin.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(bin.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        Result r;
        // A run killed by a signal gives 128 plus its number, as shells do: SIGSEGV, 11, becomes
        // 139. A binary that could not be started gives 127 from the _exit above.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }
};

TEST_F(CliFixture, HelpListsTheOptions) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--headless", "--frames", "--seconds", "--dt", "--seed", "--data-dir", "--content", "--script",
                               "--dump-state", "--print-record", "--scene", "--screenshot"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // A bad command line exits with 2, both for an unknown option and for a value that does not
    // parse.
    Result bad = Run({"--frobnicate"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("unknown option '--frobnicate'"), std::string::npos);
    Result badSeed = Run({"--headless", "--frames", "1", "--seed", "soon"});
    EXPECT_EQ(badSeed.code, 2);
    EXPECT_NE(badSeed.err.find("--seed needs a whole number"), std::string::npos) << badSeed.err;
}

TEST_F(CliFixture, HeadlessRunWritesAValidDumpAndALog) {
    const fs::path dump = dir / "out.json";
    // Asking for a screenshot without a window is only reported: the run still exits with 0 and
    // writes no picture.
    Result r = Run({"--headless", "--frames", "10", "--dump-state", dump.string(), "--screenshot", (dir / "shot.png").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("--screenshot needs a window"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
    const nlohmann::json j = nlohmann::json::parse(Slurp(dump));
    EXPECT_EQ(j["frame"], 10);
    // Without --dt a frame lasts a sixtieth of a second, so ten frames come to about 0.1667.
    EXPECT_NEAR(j["time"].get<double>(), 10.0 / 60, 1e-4);
    for (const char* key : {"scenes", "objects", "assets"}) EXPECT_TRUE(j[key].is_array()) << key;
    EXPECT_TRUE(j["preferences"].is_object());
    EXPECT_TRUE(j.contains("language"));
    for (const auto& o : j["objects"])
        for (const char* key : {"path", "active", "layer", "position", "components"}) EXPECT_TRUE(o.contains(key)) << key;
    // Without --data-dir the log goes to the state folder; it names the run's seed even where
    // Release builds keep the terminal quiet.
    const fs::path log = dir / "xdg-state/frostpath/frostpath.log";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_NE(Slurp(log).find("replay this run with --seed "), std::string::npos);
}

TEST_F(CliFixture, ScriptErrorsExitNonZeroNamingTheLine) {
    const fs::path content = fs::path(FROSTPATH_TEST_DATA) / "runner/content";
    const fs::path data = dir / "data";
    std::ofstream(dir / "typo.txt") << "# a typo on line 3\nwait 0.1\njump 2\n";
    Result typo = Run({"--headless", "--content", content.string(), "--data-dir", data.string(), "--script", (dir / "typo.txt").string()});
    EXPECT_EQ(typo.code, 2);
    EXPECT_NE(typo.err.find("typo.txt:3: unknown command 'jump'"), std::string::npos) << typo.err;

    std::ofstream(dir / "ghost.txt") << "wait 0.1\n\nclick \"UI/Ghost Button\"\n";
    Result ghost = Run({"--headless", "--seed", "1", "--content", content.string(), "--scene", "InputProbe", "--data-dir", data.string(),
                        "--script", (dir / "ghost.txt").string()});
    EXPECT_EQ(ghost.code, 1);
    EXPECT_NE(ghost.err.find("ghost.txt:3: no object at path 'UI/Ghost Button'"), std::string::npos) << ghost.err;
    EXPECT_TRUE(fs::exists(data / "frostpath.log")); // with --data-dir the log goes there
}

// A scene that is not there is said once; a Release run's log file keeps only the errors and
// the run's seed.
TEST_F(CliFixture, AMissingSceneIsSaidOnceAndTheReleaseLogKeepsOnlyErrors) {
    const fs::path data = dir / "data";
    Result missing = Run({"--headless", "--frames", "10", "--data-dir", data.string(), "--scene", "Nowhere"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("there is no scene 'Nowhere'"), std::string::npos) << missing.err;
    // The option's name must not appear in the output, which would mean a second message about the
    // same scene.
    EXPECT_EQ(missing.err.find("--scene"), std::string::npos) << missing.err;

    // No scene is named here, so the run must succeed; 120 frames are two seconds of game time.
    Result played = Run({"--headless", "--frames", "120", "--data-dir", data.string()});
    ASSERT_EQ(played.code, 0) << played.err;
    std::istringstream log(Slurp(data / "frostpath.log"));
#if !defined(FROSTPATH_BUILD_TYPE_Test)
    // Each line must be either the seed line or an error, so a single info or warning line fails
    // the test.
    for (std::string line; std::getline(log, line);) {
        if (line.find("random seed") == std::string::npos) {
            EXPECT_NE(line.find("[error]"), std::string::npos) << line;
        }
    }
#endif
}

} // namespace
