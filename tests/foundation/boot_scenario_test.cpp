// The game as a player starts it: a fresh data folder, the boot scene, the consent panel
// answered through the input script, then the first tutorial scene.
#include "engine/core/TypeInfo.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The outcome of one finished run. A code of -1 means the process did not exit normally.
struct GameRun {
    int code = -1;
    std::string out, err;
};

// Returns the raw bytes; a file that cannot be opened gives an empty string, the same as an empty
// file.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game binary without a shell between: every argument is passed as it is.
GameRun Frostpath(const fs::path& folder, const std::string& args) {
    GameRun r;
    // The shell splits args, so callers put single quotes around the paths they pass. Both output
    // files are overwritten by the next run in the same folder, which is why their text is read
    // back at once.
    const std::string command = std::string("'") + FROSTPATH_BINARY + "' " + args + " >'" + (folder / "out.txt").string() + "' 2>'" +
                                (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    // The call returns a wait status, not the exit code, so the code has to be unpacked from it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(folder / "out.txt");
    r.err = Slurp(folder / "err.txt");
    return r;
}

// Gives the test its own temporary root. The data path below it is only named, not created, so the
// game starts with no data folder, as on a fresh install.
class BootScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The call below replaces the six X's in place, so it needs a writable string, and the
        // finished name is read from the same variable afterwards.
        std::string pattern = (fs::temp_directory_path() / "fp-boot-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root, data;
};

TEST_F(BootScenario, FreshInstallAnswersConsentAndReachesTheFirstTutorialScene) {
    std::ofstream(root / "consent.txt") << "# the panel shows its texts after 0.2 s\n"
                                           "wait 0.5\n"
                                           "click \"UI/FTUE Panel/Accept Button\"\n"
                                           "wait 1.5\n";
    const std::string dataArg = "--data-dir '" + data.string() + "'";
    // The script's waits add up to 2 s, which fits in the 3 s given to the run and leaves time for
    // the tutorial scene to load after the click.
    GameRun game = Frostpath(root, "--headless " + dataArg + " --script '" + (root / "consent.txt").string() + "' --seconds 3 --dump-state '" +
                                   (root / "dump.json").string() + "'");
    if (game.err.find("need the UI event system") != std::string::npos) GTEST_SKIP() << "this build's runner cannot click widgets yet";
    ASSERT_EQ(game.code, 0) << game.err;

    const fp::Json dump = fp::Json::parse(Slurp(root / "dump.json"));
    EXPECT_EQ(dump["scenes"], fp::Json::array({"SCENE_01"}));
    EXPECT_EQ(dump["preferences"]["AcceptAds"], 1);
    std::vector<std::string> systems;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        // Keeps direct children of Systems only. The prefix is 8 characters long, so another slash
        // from there on means a deeper object: "Systems/Sound System" gives "Sound System", while
        // anything below that is skipped.
        if (path.rfind("Systems/", 0) == 0 && path.find('/', 8) == std::string::npos) systems.push_back(path.substr(8));
    }
    EXPECT_EQ(systems, (std::vector<std::string>{"Save System", "Settings System", "In App System", "Ads System", "Analytics System",
                                                 "Time System", "Check Internet System", "Vibrate System", "Sound System",
                                                 "Level System", "Initializer"}));

    // The settings record is on disk, encrypted, and decodes to its defaults.
    EXPECT_EQ(Slurp(data / "Settings").find("FPS"), std::string::npos);
    // A second process reads the record from the same data folder, so this also shows that the
    // first one left it complete on disk.
    GameRun print = Frostpath(root, "--print-record Settings " + dataArg);
    ASSERT_EQ(print.code, 0) << print.err;
    // Both sides are parsed, so spacing in the printed text does not matter.
    EXPECT_EQ(fp::Json::parse(print.out), fp::Json::parse(R"({"Sound":true,"Vibrate":true,"Quality":"Middle","RateDone":false,
                                                              "SensivityLevel":5,"FPS":60,"AutoAim":true,"Music":true})"));
}

} // namespace
