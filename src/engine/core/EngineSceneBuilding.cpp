// Objects and scenes built from JSON: templates, scene files, clones, and scene loading.
#include "engine/core/Engine.h"

#include "engine/core/EngineInternal.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace fp {

// --- Building from JSON ---------------------------------------------------------------------

namespace {

// Gives true only when the key is present and readable, so the caller sets the pose in that case
// alone. ReadVector fills three numbers starting at out.x, which relies on x, y and z lying side
// by side.
bool ReadPose(const Json& j, const char* key, Vector3& out, ReadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!ReadVector(&out.x, 3, *it)) {
        ctx.WarnKey(key, "expected a vector, default kept");
        return false;
    }
    return true;
}

// These are the keys BuildObject reads. A key handled there but left out here would still take
// effect, yet be reported as unknown.
const char* const kObjectKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale", "template", "components", "children"};

} // namespace

// Builds one object and, by recursion, its children, without waking them: callers raise
// _loadingDepth first, so CreateObject skips RefreshActive, and they run the fixups and wake the
// tree afterwards. A template is built first and the entry's own keys are then laid over it. Null
// comes back only when j is not a JSON object. New objects are added to created, each before its
// children.
GameObject* Engine::BuildObject(const Json& j, Transform* parent, Scene* scene, ReadContext& ctx, std::vector<GameObject*>& created) {
    if (!j.is_object()) {
        ctx.Warn("an object should be a JSON object, skipped");
        return nullptr;
    }
    for (auto& [key, v] : j.items())
        if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return key == k; }) == std::end(kObjectKeys))
            ctx.WarnKey(key, "unknown object key, ignored");

    GameObject* g = nullptr;
    bool fromTemplate = false;
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) {
            ctx.WarnKey("template", "expected a template name");
        } else if (const Json* tj = _content->Template(t->get<std::string>())) {
            // The template's own references are relative to its root and resolved on their own.
            ReadContext tctx;
            tctx.source = "templates/" + t->get<std::string>() + ".json";
            tctx.resolveAsset = ctx.resolveAsset;
            GameObject* root = nullptr;
            // root is captured by reference because it is still null while the template is being
            // built. Paths can be resolved once BuildObject has returned, which is why RunFixups
            // comes after it.
            tctx.resolvePath = [&root](std::string_view p) -> GameObject* {
                if (!root) return nullptr;
                Transform* found = root->GetTransform().Find(p);
                return found ? &found->GetGameObject() : nullptr;
            };
            // The template goes straight under the final parent and scene, so nothing has to be
            // moved later. Its fixups run before the entry's own fields are read, and those are
            // resolved later through ctx.
            root = BuildObject(*tj, parent, scene, tctx, created);
            tctx.RunFixups();
            g = root;
            fromTemplate = root != nullptr;
        } else {
            ctx.WarnKey("template", "no template named '" + t->get<std::string>() + "', an empty object stands in");
        }
    }
    // Reached without a template, and also when the template has the wrong type, is unknown or is
    // not a JSON object. The remaining keys still apply, so a bad template name costs the
    // template's content but not the entry.
    if (!g) {
        g = CreateObject("GameObject", parent);
        // CreateObject puts a parentless object among the active scene's roots. One meant for
        // another scene must leave that list before it joins its own.
        if (!parent && scene && g->_scene != scene) {
            g->_transform->DetachFromParent();
            g->_transform->JoinRoots(*scene);
        }
        created.push_back(g);
    }

    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) g->SetName(it->get<std::string>());
        else ctx.WarnKey("name", "expected text");
    }
    // Pushed after the name is read, so later warnings show the final name. It is matched by the
    // PopKey at the end, so an early return between the two would leave the context's key path
    // wrong.
    ctx.PushKey(g->Name());
    if (auto it = j.find("active"); it != j.end()) {
        // The flag is written directly, with no callbacks. Wake combines it with the parent's
        // state when the finished tree is refreshed.
        if (it->is_boolean()) g->_activeSelf = it->get<bool>();
        else ctx.WarnKey("active", "expected true or false");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // Checked before narrowing: 4294967297 must not pass as layer 1.
        const std::optional<int> layer = JsonInteger<int>(*it);
        // 31 is accepted, while 32 and -1 are warned about. The value kept is the one the object
        // already has, which on a template instance is the template's layer.
        if (layer && *layer >= 0 && *layer <= 31) g->_layer = *layer;
        else ctx.WarnKey("layer", "expected a layer from 0 to 31, default kept");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) g->SetTag(it->get<std::string>());
        else ctx.WarnKey("tag", "expected text");
    }
    // v is reloaded with the current value before each read, so a failed read cannot leak into the
    // next property. An instance that gives only a scale keeps its template's position and
    // rotation.
    Vector3 v;
    v = g->_transform->LocalPosition();
    if (ReadPose(j, "position", v, ctx)) g->_transform->SetLocalPosition(v);
    v = g->_transform->LocalEulerAngles();
    if (ReadPose(j, "rotation", v, ctx)) g->_transform->SetLocalEulerAngles(v);
    v = g->_transform->LocalScale();
    if (ReadPose(j, "scale", v, ctx)) g->_transform->SetLocalScale(v);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            ctx.WarnKey("components", "expected a list");
        } else {
            for (const Json& cj : *it) {
                // The tests depend on their order: cj is const, so looking up a missing key with
                // [] cannot insert it, and contains has to come first.
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.WarnKey("components", "a component needs a 'type', skipped");
                    continue;
                }
                const std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Find(typeName);
                // The category test is what makes the cast from Object to Component further down
                // valid.
                if (!type || type->category != TypeInfo::Category::Component) {
                    ctx.WarnKey("components", "unknown component type '" + typeName + "', skipped");
                    continue;
                }
                for (auto& [key, val] : cj.items())
                    if (key != "type" && key != "enabled" && key != "fields") ctx.WarnKey(typeName + "." + key, "unknown component key, ignored");
                // On a template instance an entry edits the template's component of that type;
                // on a plain object every entry adds one (an object may hold two of a kind).
                Component* c = nullptr;
                // An object has its Transform from creation, so an entry for it edits that one and
                // never adds a second. The template lookup gives null for a type the template
                // lacks, and the entry then adds a component as on a plain object.
                if (type->name == "Transform") c = g->_transform;
                else if (fromTemplate) c = FindComponentOfType(g, *type);
                if (!c) {
                    if (!type->create) {
                        ctx.WarnKey("components", "component type '" + typeName + "' cannot be created, skipped");
                        continue;
                    }
                    std::unique_ptr<Object> o = type->create();
                    // Ownership passes from the Object pointer to a Component pointer and on to g,
                    // and c is just a view of it. Awake waits for RefreshActive, so it sees the
                    // fields read below.
                    c = g->AddComponentUnawake(std::unique_ptr<Component>(static_cast<Component*>(o.release())));
                }
                if (auto e = cj.find("enabled"); e != cj.end()) {
                    // Set directly so that no OnEnable or OnDisable runs during the build; Wake
                    // checks the flag before it calls OnEnable.
                    if (e->is_boolean()) c->_enabled = e->get<bool>();
                    else ctx.WarnKey(typeName + ".enabled", "expected true or false");
                }
                if (auto f = cj.find("fields"); f != cj.end()) {
                    ctx.PushKey(typeName);
                    c->Type().Read(c, *f, ctx);
                    ctx.PopKey();
                }
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        // Children are added to those a template brought along, not matched with them by name.
        // They share ctx, so their paths start from the same root as this entry's. A malformed
        // child is skipped and the rest are still built.
        if (!it->is_array()) ctx.WarnKey("children", "expected a list");
        else
            for (const Json& child : *it) BuildObject(child, g->_transform, scene, ctx, created);
    }
    ctx.PopKey();
    return g;
}

