// A batch save is one commit: whatever moment a kill strikes, the next start reads one whole save.
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/RecordStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The records of one save. The kill test writes them in a single batch and then requires all six
// to carry the same number.
const char* const kKeys[] = {"Player", "World", "Inventory", "Settings", "Tasks", "Time"};

// Names that a finished or undone commit must not leave behind: staged or set-aside files and the
// commit marker.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.ends_with(".tmp") || n.ends_with(".commit")) names.push_back(n);
    }
    return names;
}

// Each round forks a writer that commits batch after batch, kills it after a random delay, and
// reopens the folder as the next start would. The folder is kept between rounds, so a round begins
// with whatever the last one left.
TEST(BatchCommit, AKillAtAnyMomentLeavesOneWholeSave) {
    test::TempFolder folder("fp-batch-kill");
    const fs::path records = folder.Path() / "records";
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delay(0, 40000); // microseconds: before, during and between commits
    int sawEarlier = 0, sawNewer = 0;
    // Same value as a missing record gives below, so a first round killed before its first commit
    // counts as nothing new.
    int last = -1;
    for (int round = 0; round < 40; ++round) {
        // On a busy disk a first commit can take longer than the longest delay, and rounds that
        // never see one prove nothing: every other round waits for the child's first commit
        // before its delay starts.
        int committed[2];
        ASSERT_EQ(::pipe(committed), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(committed[0]);
            ::signal(SIGPIPE, SIG_IGN); // the parent may have stopped listening
            Log::SetConsole(false);
            RecordStore store(records);
            const std::string padding(3000, 'x'); // a few pages per record, so renames take a while
            // The child never leaves this loop; only SIGKILL ends it. It therefore runs no
            // destructors, and its copy of the temp folder object cannot delete the folder.
            for (int save = 1;; ++save) {
                RecordStore::Batch batch = store.BeginBatch();
                // The number is unique across rounds: save 3 of round 7 is 3007. A record left
                // over from an earlier round cannot pass for one of this round.
                for (const char* key : kKeys) batch.Save(key, json{{"save", save * 1000 + round}, {"pad", padding}});
                batch.Commit();
                if (save == 1) {
                    // One byte, sent once, tells the parent that the first commit has returned.
                    const char done = 1;
                    (void)!::write(committed[1], &done, 1);
                    ::close(committed[1]);
                }
            }
        }
        ::close(committed[1]);
        // The parent has closed its own write end above, so if the child dies early this read
        // returns 0 and the assertion fails instead of waiting forever.
        if (round % 2 == 1) {
            char done = 0;
            ASSERT_EQ(::read(committed[0], &done, 1), 1) << "round " << round << ": the writer never committed";
        }
        ::close(committed[0]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure the writer is gone before a new store opens the same
        // folder.
        int status = 0;
        ::waitpid(child, &status, 0);

        LogCapture log;
        RecordStore store(records);
        std::optional<int> save;
        for (const char* key : kKeys) {
            const auto value = store.PeekJson(key);
            // A missing record reads as -1. Six times -1 is a valid result too: the kill came
            // before anything was committed.
            const int got = value ? value->value("save", -1) : -1;
            // The first key sets the number that the other five must match.
            if (!save) save = got;
            EXPECT_EQ(got, *save) << "round " << round << ": record " << key << " is from another save";
        }
        EXPECT_TRUE(Leftovers(records).empty()) << "round " << round << ": " << Leftovers(records).front();
        (*save == last ? sawEarlier : sawNewer) += 1;
        last = *save;
    }
    // If no round had brought in a new save, the agreement checked above would say nothing about
    // commits.
    EXPECT_GT(sawNewer, 0);
}

// Builds an interrupted commit by hand and opens it twice with the same marker: once with each
// file it needs, which must finish save 2, and once without World's staged file, which must return
// to save 1.
TEST(BatchCommit, AnInterruptedCommitMissingAFileIsUndone) {
    test::TempFolder folder("fp-batch-undo");
    RecordStore store(folder.Path());
    {
        RecordStore::Batch batch = store.BeginBatch();
        ASSERT_TRUE(batch.Save("Player", json{{"save", 1}}));
        ASSERT_TRUE(batch.Save("World", json{{"save", 1}}));
        ASSERT_TRUE(batch.Commit());
    }
    // What a kill between the two renames of save 2 leaves: Player already new, World's staged
    // file still waiting, Player's old file kept for undoing, and the marker.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder.Path() / name, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Both are {"save":2}, 10 bytes long, so both marker lines start with 10 and carry the same
    // hash.
    const std::string newPlayer = json{{"save", 2}}.dump(), newWorld = json{{"save", 2}}.dump();
    // 64-bit FNV-1a: xor the byte, then multiply, printed as 16 hex digits with leading zeros.
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
    const auto fnv = [](std::string_view b) {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
        return fmt::format("{:016x}", h);
    };
    fs::rename(folder.Path() / "Player", folder.Path() / "Player.1-1.tmp");
    write("Player", newPlayer);
    write("World.1-2.tmp", newWorld);
    // After the heading comes one tab-separated line per record: size, hash, staged name, final
    // name, and the name of the old file kept for undoing. Player.1-0.tmp is not on disk because
    // it has already become Player; World's last field is empty because no old file of it was set
    // aside.
    const std::string marker = "frostpath batch 1\n" + std::to_string(newPlayer.size()) + "\t" + fnv(newPlayer) +
                               "\tPlayer.1-0.tmp\tPlayer\tPlayer.1-1.tmp\n" + std::to_string(newWorld.size()) + "\t" +
                               fnv(newWorld) + "\tWorld.1-2.tmp\tWorld\t\n";

    write("batch.commit", marker);
    { // everything there: completed
        RecordStore again(folder.Path());
        EXPECT_EQ(again.PeekJson("Player")->at("save"), 2);
        EXPECT_EQ(again.PeekJson("World")->at("save"), 2);
    }
    EXPECT_TRUE(Leftovers(folder.Path()).empty());

    // World's staged file lost (a disk tool, a bad block): Player goes back to save 1 with World.
    write("Player.1-1.tmp", json{{"save", 1}}.dump());
    // {"save":1} is also 10 bytes long, so only the hash shows that this is not the World the
    // marker promises.
    write("World", json{{"save", 1}}.dump());
    write("batch.commit", marker);
    LogCapture log;
    RecordStore again(folder.Path());
    EXPECT_EQ(again.PeekJson("Player")->at("save"), 1);
    EXPECT_EQ(again.PeekJson("World")->at("save"), 1);
    EXPECT_TRUE(log.Contains("was undone", LogLevel::Warning));
    EXPECT_TRUE(Leftovers(folder.Path()).empty());
}

TEST(BatchCommit, StartUpClearsTemporariesOfDeadWritersOnly) {
    test::TempFolder folder("fp-batch-stale");
    // A child that exits at once and is waited for supplies the process id of a writer that no
    // longer runs.
    const pid_t gone = ::fork();
    // _exit skips the exit handlers and buffered output inherited from the test process.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Temporaries carry their writer's process id. The test's own id stands for a writer still
    // running.
    const std::string dead = fmt::format("Player.{}-3.tmp", gone), alive = fmt::format("Player.{}-4.tmp", ::getpid());
    for (const std::string& name : {dead, alive, std::string("notes.tmp")}) std::ofstream(folder.Path() / name) << "x";
    RecordStore store(folder.Path());
    EXPECT_FALSE(fs::exists(folder.Path() / dead));
    EXPECT_TRUE(fs::exists(folder.Path() / alive)); // a running writer's
    EXPECT_TRUE(fs::exists(folder.Path() / "notes.tmp")); // not one of ours
}

TEST(BatchCommit, ARefusedFirstRecordIsNamed) {
    test::TempFolder folder("fp-batch-refused");
    const fs::path notAFolder = folder.Path() / "records";
    std::ofstream(notAFolder) << "a file";
    RecordStore store(notAFolder);
    LogCapture log;
    RecordStore::Batch batch = store.BeginBatch();
    EXPECT_FALSE(batch.Save("Player", json{{"hp", 1}}));
    EXPECT_FALSE(batch.Commit());
    EXPECT_TRUE(log.Contains("record 'Player' could not be prepared", LogLevel::Error));
    // Save and Commit both return false, but the batch counts as one failed save.
    EXPECT_EQ(store.Saves().failed, 1);
}

TEST(LogFile, ALinkOrSomethingNotAFileIsRefused) {
    test::TempFolder folder("fp-log-link");
    const fs::path target = folder.Path() / "victim.txt", link = folder.Path() / "frostpath.log";
    std::ofstream(target) << "keep\n";
    fs::create_symlink(target, link);
    EXPECT_FALSE(Log::SetFile(link));
    // Had the link been opened in spite of the refusal, this line would end up in victim.txt and
    // the comparison below would show it.
    Log::Error("must not reach the link's target");
    EXPECT_FALSE(Log::SetFile(folder.Path())); // a folder
    Log::SetFile({});
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep\n");

    const fs::path plain = folder.Path() / "plain.log";
    ASSERT_TRUE(Log::SetFile(plain));
    Log::Error("a line");
    // An empty path takes the log off the file before it is read back.
    Log::SetFile({});
    std::ifstream written(plain);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(written), {}).find("[error] a line"), std::string::npos);
}

} // namespace
} // namespace fp
