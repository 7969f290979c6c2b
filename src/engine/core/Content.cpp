/*
 * Turns the JSON files under a root folder into typed assets and into parsed templates and scenes.
 * Assets load in two passes: the first creates and registers each object by type and name, the
 * second fills its fields, so references resolve through FindAsset against the complete list.
 * Templates and scenes are parsed on first request and then cached by name. Bad content is logged
 * and passed over.
 */
#include "engine/core/Content.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fp {

namespace fs = std::filesystem;

Content::Content(fs::path root) : _root(std::move(root)) {}

std::optional<Json> Content::ParseJson(std::string_view text, std::string_view sourceName) {
    JsonTextError error;
    auto json = ParseJsonText(text, error, /*allowComments=*/true);
    if (!json) {
        if (error.line > 0) Log::Error("{}:{}: not valid JSON ({})", sourceName, error.line, error.Describe());
        else Log::Error("{}: not valid JSON ({})", sourceName, error.Describe());
    }
    return json;
}

std::optional<Json> Content::ReadJsonFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), file.string());
}

// The fields are copied into pending because the parsed file dies when this returns. The raw
// pointers stay valid while _assets grows, as only the unique_ptrs move.
void Content::LoadAssetFile(const fs::path& file, std::vector<std::pair<Asset*, Json>>& pending) {
    auto json = ReadJsonFile(file);
    if (!json) return;
    std::vector<const Json*> entries;
    if (json->is_object() && json->contains("assets")) {
        if (!(*json)["assets"].is_array()) {
            Log::Warning("{}: 'assets' should be a list", file.string());
            return;
        }
        for (auto& a : (*json)["assets"]) entries.push_back(&a);
    } else {
        // Without an 'assets' key the whole document is taken as one asset; if it is not even an
        // object, the type check below skips it.
        entries.push_back(&*json);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Json& e = *entries[i];
        const std::string where = entries.size() > 1 ? file.string() + "[" + std::to_string(i) + "]" : file.string();
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) {
            Log::Warning("{}: an asset needs a 'type', skipped", where);
            continue;
        }
        const std::string typeName = e["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || type->category != TypeInfo::Category::Asset || !type->create) {
            Log::Warning("{}: unknown asset type '{}', skipped", where, typeName);
            continue;
        }
        std::string name = file.stem().string();
        if (e.contains("name")) {
            if (e["name"].is_string()) name = e["name"].get<std::string>();
            else Log::Warning("{}: 'name' should be text, the file name is used", where);
        }
        // The first asset wins: with sorted paths, assets/a/x.json beats assets/b/x.json when
        // neither sets a name. An existing asset of a derived type counts too, since FindAsset
        // tests with IsA.
        if (FindAsset(typeName, name)) {
            Log::Warning("{}: a {} named '{}' already exists, this one is skipped", where, typeName, name);
            continue;
        }
        for (auto& [key, v] : e.items())
            if (key != "type" && key != "name" && key != "fields") Log::Warning("{}: unknown key '{}' ignored", where, key);
        std::unique_ptr<Object> o = type->create();
        auto* asset = dynamic_cast<Asset*>(o.release());
        asset->SetName(name);
        asset->_source = where;
        pending.emplace_back(asset, e.value("fields", Json::object()));
        _assets.emplace_back(asset);
    }
}

void Content::LoadAssets() {
    // Destroys every asset, those from AddAsset included, so pointers obtained earlier dangle
    // afterwards. The template and scene caches are kept.
    _assets.clear();
    const fs::path dir = _root / "assets";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    // With an error_code the walk does not throw on a folder it cannot list: it ends there, and
    // the files found so far still load.
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end()); // a stable order whatever the file system returns
    std::vector<std::pair<Asset*, Json>> pending;
    for (auto& f : files) LoadAssetFile(f, pending);
    // Fields second, so assets may name each other whatever their file order.
    for (auto& [asset, fields] : pending) {
        ReadContext ctx;
        ctx.source = asset->_source;
        ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return FindAsset(t, n); };
        asset->Type().Read(asset, fields, ctx);
        ctx.RunFixups();
    }
    // Runs last, so an OnLoaded may rely on the fields of other assets having been read.
    for (auto& [asset, fields] : pending) asset->OnLoaded();
}

Asset& Content::AddAsset(std::unique_ptr<Asset> asset) {
    _assets.push_back(std::move(asset));
    return *_assets.back();
}

// A type name the registry does not know drops the type test, and the first asset with that name
// is returned.
Asset* Content::FindAsset(std::string_view type, std::string_view name) const {
    const TypeInfo* wanted = TypeRegistry::Find(type);
    for (auto& a : _assets) {
        if (a->Name() != name) continue;
        if (!wanted || a->Type().IsA(*wanted)) return a.get();
    }
    return nullptr;
}

// A missing or broken file is stored as nullopt, so later requests neither touch the disk nor log
// again. The returned pointer stays valid as other names are added, since map nodes do not move.
static const Json* CachedFile(std::map<std::string, std::optional<Json>, std::less<>>& cache, const fs::path& file, std::string_view name) {
    auto it = cache.find(name);
    if (it == cache.end()) {
        std::error_code ec;
        std::optional<Json> j;
        if (fs::is_regular_file(file, ec)) j = Content::ReadJsonFile(file);
        it = cache.emplace(std::string(name), std::move(j)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Refuses names with either slash, so "ui/menu" never reaches a subfolder.
static bool SafeName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

const Json* Content::Template(std::string_view name) {
    if (!SafeName(name)) return nullptr;
    return CachedFile(_templates, _root / "templates" / (std::string(name) + ".json"), name);
}

const Json* Content::SceneFile(std::string_view name) {
    if (!SafeName(name)) return nullptr;
    return CachedFile(_scenes, _root / "scenes" / (std::string(name) + ".json"), name);
}

// Asks the disk, not the cache: true says only that the file exists, and SceneFile still returns
// null if it does not parse.
bool Content::HasScene(std::string_view name) const {
    std::error_code ec;
    return SafeName(name) && fs::is_regular_file(_root / "scenes" / (std::string(name) + ".json"), ec);
}

bool Content::HasTemplate(std::string_view name) const {
    std::error_code ec;
    return SafeName(name) && fs::is_regular_file(_root / "templates" / (std::string(name) + ".json"), ec);
}

} // namespace fp
