/*
 * Hands out instances of named templates and takes them back for reuse. Spawn pops a parked handle
 * from the template's free list or instantiates a new object, and Return puts the object back on
 * that list. Both go through a table keyed by instance id, which remembers an object's template,
 * whether it is parked and how often it was spawned. Delayed returns wait in a queue that
 * AfterUpdate empties as they fall due, and the spawn count tells it which of them are stale.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace fp {

ObjectPool& ObjectPool::Get() { return Engine::Current().GetOrAddSystem<ObjectPool>(); }

Transform& ObjectPool::Holder() {
    // Parked objects live under their own root, so destroying the parent they were used under
    // (the hands, a closed window) does not take them along. A scene change clears it.
    if (!_holder) _holder = Engine::Current().CreateObject("Object Pool");
    return _holder->GetTransform();
}

GameObject* ObjectPool::Spawn(std::string_view templateName, Transform* parent, const Vector3& localPosition, const Quaternion& localRotation) {
    GameObject* object = nullptr;
    if (auto it = _free.find(templateName); it != _free.end()) {
        auto& list = it->second;
        // A handle whose object is gone is popped and skipped, so one call may discard several
        // before it finds a live object or runs out and builds a new one.
        while (!list.empty() && !object) {
            object = list.back().Get(); // gone when its scene was unloaded
            list.pop_back();
        }
    }
    if (object) {
        object->GetTransform().SetParent(parent, false);
        object->GetTransform().SetLocalPosition(localPosition);
        object->GetTransform().SetLocalRotation(localRotation);
    } else {
        // Posed before it wakes, so Awake sees where it is.
        const Vector3 position = parent ? parent->TransformPoint(localPosition) : localPosition;
        const Quaternion rotation = parent ? parent->Rotation() * localRotation : localRotation;
        object = Engine::Current().Instantiate(templateName, parent, position, rotation);
        if (!object) return nullptr;
        // Both branches end with the same local pose, whatever Instantiate derived from the world
        // pose.
        object->GetTransform().SetLocalPosition(localPosition);
        object->GetTransform().SetLocalRotation(localRotation);
        if (_origins.size() >= _pruneAt) {
            // Forget destroyed instances so a long session does not grow the table.
            std::erase_if(_origins, [](const auto& entry) { return !entry.second.object; });
            // The threshold doubles with the survivors, so the full scan stays rare: 50 left gives
            // a next prune at 100 entries, 20 left gives 64.
            _pruneAt = std::max<size_t>(64, _origins.size() * 2);
        }
        Origin& fresh = _origins[object->InstanceId()];
        fresh.templateName = std::string(templateName);
        fresh.object = Handle<GameObject>(object);
    }
    Origin& origin = _origins[object->InstanceId()];
    origin.use++;
    origin.parked = false;
    // Comes after the pose and the bookkeeping, so a reused object's OnEnable sees its new place
    // and may already call Return.
    object->SetActive(true);
    return object;
}

void ObjectPool::Return(GameObject& object) {
    if (!object.Alive()) return;
    auto it = _origins.find(object.InstanceId());
    if (it == _origins.end()) {
        Log::Warning("'{}' did not come from the object pool; it is destroyed instead", object.Path());
        Object::Destroy(object);
        return;
    }
    if (it->second.parked) return;
    // Set before the object is deactivated, so a Return called from its OnDisable stops at the
    // check above instead of parking it twice.
    it->second.parked = true;
    object.SetActive(false);
    object.GetTransform().SetParent(&Holder(), false);
    _free[it->second.templateName].emplace_back(&object);
}

void ObjectPool::Return(GameObject& object, float delay) {
    auto it = _origins.find(object.InstanceId());
    if (it == _origins.end() || delay <= 0) {
        Return(object);
        return;
    }
    // Stores the current use count. If it is 3 now and the object is returned and spawned again,
    // the count becomes 4 and this entry no longer matches.
    _delayed.push_back({Handle<GameObject>(&object), Time::timeAsDouble() + delay, it->second.use});
}

int ObjectPool::AvailableCount(std::string_view templateName) {
    auto it = _free.find(templateName);
    if (it == _free.end()) return 0;
    std::erase_if(it->second, [](const Handle<GameObject>& h) { return !h; });
    return static_cast<int>(it->second.size());
}

void ObjectPool::AfterUpdate() {
    if (_delayed.empty()) return;
    const double now = Time::timeAsDouble();
    // Due entries are moved out first because Return runs OnDisable, which may queue another
    // delayed return and grow _delayed in the middle of the erase.
    std::vector<DelayedReturn> due;
    std::erase_if(_delayed, [&](const DelayedReturn& d) {
        if (!d.object) return true;
        if (d.due > now + 1e-9) return false;
        due.push_back(d);
        return true;
    });
    for (const DelayedReturn& d : due) {
        GameObject* g = d.object.Get();
        if (!g) continue;
        auto it = _origins.find(g->InstanceId());
        if (it != _origins.end() && it->second.use == d.use) Return(*g);
    }
}

} // namespace fp
