#include "foundation/GameRecords.h"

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
} // namespace

bool GameRecords::Exists(std::string_view key) { return Services::Installed() && Services::Records().Exists(key); }

bool GameRecords::LoadJson(std::string_view key, Json& out) {
    if (!Services::Installed()) return false;
    auto value = Services::Records().LoadJson(key);
    if (!value) return false;
    out = std::move(*value);
    return true;
}

bool GameRecords::SaveJson(std::string_view key, const Json& value) {
    if (!Services::Installed()) {
        Log::Warning("Record '{}' not saved: no record store", key);
        return false;
    }
    if (Open().batch) return Open().batch->Save(key, value);
    return Services::Records().SaveJson(key, value);
}

bool GameRecords::Delete(std::string_view key) { return Services::Installed() && Services::Records().Delete(key); }

void GameRecords::DeleteIfExists(std::string_view key) {
    if (Exists(key)) Delete(key);
}

bool GameRecords::InSaveScope() { return Open().batch.has_value(); }

GameRecords::SaveScope::SaveScope() {
    OpenBatch& open = Open();
    if (open.depth++ == 0 && Services::Installed()) {
        open.batch.emplace(Services::Records().BeginBatch());
        _outermost = true;
    }
}

bool GameRecords::SaveScope::Commit() {
    if (_done) return true;
    _done = true;
    OpenBatch& open = Open();
    --open.depth;
    if (!_outermost || !open.batch) return true;
    std::optional<RecordStore::Batch> batch = std::move(open.batch);
    open.batch.reset();
    return batch->Commit();
}

GameRecords::SaveScope::~SaveScope() { Commit(); }

} // namespace fp
