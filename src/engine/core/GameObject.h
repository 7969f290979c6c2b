// Frostpath engine: an object in a scene: a name, an active flag, a layer, a tag, a transform
// and a list of components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

class Scene;

class GameObject final : public Object {
    FP_TYPE(GameObject, Object)
public:
    // The components, the transform first. Their storage comes from the objects' own memory, so
    // an object's list sits beside its neighbours' instead of scattered over the general heap.
    using ComponentList = std::vector<std::unique_ptr<Component>, ObjectMemoryAllocator<std::unique_ptr<Component>>>;

    // Created inactive-free and empty in the active scene (or under parent). Use Instantiate to
    // build from a template.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // A root object of a loaded scene by path ("Systems/Save System"); active objects only
    // unless told otherwise.
    static GameObject* Find(std::string_view path, bool includeInactive = false);

    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer); // 0 to 31
    const std::string& Tag() const { return *_tag; }
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return *_tag == tag; }

    Scene* GetScene() const;
    // Names joined by '/' from the root.
    std::string Path() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);
    // Adds without running Awake/OnEnable: the loaders fill fields first, then wake everything.
    Component* AddComponentUnawake(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyQueued)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Every live component of type T, without building a list (callbacks must not add or remove
    // components of this object while it walks).
    template <class T, class F> void ForEachComponent(F&& f) const {
        for (auto& c : _components)
            if (!c->_destroyQueued)
                if (auto* t = dynamic_cast<T*>(c.get())) f(t);
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyQueued)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const ComponentList& Components() const { return _components; }

    static void Describe(TypeBuilder<GameObject>&) {}

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    GameObject();
    void Attach(std::unique_ptr<Component> c);
    void DestroyDeferred() override;
    static void MarkTreeDead(GameObject& g);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : _transform->Children()) child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    // What the end-of-frame destruction reads of every object comes first, next to each other.
    Transform* _transform = nullptr;
    ComponentList _components;
    Scene* _scene = nullptr; // for roots; children take their root's
    uint32_t _objectSlot = 0; // where the engine's list of objects holds this one
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _tornDown = false; // its OnDestroy calls have run and it waits to be freed
    int _layer = 0;
    // Tags come from a short list that many objects share, so each object points at the one copy
    // of its tag: an object then fills two cache lines, not three, and a large unload reads every
    // line of every object it tears down.
    const std::string* _tag;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const { return _gameObject->GetComponentInChildren<T>(includeInactive); }
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

template <class T>
Json FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Write(const Handle<T>& v, const WriteContext& ctx) {
    return WriteObjectReference(v ? &v->GetGameObject() : nullptr, ctx);
}

template <class T>
bool FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Read(Handle<T>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_null() && !j.is_string() && !j.is_object()) return false;
    Handle<T>* target = &v;
    ReadObjectReference(j, ctx, [target, &ctx, j](GameObject* g) {
        if (!g) { *target = Handle<T>(); return; }
        T* c = g->GetComponent<T>();
        if (!c) ctx.Warn("object '" + g->Path() + "' has no " + std::string(T::TypeName));
        *target = Handle<T>(c);
    });
    return true;
}

} // namespace fp