// Builds the tree asleep, resolves its references, then wakes it from the root down, so an Awake
// finds the whole tree in place. Inside another load the waking is left to the outer caller.
GameObject* Engine::InstantiateJson(const Json& objectJson, std::string_view sourceName, Transform* parent) {
    _loadingDepth++;
    ReadContext ctx;
    ctx.source = std::string(sourceName);
    ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return _content->FindAsset(t, n); };
    GameObject* root = nullptr;
    ctx.resolvePath = [&root](std::string_view p) -> GameObject* {
        if (!root) return nullptr;
        Transform* found = root->GetTransform().Find(p);
        return found ? &found->GetGameObject() : nullptr;
    };
    std::vector<GameObject*> created;
    root = BuildObject(objectJson, parent, _activeScene.get(), ctx, created);
    ctx.RunFixups();
    _loadingDepth--;
    if (root && !Loading()) RefreshActive(*root);
    return root;
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    const Json* j = _content->Template(templateName);
    // An unknown name gives null here, unlike a "template" key inside JSON, where an empty object
    // stands in.
    if (!j) {
        Log::Error("no template named '{}'", templateName);
        return nullptr;
    }
    return InstantiateJson(*j, "templates/" + std::string(templateName) + ".json", parent);
}

GameObject* Engine::Instantiate(std::string_view templateName, Transform* parent, const Vector3& position, const Quaternion& rotation) {
    // Place before waking so Awake sees the final pose.
    _loadingDepth++;
    // The inner call takes the depth from 1 to 2 and back to 1, so it still counts as loading and
    // does not wake the object. That happens once, below, when the depth has returned to its
    // earlier value.
    GameObject* g = Instantiate(templateName, parent);
    if (g) g->GetTransform().SetPositionAndRotation(position, rotation);
    _loadingDepth--;
    if (g && !Loading()) RefreshActive(*g);
    return g;
}

