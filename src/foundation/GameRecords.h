// Frostpath: typed access to the game's saved records (one record per key, see RecordStore).
//
//   auto time = GameRecords::Load<TimeData>("Time", TimeData{});
//   GameRecords::Save("Time", time);
//
// Records are any FP_RECORD type with a Describe: the field registry turns them into the
// compact JSON the store keeps. While a full save is open (SaveScope) every Save is written
// aside and all of them are put in place together when the scope closes, so a crash in the
// middle of a save leaves each record whole, old or new.
#pragma once

#include "engine/core/TypeInfo.h"

#include <string>
#include <string_view>

namespace fp {

class GameRecords {
public:
    static bool Exists(std::string_view key);
    // The stored record, or `fallback` when none is stored or it could not be read back
    // (the store has then logged why and tried the record's backup). Fields the stored record
    // lacks keep the fallback's values.
    template <class T>
    static T Load(std::string_view key, T fallback = T{}) {
        Json json;
        if (!LoadJson(key, json)) return fallback;
        ReadContext ctx;
        ctx.source = "record " + std::string(key);
        TypeOf<T>().Read(&fallback, json, ctx);
        return fallback;
    }
    template <class T>
    static bool Save(std::string_view key, const T& record) {
        return SaveJson(key, TypeOf<T>().Write(&record));
    }
    // Save without the frame waiting for the disk: the record is encoded and written on the
    // record store's worker thread (inside a SaveScope it joins the batch, as Save does). Every
    // later read waits for it, as do a scene change and the engine's end. False only when the
    // save is refused at once; a failure on the worker is logged there.
    template <class T>
    static bool SaveLater(std::string_view key, const T& record) {
        return SaveJsonLater(key, TypeOf<T>().Write(&record));
    }
    static bool Delete(std::string_view key);
    // Deletes the key only when it is stored.
    static void DeleteIfExists(std::string_view key);

    static bool LoadJson(std::string_view key, Json& out);
    static bool SaveJson(std::string_view key, const Json& value);
    static bool SaveJsonLater(std::string_view key, const Json& value);

    // One full save: opened by the save system around its whole save order. Scopes nest; the
    // outermost one commits. Without an installed record store it does nothing.
    class SaveScope {
    public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
        // Puts the records in place now; false when the disk refused any of them (then none
        // changed). Called by the destructor when not called before.
        bool Commit();

    private:
        bool _outermost = false;
        bool _done = false;
    };
    static bool InSaveScope();

private:
    static bool Write(std::string_view key, const Json& value, bool later);
};

} // namespace fp
