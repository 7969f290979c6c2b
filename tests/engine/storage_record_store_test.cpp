#include "engine/core/Log.h"
#include "engine/storage/RecordStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Stands in for the game's real encoder: stored bytes differ from the JSON, and bytes it did
// not write itself fail to decode.
// Another tag stands for another record password.
class ReversingEncoder final : public IRecordEncoder {
public:
    explicit ReversingEncoder(std::string tag = "REV1") : _tag(std::move(tag)) {}
    std::string Encode(std::string_view text) override { return _tag + std::string(text.rbegin(), text.rend()); }
    std::optional<std::string> Decode(std::string_view stored) override {
        if (!stored.starts_with(_tag)) return std::nullopt;
        stored.remove_prefix(_tag.size());
        return std::string(stored.rbegin(), stored.rend());
    }

private:
    std::string _tag;
};

// The reversing encoder, counting its decodes, optionally encoding on worker threads, and
// refusing to encode any text that holds "refuse".
class CountingEncoder final : public IRecordEncoder {
public:
    explicit CountingEncoder(bool concurrent) : _concurrent(concurrent) {}
    std::string Encode(std::string_view text) override {
        if (text.find("refuse") != std::string_view::npos) throw std::runtime_error("cannot encode");
        return _inner.Encode(text);
    }
    std::optional<std::string> Decode(std::string_view stored) override {
        ++decodes;
        return _inner.Decode(stored);
    }
    bool ConcurrentEncode() const override { return _concurrent; }
    std::atomic<int> decodes{0};

private:
    ReversingEncoder _inner;
    bool _concurrent;
};

// The reversing encoder that holds every encode until the test opens the gate, so a save that
// runs on the caller's thread shows itself (the gate opens late) instead of hanging the test.
class GatedEncoder final : public IRecordEncoder {
public:
    std::string Encode(std::string_view text) override {
        if (gate.wait_for(std::chrono::seconds(5)) != std::future_status::ready) encodedBeforeOpening = true;
        return _inner.Encode(text);
    }
    std::optional<std::string> Decode(std::string_view stored) override { return _inner.Decode(stored); }
    void Open() { _opener.set_value(); }
    std::atomic<bool> encodedBeforeOpening{false};

private:
    ReversingEncoder _inner;
    std::promise<void> _opener;

public:
    std::shared_future<void> gate = _opener.get_future().share();
};

class RecordStoreTest : public ::testing::Test {
protected:
    void WriteRaw(const std::string& name, const std::string& bytes) {
        fs::create_directories(_folder);
        std::ofstream(_folder / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadRaw(const std::string& name) {
        std::ifstream in(_folder / name, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool Has(const std::string& name) { return fs::exists(_folder / name); }
    std::vector<std::string> NamesInFolder() {
        std::vector<std::string> names;
        if (!fs::exists(_folder)) return names;
        for (const auto& entry : fs::directory_iterator(_folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder _temp{"fp-records"};
    fs::path _root = _temp.Path();
    fs::path _folder = _root / "records";
    const json _v1 = {{"hp", 100}, {"name", "Ana"}, {"pos", {1.5, 2, -3}}};
    const json _v2 = {{"hp", 87}, {"name", "Ana"}, {"inventory", {{"wood", 4}, {"flint", 1}}}};
    const json _v3 = {{"hp", 12}};
    const std::string _garbage = std::string("{\"hp\": 9\0SECRET-PAYLOAD", 23);
};

TEST_F(RecordStoreTest, SaveThenLoadGivesTheSameDocument) {
    RecordStore store(_folder);
    EXPECT_FALSE(store.Exists("player"));
    EXPECT_EQ(store.LoadJson("player"), std::nullopt);

    ASSERT_TRUE(store.SaveJson("player", _v1));
    EXPECT_TRUE(store.Exists("player"));
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_EQ(ReadRaw("player"), _v1.dump()); // the file is named by the key and holds compact JSON
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"player"});
}

TEST_F(RecordStoreTest, EachSaveKeepsThePreviousFileAsBackup) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    EXPECT_FALSE(Has("player.bak"));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    EXPECT_EQ(ReadRaw("player.bak"), _v1.dump());
    ASSERT_TRUE(store.SaveJson("player", _v3));
    EXPECT_EQ(ReadRaw("player.bak"), _v2.dump());
    EXPECT_EQ(ReadRaw("player"), _v3.dump());
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"player"});
}

TEST_F(RecordStoreTest, DamagedRecordLoadsFromBackupAndIsKeptAside) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    WriteRaw("player", _garbage);

    LogCapture log;
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_TRUE(log.Contains("player", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("SECRET-PAYLOAD"));
    EXPECT_EQ(ReadRaw("player.bad"), _garbage);
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"player"});

