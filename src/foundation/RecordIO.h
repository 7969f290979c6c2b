// Frostpath: reading and writing one game record through the record store, by the fields its
// type declares. The save system batches several records; single records (settings, the clock
// on its own) go through here.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/runner/Services.h"
#include "foundation/GameRecords.h"

#include <string>
#include <string_view>

namespace fp {

template <class T>
Json RecordToJson(const T& record) {
    return TypeOf<T>().Write(&record);
}

// Fills `record` from its JSON; unknown or mistyped fields warn (naming the key) and keep defaults.
template <class T>
void RecordFromJson(std::string_view key, const Json& json, T& record) {
    if (!json.is_object()) {
        Log::Warning("Record '{}' is not an object; the defaults are used", key);
        return;
    }
    ReadContext ctx;
    ctx.source = "record " + std::string(key);
    TypeOf<T>().Read(&record, json, ctx);
}

// False when the record is not stored (or nothing of it is readable): `record` is then untouched.
template <class T>
bool LoadRecord(std::string_view key, T& record) {
    auto json = Services::Records().LoadJson(key);
    if (!json) return false;
    RecordFromJson(key, *json, record);
    return true;
}

// Inside a full save the record joins the save's batch (see GameRecords::SaveScope).
template <class T>
bool SaveRecord(std::string_view key, const T& record) {
    return GameRecords::SaveJson(key, RecordToJson(record));
}

} // namespace fp
