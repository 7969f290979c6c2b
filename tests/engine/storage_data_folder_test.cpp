/*
 * Checks where saves and logs go: an explicit override first, then an absolute XDG variable, then
 * the default below HOME. The resolvers read the process environment, so the fixture's SetEnv
 * notes what it changes and TearDown restores it; tests must change variables only through SetEnv.
 * Resolving only computes a path, and EnsureFolder is the step that creates it.
 */
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fp {
namespace {

namespace fs = std::filesystem;

// Sets variables for one test and puts the real environment back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    // GoogleTest calls this even after a failed ASSERT, so a broken test does not pass its
    // environment on to the next.
    void TearDown() override {
        for (const auto& [name, value] : _saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void SetEnv(const std::string& name, const char* value) {
        // Only the first change of a name records the old value. The table test sets the same
        // names again and again, and a later record would save "/decoy" as the real one.
        if (!_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string, since the pointer from getenv may not survive the setenv
            // below.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }

    // An empty optional means the variable was not set, so it is removed again rather than set to
    // "".
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST_F(DataFolderTest, XdgFolderOnlyWhenAbsoluteElseUnderHome) {
    struct Case {
        const char* variable;
        const char* value; // nullptr: unset
        fs::path (*resolve)(const std::optional<fs::path>&);
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", "/xdg/data", ResolveDataFolder, "/xdg/data/frostpath"},
        {"XDG_DATA_HOME", nullptr, ResolveDataFolder, "/home/tester/.local/share/frostpath"},
        {"XDG_DATA_HOME", "", ResolveDataFolder, "/home/tester/.local/share/frostpath"},
        {"XDG_DATA_HOME", "relative/data", ResolveDataFolder, "/home/tester/.local/share/frostpath"},
        {"XDG_STATE_HOME", "/xdg/state", ResolveLogFolder, "/xdg/state/frostpath"},
        {"XDG_STATE_HOME", nullptr, ResolveLogFolder, "/home/tester/.local/state/frostpath"},
        {"XDG_STATE_HOME", "", ResolveLogFolder, "/home/tester/.local/state/frostpath"},
        {"XDG_STATE_HOME", "relative/state", ResolveLogFolder, "/home/tester/.local/state/frostpath"},
    };
    SetEnv("HOME", "/home/tester");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        // The other variable is set to a decoy so a mix-up between data and logs shows.
        SetEnv("XDG_DATA_HOME", "/decoy");
        SetEnv("XDG_STATE_HOME", "/decoy");
        // Must come after the decoys, as it replaces one of them. In the row with XDG_DATA_HOME
        // unset, a resolver reading the state variable by mistake would return a path under
        // /decoy.
        SetEnv(c.variable, c.value);
        EXPECT_EQ(c.resolve(std::nullopt), c.expected);
    }
}

TEST_F(DataFolderTest, OverrideWinsOverEnvironment) {
    SetEnv("XDG_DATA_HOME", "/xdg/data");
    SetEnv("XDG_STATE_HOME", "/xdg/state");
    // The override is used as given, without "frostpath" added.
    EXPECT_EQ(ResolveDataFolder(fs::path("/tmp/my-saves")), fs::path("/tmp/my-saves"));
    EXPECT_EQ(ResolveLogFolder(fs::path("/tmp/my-logs")), fs::path("/tmp/my-logs"));
}

TEST_F(DataFolderTest, ResolvingCreatesNothingEnsureFolderDoes) {
    const test::TempFolder folder{"fp-folder"};
    const fs::path& root = folder.Path();
    // Points the defaults into the temp folder, so that EnsureFolder does not touch the real home.
    SetEnv("HOME", root.c_str());
    SetEnv("XDG_DATA_HOME", nullptr);
    SetEnv("XDG_STATE_HOME", nullptr);

    const fs::path data = ResolveDataFolder(std::nullopt);
    const fs::path logs = ResolveLogFolder(std::nullopt);
    EXPECT_TRUE(fs::is_empty(root));

    EXPECT_TRUE(EnsureFolder(data));
    EXPECT_TRUE(EnsureFolder(data)); // already there is fine
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_FALSE(fs::exists(logs));

    std::ofstream(root / "a-file") << "x";
    LogCapture log;
    // A folder cannot be made below a plain file, which gives a failure that does not depend on
    // permissions.
    EXPECT_FALSE(EnsureFolder(root / "a-file" / "sub"));
    EXPECT_TRUE(log.Contains((root / "a-file" / "sub").string(), LogLevel::Error));
}

} // namespace
} // namespace fp
