#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <mutex>
#include <unordered_set>

namespace fp {

FP_REGISTER(Transform);

namespace {

// Kept for the whole run: a game has a handful of tags and its objects point at them. The set's
// nodes never move, so the pointers stay good as tags are added.
const std::string* KnownTag(std::string_view tag) {
    static std::mutex lock;
    static std::unordered_set<std::string> tags;
    const std::lock_guard held(lock);
    return &*tags.emplace(tag).first;
}

const std::string* Untagged() {
    static const std::string* const tag = KnownTag("Untagged");
    return tag;
}

} // namespace

GameObject::GameObject() : _tag(Untagged()) {
    // Room for the transform and one more: most objects carry at least one component, and
    // growing the list from one to two would cost a second allocation for each of them.
    _components.reserve(2);
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) { return Engine::Current().CreateObject(std::move(name), parent); }

GameObject* GameObject::Find(std::string_view path, bool includeInactive) { return Engine::Current().FindByPath(path, includeInactive); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (Engine::Current().Loading()) return;
    Engine::Current().RefreshActive(*this);
}

void GameObject::SetTag(std::string_view tag) { _tag = KnownTag(tag); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer {} of '{}' is outside 0 to 31, kept {}", layer, Name(), _layer);
        return;
    }
    _layer = layer;
}

Scene* GameObject::GetScene() const {
    const Transform* t = _transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject()._scene;
}

std::string GameObject::Path() const {
    std::string path = Name();
    for (const Transform* t = _transform->Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
    return path;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (type.category != TypeInfo::Category::Component || !type.create) {
        Log::Error("'{}' is not a component type that can be added", type.name);
        return nullptr;
    }
    std::unique_ptr<Object> o = type.create();
    auto* c = dynamic_cast<Component*>(o.get());
    if (!c) return nullptr;
    o.release();
    Component* raw = c;
    Attach(std::unique_ptr<Component>(c));
    return raw;
}

Component* GameObject::AddComponentUnawake(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    c->_gameObject = this;
    _components.push_back(std::move(c));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->_gameObject = this;
    _components.push_back(std::move(c));
    Engine& engine = Engine::Current();
    if (!engine.Loading() && _activeInHierarchy) engine.RefreshActive(*this);
}

void GameObject::MarkTreeDead(GameObject& g) {
    // The transform is the first component and the object holds it directly: most objects have
    // no other, and their list's storage (elsewhere in memory) is then not read at all. A large
    // unload's objects are no longer in the cache, and each place read is a wait.
    g._destroyQueued = true;
    g.MarkDead();
    g._transform->MarkDead();
    for (size_t i = 1; i < g._components.size(); ++i) g._components[i]->MarkDead();
    for (Transform* child : g._transform->Children()) MarkTreeDead(child->GetGameObject());
}

void GameObject::DestroyDeferred() {
    if (_destroyQueued) return;
    // Every handle into the tree reads as empty from now on; removal waits for the frame's end.
    MarkTreeDead(*this);
    Engine::Current().QueueDestroy(*this);
}

} // namespace fp