    // The good copy is back in place: the next load is clean.
    log.Clear();
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // A second damage takes the bad copy's name without touching the backup (the first damage
    // moves up a number, see below).
    WriteRaw("player", "second damage");
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_EQ(ReadRaw("player.bad"), "second damage");
    EXPECT_EQ(ReadRaw("player.bak"), _v1.dump());
}

// Every damage is kept for support to look at, newest first, but never more than eight copies.
TEST_F(RecordStoreTest, EachDamagedCopyIsKeptNumberedUpToEight) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    for (int i = 1; i <= 10; ++i) {
        WriteRaw("player", "damage " + std::to_string(i));
        EXPECT_EQ(store.LoadJson("player"), _v1);
    }
    WriteRaw("player.bak", "backup damage");
    EXPECT_EQ(store.LoadJson("player"), _v1); // the good copy restored above
    WriteRaw("player", "damage 11");
    EXPECT_EQ(store.LoadJson("player"), std::nullopt);

    EXPECT_EQ(ReadRaw("player.bad"), "damage 11");
    for (int n = 2; n <= 8; ++n) EXPECT_EQ(ReadRaw("player." + std::to_string(n) + ".bad"), "damage " + std::to_string(12 - n)) << n;
    EXPECT_EQ(NamesInFolder(), (std::vector<std::string>{"player.2.bad", "player.3.bad", "player.4.bad", "player.5.bad", "player.6.bad",
                                                         "player.7.bad", "player.8.bad", "player.bad", "player.bak.bad"}));
    EXPECT_EQ(ReadRaw("player.bak.bad"), "backup damage");
    EXPECT_TRUE(store.Keys().empty());
}