// The live tree is written to JSON, built again, paired with the original to map ids, and only
// then are its references resolved and its objects woken. State that a component's type does not
// write is not carried over.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    // A clone goes through the same field registry as content: write, then read back.
    WriteContext wctx{WriteMode::Clone};
    // A std::function, because the lambda calls itself for the children.
    std::function<Json(const GameObject&)> write = [&](const GameObject& g) {
        Json j;
        j["name"] = g.Name();
        j["active"] = g.ActiveSelf();
        j["layer"] = g.Layer();
        j["tag"] = g.Tag();
        const Transform& t = g.GetTransform();
        j["position"] = WriteVector(&t.LocalPosition().x, 3);
        const Vector3 e = t.LocalEulerAngles();
        j["rotation"] = WriteVector(&e.x, 3);
        j["scale"] = WriteVector(&t.LocalScale().x, 3);
        Json comps = Json::array();
        for (auto& c : g.Components()) {
            // The Transform is left out since its pose was written above. Destroyed components
            // stay in the list until the end of the frame, so they have to be skipped here.
            if (c.get() == &t || !c->Alive()) continue;
            comps.push_back({{"type", c->Type().name}, {"enabled", c->Enabled()}, {"fields", c->Type().Write(c.get(), wctx)}});
        }
        j["components"] = comps;
        Json children = Json::array();
        for (Transform* child : t.Children())
            if (child->GetGameObject().Alive()) children.push_back(write(child->GetGameObject()));
        j["children"] = children;
        return j;
    };
    const Json j = write(original);

    // Map ids inside the original tree to their copies; references outside keep their target.
    std::unordered_map<uint64_t, GameObject*> map;
    _loadingDepth++;
    ReadContext ctx;
    ctx.source = "clone of " + original.Name();
    ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return _content->FindAsset(t, n); };
    // The map is tried first, so links within the tree move to the copy. If the original is 10,
    // its child 11 and an outside object 50, a reference to 11 reaches the copied child and one to
    // 50 stays on 50. An id that belongs to no living object gives null.
    ctx.resolveId = [&](uint64_t id) -> GameObject* {
        if (auto it = map.find(id); it != map.end()) return it->second;
        for (auto& o : _objects)
            if (o && o->InstanceId() == id && o->Alive()) return o.get(); // freed objects leave holes
        return nullptr;
    };
    std::vector<GameObject*> created;
    GameObject* root = BuildObject(j, parent, _activeScene.get(), ctx, created);
    // Walks both trees side by side. write left out dead children, so k moves on only for living
    // ones: with A, a dead B and C, the copy has two children, and C pairs with index 1.
    std::function<void(const GameObject&, GameObject&)> pair = [&](const GameObject& a, GameObject& b) {
        map[a.InstanceId()] = &b;
        const auto& ac = a.GetTransform().Children();
        const auto& bc = b.GetTransform().Children();
        size_t k = 0;
        for (Transform* c : ac) {
            if (!c->GetGameObject().Alive()) continue;
            // The bound matters when a clone is placed under its own original. With one child X,
            // the original then holds X and the copy, while the copy holds one child; X takes
            // index 0 and the copy, finding k at 1, is left out.
            if (k < bc.size()) pair(c->GetGameObject(), bc[k++]->GetGameObject());
        }
    };
    if (root) pair(original, *root);
    // Must follow pair: with the map still empty, references inside the tree would resolve to the
    // original's objects.
    ctx.RunFixups();
    _loadingDepth--;
    if (root && !Loading()) RefreshActive(*root);
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, const Vector3& position, const Quaternion& rotation) {
    // Keeps the inner call from waking the clone at the original's pose, before the requested one
    // is set.
    _loadingDepth++;
    GameObject* g = Instantiate(original, parent);
    if (g) g->GetTransform().SetPositionAndRotation(position, rotation);
    _loadingDepth--;
    if (g && !Loading()) RefreshActive(*g);
    return g;
}

