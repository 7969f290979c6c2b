/*
 * Describes the running engine as one JSON document and writes it to a file. DumpState gathers the
 * clock, scenes, language, preferences, objects and assets in memory, and the fields of components
 * and assets come from their type's own Write. WriteStateDump then turns the whole document into
 * text before it touches the file.
 */
#include "engine/runner/StateDump.h"

#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "engine/storage/AtomicFile.h"

namespace fp {

Json DumpState(Engine& engine) {
    Json out = Json::object();
    const Engine::Clock& clock = engine.GetClock();
    out["frame"] = clock.frameCount;
    out["time"] = clock.time;

    Json scenes = Json::array();
    // The active scene comes first, and the loop skips it so that it is not listed twice.
    if (Scene* active = engine.ActiveScene()) scenes.push_back(active->Name());
    for (Scene* s : engine.LoadedScenes())
        if (s != engine.ActiveScene()) scenes.push_back(s->Name());
    out["scenes"] = scenes;

    // The accessors throw without services, so the dump falls back to null here and to an empty
    // object for the preferences.
    out["language"] = Services::Installed() ? Json(Services::Localization().CurrentLanguage()) : Json(nullptr);
    out["preferences"] = Services::Installed() ? Services::Prefs().All() : Json::object();

    Json objects = Json::array();
    engine.ForEachObject([&](GameObject& g) {
        Json o = Json::object();
        o["path"] = g.Path();
        o["active"] = g.ActiveSelf();
        o["activeInHierarchy"] = g.ActiveInHierarchy();
        o["layer"] = g.Layer();
        const Vector3 p = g.GetTransform().Position();
        // Passes the address of x with a count of 3, which relies on Vector3 keeping its
        // components side by side.
        o["position"] = WriteVector(&p.x, 3);
        Json comps = Json::array();
        for (const auto& c : g.Components()) {
            if (!c->Alive()) continue;
            comps.push_back({{"type", c->Type().name}, {"enabled", c->Enabled()}, {"fields", c->Type().Write(c.get())}});
        }
        o["components"] = std::move(comps);
        objects.push_back(std::move(o));
    });
    out["objects"] = std::move(objects);

    Json assets = Json::array();
    for (const auto& a : engine.GetContent().Assets())
        assets.push_back({{"type", a->Type().name}, {"name", a->Name()}, {"fields", a->Type().Write(a.get())}});
    out["assets"] = std::move(assets);
    return out;
}

// A failed write is logged and returned as false; the script player turns that into a script
// error.
bool WriteStateDump(Engine& engine, const std::filesystem::path& file) {
    // A string that is not valid UTF-8 would make the writer throw; replace its bad bytes instead.
    const std::string text = DumpState(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    if (!WriteFileAtomic(file, text)) {
        Log::Error("the state dump could not be written to {}", file.string());
        return false;
    }
    return true;
}

} // namespace fp
