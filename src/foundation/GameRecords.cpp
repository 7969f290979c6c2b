/*
 * Sends each save down one of three routes: into the open batch, straight to the record store, or
 * onto the store's queue. The batch is one shared state for the whole process: the outermost
 * SaveScope fills it, Commit empties it, and Write looks there before anything else. Existence
 * checks, reads and deletes go to the store directly, even while a batch is open. With no services
 * installed, reads and deletes return false and a save logs a warning and fails.
 */
#include "foundation/GameRecords.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/Services.h"

#include <optional>

namespace fp {
namespace {
struct OpenBatch {
    int depth = 0;
    std::optional<RecordStore::Batch> batch;
};
OpenBatch& Open() {
    static OpenBatch open;
    return open;
}

// Saves still queued reach the disk before a scene's objects go and when the engine ends, so
// neither a scene change nor the end of a run (or of a test) outruns them.
class LaterSavesFlush final : public EngineSystem {
public:
    ~LaterSavesFlush() override { Flush(); }
    void OnSceneUnloading(Scene&) override { Flush(); }

private:
    static void Flush() {
        if (Services::Installed()) Services::Records().Flush();
    }
};
} // namespace

bool GameRecords::Exists(std::string_view key) { return Services::Installed() && Services::Records().Exists(key); }

bool GameRecords::LoadJson(std::string_view key, Json& out) {
    if (!Services::Installed()) return false;
    auto value = Services::Records().LoadJson(key);
    if (!value) return false;
    out = std::move(*value);
    return true;
}

bool GameRecords::SaveJson(std::string_view key, const Json& value) { return Write(key, value, false); }
bool GameRecords::SaveJsonLater(std::string_view key, const Json& value) { return Write(key, value, true); }

bool GameRecords::Write(std::string_view key, const Json& value, bool later) {
    if (!Services::Installed()) {
        Log::Warning("Record '{}' not saved: no record store", key);
        return false;
    }
    // Tested before `later`, so a queued save made inside a scope joins the batch too and is
    // committed with the rest.
    if (Open().batch) return Open().batch->Save(key, value);
    if (!later) return Services::Records().SaveJson(key, value);
    // The flush system is added on the first queued save; without a current engine the record is
    // still queued, but no flush is tied to scene unloading.
    if (Engine* engine = Engine::TryCurrent()) engine->GetOrAddSystem<LaterSavesFlush>();
    return Services::Records().SaveJsonLater(key, value);
}

bool GameRecords::Delete(std::string_view key) { return Services::Installed() && Services::Records().Delete(key); }

void GameRecords::DeleteIfExists(std::string_view key) {
    if (Exists(key)) Delete(key);
}

bool GameRecords::InSaveScope() { return Open().batch.has_value(); }

GameRecords::SaveScope::SaveScope() {
    OpenBatch& open = Open();
    // Depth is counted even when no batch can be opened, because Commit lowers it in every case.
    // With two nested scopes it runs 0, 1, 2; the inner Commit brings it to 1 and writes nothing,
    // the outer one brings it to 0 and commits.
    if (open.depth++ == 0 && Services::Installed()) {
        open.batch.emplace(Services::Records().BeginBatch());
        _outermost = true;
    }
}

bool GameRecords::SaveScope::Commit() {
    // Makes the destructor's call harmless after an explicit Commit. A repeated call returns true
    // whatever the first returned, so the first result is the one to keep.
    if (_done) return true;
    _done = true;
    OpenBatch& open = Open();
    --open.depth;
    if (!_outermost || !open.batch) return true;
    std::optional<RecordStore::Batch> batch = std::move(open.batch);
    // A moved-from optional still counts as filled; without the reset InSaveScope would stay true
    // and later saves would go into the spent batch.
    open.batch.reset();
    return batch->Commit();
}

GameRecords::SaveScope::~SaveScope() { Commit(); }

} // namespace fp