// --- Scenes -------------------------------------------------------------------------------

Scene& Engine::NewEmptyScene(std::string name) {
    // The old scene is torn down while it is still the active one, so its OnDestroy calls run with
    // a scene in place. OnSceneLoaded and SceneLoaded are not raised for an empty scene.
    UnloadActiveScene();
    _activeScene = std::make_unique<Scene>(std::move(name));
    _activeScene->_loaded = true;
    return *_activeScene;
}

// Unloading destroys the roots of the active scene, so an object survives by being listed under
// the persistent scene instead. Its children go with it, which is why only a root can be moved.
void Engine::MoveToPersistent(GameObject& root) {
    if (root.GetTransform().Parent()) {
        Log::Warning("only root objects can survive scene loads ('{}' has a parent)", root.Name());
        return;
    }
    if (root._scene == _persistent.get()) return;
    root.GetTransform().DetachFromParent();
    root.GetTransform().JoinRoots(*_persistent);
}

// Only queues the load; ProcessSceneLoads makes it. Asking for A, then B asynchronously, then C
// leaves B and C queued. An unknown name returns before the queue is touched, so an earlier
// request stands.
void Engine::RequestSceneLoad(std::string_view name) {
    if (!_content->HasScene(name)) {
        Log::Error("scene '{}' does not exist (no content/scenes/{}.json)", name, name);
        return;
    }
    // A plain load asked earlier and not yet made is dropped: only the last one is built.
    std::erase_if(_pendingLoads, [](const std::unique_ptr<PendingLoad>& p) { return !p->op; });
    auto p = std::make_unique<PendingLoad>();
    p->name = std::string(name);
    _pendingLoads.push_back(std::move(p));
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(std::string_view name) {
    if (!_content->HasScene(name)) {
        Log::Error("scene '{}' does not exist (no content/scenes/{}.json)", name, name);
        return nullptr;
    }
    auto p = std::make_unique<PendingLoad>();
    p->name = std::string(name);
    p->op = std::make_shared<AsyncOperation>();
    p->op->_scene = p->name;
    // The caller's share is taken before p is moved into the queue, as p is empty afterwards.
    auto op = p->op;
    _pendingLoads.push_back(std::move(p));
    return op;
}

// Makes at most one scene change per call. Async entries that are not ready or not released are
// passed over, so a plain load behind them can still go ahead.
void Engine::ProcessSceneLoads() {
    if (_pendingLoads.empty()) return;
    // Plain loads replace the scene at once; the last one asked wins.
    for (size_t i = 0; i < _pendingLoads.size(); ++i) {
        PendingLoad& p = *_pendingLoads[i];
        if (p.op) {
            p.op->_framesLoading++;
            // Reading the file is the loading; it is ready from the next frame on.
            if (p.op->_progress < 0.9f) {
                // The result is not kept here; ActivateScene asks for the file by name again. A
                // later pass finds the progress at 0.9 and goes on to the activation check.
                _content->SceneFile(p.name);
                p.op->_progress = 0.9f;
                continue;
            }
            if (!p.op->_allowActivation) continue;
            // The operation and name are copied because erasing the entry frees what p refers to.
            // The entry is erased before activation, since callbacks run there may queue loads and
            // make the index stale.
            auto op = p.op;
            const std::string name = p.name;
            _pendingLoads.erase(_pendingLoads.begin() + static_cast<long>(i));
            ActivateScene(name, nullptr);
            // Progress and done are set before the event, so its handlers see a finished operation
            // and a scene whose objects are already awake.
            op->_progress = 1.0f;
            op->_done = true;
            op->OnCompleted.Raise();
            return;
        }
        const std::string name = p.name;
        _pendingLoads.erase(_pendingLoads.begin() + static_cast<long>(i));
        // An async load waiting for release stays queued; this one wins over it.
        ActivateScene(name, nullptr);
        return;
    }
}

void Engine::UnloadActiveScene() {
    if (!_activeScene) return;
    // Systems are told first, while the scene's objects still exist.
    for (auto& s : _systems) s->OnSceneUnloading(*_activeScene);
    // A copy, because destruction takes objects out of the scene's own list.
    const auto roots = _activeScene->_roots;
    for (GameObject* r : roots) Object::Destroy(r);
    // Run at once instead of at the end of the frame, so the old objects are gone before the next
    // scene is built. It empties the whole queue, including objects destroyed earlier in the
    // frame.
    FinishDestruction();
    _activeScene->_loaded = false;
}

// Bypasses the queue and leaves pending loads in it. When it returns true, the old scene's objects
// have been freed and pointers to them no longer hold; true does not mean the file was readable,
// as an unreadable one loads empty.
bool Engine::LoadSceneNow(std::string_view name) {
    if (!_content->HasScene(name)) {
        Log::Error("scene '{}' does not exist (no content/scenes/{}.json)", name, name);
        return false;
    }
    ActivateScene(name, nullptr);
    return true;
}

// The new scene becomes active before anything is built, because CreateObject adds parentless
// objects to it. name is read again after the unload, so it must not point into something the
// unload frees.
void Engine::ActivateScene(std::string_view name, const Json* parsed) {
    const engine_detail::CurrentEngineScope current(*this);
    UnloadActiveScene();
    _activeScene = std::make_unique<Scene>(std::string(name));
    Scene* scene = _activeScene.get();
    const Json* j = parsed ? parsed : _content->SceneFile(name);

    _loadingDepth++;
    ReadContext ctx;
    ctx.source = "scenes/" + std::string(name) + ".json";
    ctx.resolveAsset = [this](std::string_view t, std::string_view n) { return _content->FindAsset(t, n); };
    ctx.resolvePath = [this](std::string_view p) { return FindByPath(p, true); };
    std::vector<GameObject*> created;
    // A missing or malformed file still ends in a loaded, empty scene with its events raised, so
    // the engine is not left without an active scene.
    if (!j) {
        Log::Error("{}: the scene could not be read; it is loaded empty", ctx.source);
    } else if (!j->is_object()) {
        ctx.Warn("a scene file should be a JSON object; the scene is loaded empty");
    } else {
        for (auto& [key, v] : j->items())
            if (key != "objects" && key != "name") ctx.WarnKey(key, "unknown scene key, ignored");
        if (auto it = j->find("objects"); it != j->end()) {
            if (!it->is_array()) ctx.WarnKey("objects", "expected a list");
            else
                for (const Json& o : *it) BuildObject(o, nullptr, scene, ctx, created);
        }
    }
    // Runs after the last object is built, so a reference may point to one that comes later in the
    // file, and before the first Awake.
    ctx.RunFixups();
    _loadingDepth--;
    scene->_loaded = true;
    // Copied because an Awake may add, move or destroy roots. Objects it creates are woken by
    // CreateObject, as the depth has been lowered by then.
    const auto roots = scene->_roots;
    for (GameObject* r : roots) RefreshActive(*r);
    // Systems hear of the scene before SceneLoaded's listeners, and both after Awake and OnEnable;
    // Start comes later, from RunStarts.
    for (auto& s : _systems) s->OnSceneLoaded(*scene);
    SceneManager::SceneLoaded.Raise(scene);
}
} // namespace fp