// A wrong record password makes every record look damaged; none may be moved or written over.
TEST_F(RecordStoreTest, AFolderWhereNoRecordDecodesIsLeftAsItIs) {
    {
        RecordStore store(_folder);
        store.SetEncoder(std::make_shared<ReversingEncoder>());
        for (const char* key : {"player", "world", "Settings"}) ASSERT_TRUE(store.SaveJson(key, _v1));
        ASSERT_TRUE(store.SaveJson("player", _v2));
    }
    const std::vector<std::string> before = NamesInFolder();
    const std::string player = ReadRaw("player");

    RecordStore store(_folder);
    store.SetEncoder(std::make_shared<ReversingEncoder>("REV2"));
    LogCapture log;
    EXPECT_TRUE(store.Unreadable());
    EXPECT_FALSE(store.Exists("player"));
    EXPECT_EQ(store.LoadJson("player"), std::nullopt);
    EXPECT_EQ(store.LoadJson("Settings"), std::nullopt);
    EXPECT_FALSE(store.SaveJson("Settings", _v3));
    RecordStore::Batch batch = store.BeginBatch();
    EXPECT_FALSE(batch.Save("world", _v3));
    EXPECT_FALSE(batch.Commit());
    EXPECT_FALSE(store.Delete("world"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the wrong password once, the refused batch once";
    EXPECT_TRUE(log.Contains("password or the data folder is wrong", LogLevel::Error));
    EXPECT_EQ(store.Saves().failed, 2);
    EXPECT_EQ(NamesInFolder(), before);
    EXPECT_EQ(ReadRaw("player"), player);

    // The right password reads everything again.
    store.SetEncoder(std::make_shared<ReversingEncoder>());
    EXPECT_FALSE(store.Unreadable());
    EXPECT_EQ(store.LoadJson("player"), _v2);

    // One record that does not decode is plain damage, and one that decodes among damaged ones
    // shows the password is right: both are set aside as before.
    for (const char* key : {"world", "world.bak"}) WriteRaw(key, "damaged");
    RecordStore again(_folder);
    again.SetEncoder(std::make_shared<ReversingEncoder>());
    EXPECT_EQ(again.LoadJson("world"), std::nullopt);
    EXPECT_TRUE(Has("world.bad"));
    // The preferences and the log share the game's data folder; they are not records.
    fs::remove_all(_folder);
    WriteRaw("lonely", "damaged");
    WriteRaw("preferences.json", "{}");
    WriteRaw("frostpath.log", "[error] a line");
    RecordStore single(_folder);
    single.SetEncoder(std::make_shared<ReversingEncoder>());
    EXPECT_FALSE(single.Unreadable());
    EXPECT_EQ(single.LoadJson("lonely"), std::nullopt);
    EXPECT_TRUE(Has("lonely.bad"));
    EXPECT_TRUE(single.Keys().empty());
}

TEST_F(RecordStoreTest, BothCopiesDamagedGivesNothingAndKeepsBothAside) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    WriteRaw("player", _garbage);
    WriteRaw("player.bak", "not json either SECRET-BACKUP");

    LogCapture log;
    EXPECT_EQ(store.LoadJson("player"), std::nullopt);
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("player", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("SECRET-PAYLOAD"));
    EXPECT_FALSE(log.Contains("SECRET-BACKUP"));
    EXPECT_EQ(ReadRaw("player.bad"), _garbage);
    EXPECT_EQ(ReadRaw("player.bak.bad"), "not json either SECRET-BACKUP");

    // Now the record is simply absent: the game starts fresh without a warning every load.
    log.Clear();
    EXPECT_FALSE(store.Exists("player"));
    EXPECT_EQ(store.LoadJson("player"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(RecordStoreTest, SavingOverADamagedRecordNeverMakesItTheBackup) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    WriteRaw("player", _garbage);

    ASSERT_TRUE(store.SaveJson("player", _v3));
    EXPECT_EQ(ReadRaw("player"), _v3.dump());
    EXPECT_EQ(ReadRaw("player.bak"), _v1.dump());
    EXPECT_EQ(ReadRaw("player.bad"), _garbage);
}

TEST_F(RecordStoreTest, EncoderShapesTheFileAndItsDecodeFailuresCountAsDamage) {
    RecordStore store(_folder);
    store.SetEncoder(std::make_shared<ReversingEncoder>());
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    EXPECT_TRUE(ReadRaw("player").starts_with("REV1"));
    EXPECT_EQ(store.LoadJson("player"), _v2);

    // Valid JSON, but not what this encoder writes: unreadable for it.
    WriteRaw("player", _v3.dump());
    LogCapture log;
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_TRUE(log.Contains("decoded", LogLevel::Warning));
    EXPECT_EQ(ReadRaw("player.bad"), _v3.dump());

    // Decodes as bytes but is not JSON inside.
    WriteRaw("player", "REV1}}not json");
    ASSERT_TRUE(store.SaveJson("player", _v2));
    EXPECT_EQ(ReadRaw("player.bak"), ReversingEncoder().Encode(_v1.dump()));
    EXPECT_EQ(store.LoadJson("player"), _v2);
}

TEST_F(RecordStoreTest, UnsafeKeysAreRefusedAndWriteNothing) {
    const std::string keys[] = {
        // An absolute key would replace the folder when joined; this one aims inside the test's root.
        "", ".", "..", "../escape", "a/b", (_root / "absolute").string(), "a\\b", std::string("nul\0byte", 8),
        "line\nbreak", "save.bak", "save.BAD", "save.tmp", std::string(RecordStore::kMaxKeyBytes + 1, 'k'),
    };
    RecordStore store(_folder);
    for (const std::string& key : keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        LogCapture log;
        EXPECT_FALSE(store.SaveJson(key, _v1));
        EXPECT_EQ(store.LoadJson(key), std::nullopt);
        EXPECT_FALSE(store.Exists(key));
        EXPECT_FALSE(store.Delete(key));
        auto batch = store.BeginBatch();
        EXPECT_FALSE(batch.Save(key, _v1));
        EXPECT_FALSE(batch.Commit());
        EXPECT_GE(log.Count(LogLevel::Error), 5);
    }
    EXPECT_TRUE(fs::is_empty(_root)) << "something was written for a refused key";
}

TEST_F(RecordStoreTest, UnusualButSafeKeysWork) {
    RecordStore store(_folder);
    const std::string keys[] = {"slot 1", ".hidden", "save.bak2", "b\xC3\xA4r", std::string(RecordStore::kMaxKeyBytes, 'k')};
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.SaveJson(key, _v1));
        EXPECT_EQ(store.LoadJson(key), _v1);
        EXPECT_TRUE(Has(key));
    }
    EXPECT_EQ(store.Keys().size(), 5u);
}

TEST_F(RecordStoreTest, DeleteRemovesRecordAndBackup) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("player", _v2));
    ASSERT_TRUE(store.SaveJson("world", _v3));

    EXPECT_TRUE(store.Delete("player"));
    EXPECT_FALSE(store.Exists("player"));
    EXPECT_EQ(store.LoadJson("player"), std::nullopt);
    EXPECT_EQ(NamesInFolder(), std::vector<std::string>{"world"});
    EXPECT_TRUE(store.Delete("never-saved"));
}

