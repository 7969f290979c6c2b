// Frostpath engine: the designer data folder: assets, templates and scenes, all JSON.
//
//   content/assets/**.json     {"type": "Food", "name": "Berries", "fields": {...}}
//                              or {"assets": [ ...several of those... ]}
//   content/templates/NAME.json  one object tree (see Engine::InstantiateJson)
//   content/scenes/NAME.json     {"objects": [ ...root object trees... ], other sections}
//
// A file that is not JSON is an error naming the file and line; an unknown field, a wrong type
// or a dangling reference is a warning naming the file and key. Loading goes on with defaults.
#pragma once

#include "engine/core/Asset.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class Content {
public:
    explicit Content(std::filesystem::path root);

    const std::filesystem::path& Root() const { return _root; }

    // Loads every asset file; safe to call again after content changes (tests).
    void LoadAssets();
    // Adds an asset built in code (tests, generated data); the content keeps it.
    Asset& AddAsset(std::unique_ptr<Asset> asset);

    // By exact name, among assets whose type is `type` or derives from it.
    Asset* FindAsset(std::string_view type, std::string_view name) const;
    template <class T> T* Find(std::string_view name) const { return dynamic_cast<T*>(FindAsset(T::TypeName, name)); }
    template <class T> std::vector<T*> All() const {
        std::vector<T*> out;
        for (auto& a : _assets)
            if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Asset>>& Assets() const { return _assets; }

    // Parsed template or scene JSON, cached; nullopt (with an error logged) when missing or broken.
    const Json* Template(std::string_view name);
    const Json* SceneFile(std::string_view name);
    bool HasScene(std::string_view name) const;
    bool HasTemplate(std::string_view name) const;

    // Reads a JSON file; on a syntax error logs "<file>:<line>: <message>" and returns nullopt.
    static std::optional<Json> ReadJsonFile(const std::filesystem::path& file);
    static std::optional<Json> ParseJson(std::string_view text, std::string_view sourceName);

private:
    void LoadAssetFile(const std::filesystem::path& file, std::vector<std::pair<Asset*, Json>>& pending);
    std::filesystem::path _root;
    std::vector<std::unique_ptr<Asset>> _assets;
    std::map<std::string, std::optional<Json>, std::less<>> _templates;
    std::map<std::string, std::optional<Json>, std::less<>> _scenes;
};

} // namespace fp
