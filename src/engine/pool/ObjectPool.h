// Frostpath engine: reuse of short-lived template instances (arrows, popups, effects, counters).
// A returned object is deactivated and parked under the "Object Pool" object; the next request
// for its template takes it back instead of building a new one. Reused objects are not woken
// again: they get OnDisable when returned and OnEnable when taken, so components reset there.
#pragma once

#include "engine/core/Engine.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fp {

class ObjectPool : public EngineSystem {
public:
    // The current engine's pool.
    static ObjectPool& Get();

    // An active instance of the template under parent (none: a scene root) at the local pose.
    // None, with the engine's error, when no template of that name exists.
    GameObject* Spawn(std::string_view templateName, Transform* parent, const Vector3& localPosition, const Quaternion& localRotation);
    GameObject* Spawn(std::string_view templateName, Transform* parent = nullptr) {
        return Spawn(templateName, parent, Vector3(0), Quaternion(1, 0, 0, 0));
    }

    // Deactivates the object and keeps it for its template's next Spawn. Returning one twice
    // changes nothing; an object the pool did not make is destroyed (with a warning).
    void Return(GameObject& object);
    // The same after `delay` seconds of scaled time, unless the object was returned and taken
    // out again meanwhile: a late return never pulls an object out of its next use.
    void Return(GameObject& object, float delay);

    // Parked instances of the template ready for reuse.
    int AvailableCount(std::string_view templateName);
    bool IsPooled(const GameObject& object) const { return _origins.count(object.InstanceId()) != 0; }

    void AfterUpdate() override;

private:
    struct Origin {
        std::string templateName;
        Handle<GameObject> object;
        uint64_t use = 0; // grows with every Spawn of the object
        bool parked = false;
    };
    struct DelayedReturn {
        Handle<GameObject> object;
        double due;
        uint64_t use;
    };
    Transform& Holder();

    std::map<std::string, std::vector<Handle<GameObject>>, std::less<>> _free;
    std::unordered_map<uint64_t, Origin> _origins; // by instance id
    std::vector<DelayedReturn> _delayed;
    Handle<GameObject> _holder;
    size_t _pruneAt = 64;
};

} // namespace fp