TEST_F(RecordStoreTest, BatchCommitSavesAllRecordsWithBackups) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    ASSERT_TRUE(store.SaveJson("world", _v1));

    auto batch = store.BeginBatch();
    ASSERT_TRUE(batch.Save("player", _v2));
    ASSERT_TRUE(batch.Save("world", _v3));
    ASSERT_TRUE(batch.Save("inventory", _v3));
    // Staged files are invisible to the game and to the debug listing.
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_FALSE(store.Exists("inventory"));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"player", "world"}));

    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(store.LoadJson("player"), _v2);
    EXPECT_EQ(store.LoadJson("world"), _v3);
    EXPECT_EQ(store.LoadJson("inventory"), _v3);
    EXPECT_EQ(ReadRaw("player.bak"), _v1.dump());
    EXPECT_EQ(ReadRaw("world.bak"), _v1.dump());
    EXPECT_EQ(NamesInFolder(), (std::vector<std::string>{"inventory", "player", "player.bak", "world", "world.bak"}));
}

TEST_F(RecordStoreTest, UnfinishedOrSpoiledBatchChangesNothing) {
    RecordStore store(_folder);
    ASSERT_TRUE(store.SaveJson("player", _v1));
    {
        auto batch = store.BeginBatch();
        ASSERT_TRUE(batch.Save("player", _v2));
        ASSERT_TRUE(batch.Save("world", _v2));
    }
    {
        auto batch = store.BeginBatch();
        ASSERT_TRUE(batch.Save("player", _v3));
        EXPECT_FALSE(batch.Save("../world", _v3));
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_EQ(NamesInFolder(), std::vector<std::string>{"player"});
}

// Checking the old file before it becomes the backup costs a key derivation: it is skipped only
// for a file byte-identical to what this store last wrote or read successfully.
TEST_F(RecordStoreTest, TheOldFileIsDecodedBeforeBecomingTheBackupUnlessThisStoreLastWroteOrReadIt) {
    auto encoder = std::make_shared<CountingEncoder>(false);
    {
        RecordStore store(_folder);
        store.SetEncoder(encoder);
        ASSERT_TRUE(store.SaveJson("player", _v1));
        ASSERT_TRUE(store.SaveJson("player", _v2));
        auto batch = store.BeginBatch();
        ASSERT_TRUE(batch.Save("player", _v3));
        ASSERT_TRUE(batch.Commit());
        EXPECT_EQ(encoder->decodes, 0);
        EXPECT_EQ(ReadRaw("player.bak"), ReversingEncoder().Encode(_v2.dump()));
    }
    {
        // A later run knows nothing it did not read itself.
        RecordStore store(_folder);
        store.SetEncoder(encoder);
        encoder->decodes = 0;
        EXPECT_EQ(store.LoadJson("player"), _v3);
        ASSERT_TRUE(store.SaveJson("player", _v1));
        EXPECT_EQ(encoder->decodes, 1) << "the load decodes, the save trusts what the load read";

        // Changed on disk by anyone else: decoded again, here found good and kept as the backup.
        const std::string rewritten = ReversingEncoder().Encode(_v2.dump());
        WriteRaw("player", rewritten);
        encoder->decodes = 0;
        ASSERT_TRUE(store.SaveJson("player", _v3));
        EXPECT_EQ(encoder->decodes, 1);
        EXPECT_EQ(ReadRaw("player.bak"), rewritten);
    }
}

// Records encoded and written aside on worker threads keep the batch's promises: the order of
// saves (the last save of a key wins), backups, and all or nothing when one record fails.
TEST_F(RecordStoreTest, BatchEncodedOnWorkersKeepsOrderBackupsAndAllOrNothing) {
    RecordStore store(_folder);
    store.SetEncoder(std::make_shared<CountingEncoder>(true));
    ASSERT_TRUE(store.SaveJson("player", _v1));
    {
        auto batch = store.BeginBatch();
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(batch.Save("record" + std::to_string(i), {{"n", i}}));
        ASSERT_TRUE(batch.Save("player", _v2));
        ASSERT_TRUE(batch.Save("player", _v3));
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(store.LoadJson("player"), _v3);
    EXPECT_EQ(ReadRaw("player.bak"), ReversingEncoder().Encode(_v1.dump()));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store.LoadJson("record" + std::to_string(i)), json({{"n", i}}));
    const auto before = NamesInFolder();

    LogCapture log;
    {
        auto batch = store.BeginBatch();
        for (int i = 0; i < 8; ++i) batch.Save("record" + std::to_string(i), {{"n", i + 100}});
        batch.Save("player", {{"note", "refuse this one"}});
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_TRUE(log.Contains("'player' could not be encoded", LogLevel::Error));
    EXPECT_EQ(NamesInFolder(), before) << "no temporary left, no backup refreshed";
    EXPECT_EQ(store.LoadJson("player"), _v3);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(store.LoadJson("record" + std::to_string(i)), json({{"n", i}}));
}

// A save handed to the worker leaves the caller at once; whatever the caller does next with
// the store sees it, as if it had been saved on the spot.
TEST_F(RecordStoreTest, LaterSavesLandInOrderAndEveryCallWaitsForThem) {
    RecordStore store(_folder);
    auto encoder = std::make_shared<GatedEncoder>();
    store.SetEncoder(encoder);
    ASSERT_TRUE(store.SaveJsonLater("player", _v1));
    ASSERT_TRUE(store.SaveJsonLater("player", _v2));
    ASSERT_TRUE(store.SaveJsonLater("world", _v3));
    EXPECT_FALSE(Has("player")) << "nothing written while the encoder is held";
    encoder->Open();
    EXPECT_TRUE(store.Exists("world"));
    EXPECT_EQ(store.LoadJson("player"), _v2);
    EXPECT_EQ(ReadRaw("player"), ReversingEncoder().Encode(_v2.dump()));
    EXPECT_EQ(ReadRaw("player.bak"), ReversingEncoder().Encode(_v1.dump()));
    EXPECT_FALSE(encoder->encodedBeforeOpening);

    const std::vector<std::function<void()>> calls = {
        [&] { EXPECT_EQ(store.PeekJson("world"), _v1); },
        [&] { EXPECT_EQ(store.Keys(), (std::vector<std::string>{"player", "world"})); },
        [&] {
            auto batch = store.BeginBatch();
            ASSERT_TRUE(batch.Save("world", _v3));
            ASSERT_TRUE(batch.Commit());
            EXPECT_EQ(ReadRaw("world.bak"), ReversingEncoder().Encode(_v1.dump())) << "the later save became the backup";
        },
        [&] { EXPECT_TRUE(store.Delete("world")); EXPECT_FALSE(Has("world")) << "deleted after, not before, the later save"; },
        [&] { EXPECT_EQ(store.Saves().written, 9); },
    };
    for (const auto& call : calls) {
        ASSERT_TRUE(store.SaveJsonLater("world", _v1));
        call();
    }
    EXPECT_TRUE(store.Flush());
}

// A later save fails where SaveJson would: the log says so, the old record stays, the count
// and the next Flush tell it. Refusals are told at once.
TEST_F(RecordStoreTest, ALaterSaveThatFailsIsLoggedCountedAndToldByFlush) {
    RecordStore store(_folder);
    store.SetEncoder(std::make_shared<CountingEncoder>(false));
    ASSERT_TRUE(store.SaveJson("player", _v1));
    LogCapture log;
    EXPECT_FALSE(store.SaveJsonLater("bad/key", _v2));
    EXPECT_TRUE(store.SaveJsonLater("player", {{"note", "refuse this one"}}));
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains("'player' could not be encoded", LogLevel::Error));
    EXPECT_EQ(store.LoadJson("player"), _v1);
    EXPECT_EQ(store.Saves().failed, 2);
    EXPECT_TRUE(store.Flush()) << "each failure is told once";
    EXPECT_TRUE(store.SaveJsonLater("player", _v2));
    EXPECT_TRUE(store.Flush());
}

// The game's end (and a test's) must not lose the saves still queued.
TEST_F(RecordStoreTest, AStoreWritesItsLaterSavesBeforeItEnds) {
    {
        RecordStore store(_folder);
        store.SetEncoder(std::make_shared<ReversingEncoder>());
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.SaveJsonLater("record" + std::to_string(i), {{"n", i}}));
    }
    RecordStore store(_folder);
    store.SetEncoder(std::make_shared<ReversingEncoder>());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store.LoadJson("record" + std::to_string(i)), json({{"n", i}}));
}

} // namespace
} // namespace fp
