/*
 * Checks that files are replaced whole or not at all: WriteFileAtomic for one file, AtomicBatch
 * for several, with ReadFile to look at the result. A batch takes Stage calls first and then
 * Commit; until that succeeds the targets must keep their old content. Folder listings are
 * compared as well as contents, since a forgotten temporary shows up only there.
 */
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fp {
namespace {

namespace fs = std::filesystem;

class StorageAtomicFileTest : public ::testing::Test {
protected:
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // fixed list.
    static std::vector<std::string> NamesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Bypasses the code under test to set up a scene. It creates no folders and reports no
    // failure, so the parent must exist.
    static void WritePlain(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    test::TempFolder _folder{"fp-atomic"};
    // Initialised from _folder, so it has to stay declared after it.
    fs::path _root = _folder.Path();
};

TEST_F(StorageAtomicFileTest, WriteCreatesFoldersReplacesContentAndLeavesOnlyTheTarget) {
    const fs::path target = _root / "saves" / "slot1" / "world";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    // Larger than one read chunk, with NUL bytes, so neither side may stop early.
    std::string big(300 * 1024, 'x');
    // Anything that treats the content as a C string would stop here, after 1000 bytes.
    big[1000] = '\0';
    ASSERT_TRUE(WriteFileAtomic(target, big));

    EXPECT_EQ(ReadFile(target), big);
    EXPECT_EQ(NamesIn(target.parent_path()), std::vector<std::string>{"world"});
}

TEST_F(StorageAtomicFileTest, ReadingAMissingFileIsQuiet) {
    LogCapture log;
    EXPECT_EQ(ReadFile(_root / "never-written"), std::nullopt);
    EXPECT_EQ(ReadFile(_root / "no-folder" / "never-written"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StorageAtomicFileTest, FailedWriteRemovesItsTempAndLogsTheNameNotTheBytes) {
    struct Case {
        const char* what;
        fs::path target;
    };
    // The inner folder shows that a refused write leaves the contents of "taken" alone.
    fs::create_directories(_root / "taken" / "inside");
    WritePlain(_root / "plain-file", "keep");
    const Case cases[] = {
        {"target is a folder", _root / "taken"},             // fails at the rename, after the temp exists
        {"parent is a file", _root / "plain-file" / "save"}, // fails before any temp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(WriteFileAtomic(c.target, "SECRET-SAVE-BYTES"));
        EXPECT_TRUE(log.Contains(c.target.string(), LogLevel::Error));
        EXPECT_FALSE(log.Contains("SECRET-SAVE-BYTES"));
        EXPECT_EQ(NamesIn(_root), (std::vector<std::string>{"plain-file", "taken"}));
        EXPECT_EQ(NamesIn(_root / "taken"), std::vector<std::string>{"inside"});
    }
    EXPECT_EQ(ReadFile(_root / "plain-file"), "keep");
}

TEST_F(StorageAtomicFileTest, BatchChangesNothingUntilCommitThenEverything) {
    const fs::path a = _root / "a" / "player";
    const fs::path b = _root / "b" / "world";
    ASSERT_TRUE(WriteFileAtomic(a, "player v1"));
    ASSERT_TRUE(WriteFileAtomic(b, "world v1"));

    AtomicBatch batch;
    ASSERT_TRUE(batch.Stage(a, "player v2 (dropped)"));
    ASSERT_TRUE(batch.Stage(b, "world v2"));
    ASSERT_TRUE(batch.Stage(a, "player v2")); // staging again replaces, last one wins
    // Two targets, not three stages: the second version of a took the place of the first.
    EXPECT_EQ(batch.StagedCount(), 2u);
    EXPECT_EQ(ReadFile(a), "player v1");
    EXPECT_EQ(ReadFile(b), "world v1");

    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(ReadFile(a), "player v2");
    EXPECT_EQ(ReadFile(b), "world v2");
    EXPECT_EQ(NamesIn(a.parent_path()), std::vector<std::string>{"player"});
    EXPECT_EQ(NamesIn(b.parent_path()), std::vector<std::string>{"world"});
}

TEST_F(StorageAtomicFileTest, UncommittedBatchLeavesOldContentAndNoTemps) {
    const fs::path a = _root / "player";
    ASSERT_TRUE(WriteFileAtomic(a, "player v1"));
    {
        // The inner scope ends the batch without a Commit, and its destructor has to remove the
        // temporaries before the checks below.
        AtomicBatch batch;
        ASSERT_TRUE(batch.Stage(a, "player v2"));
        ASSERT_TRUE(batch.Stage(_root / "world", "world v1"));
        EXPECT_EQ(NamesIn(_root).size(), 3u); // the target and two temps
    }
    EXPECT_EQ(ReadFile(a), "player v1");
    EXPECT_EQ(NamesIn(_root), std::vector<std::string>{"player"});
}

TEST_F(StorageAtomicFileTest, OneFailedStageSpoilsTheWholeBatch) {
    const fs::path a = _root / "player";
    ASSERT_TRUE(WriteFileAtomic(a, "player v1"));
    WritePlain(_root / "blocker", "");

    LogCapture log;
    AtomicBatch batch;
    ASSERT_TRUE(batch.Stage(a, "player v2"));
    // "blocker" is a plain file, so no folder of that name can be made to hold the staged file.
    EXPECT_FALSE(batch.Stage(_root / "blocker" / "world", "world v2"));
    // The stage of a succeeded, yet it must not be committed alone: the player would then be newer
    // than the world.
    EXPECT_FALSE(batch.Commit());
    EXPECT_EQ(ReadFile(a), "player v1");
    EXPECT_EQ(NamesIn(_root), (std::vector<std::string>{"blocker", "player"}));
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

} // namespace
} // namespace fp
