// Frostpath: what the spawner asks of an animal and of its species.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/TypeInfo.h"

#include <string>

namespace fp {
class GameObject;
}

namespace fp::AI {

// An animal's number among those its spawner made.
struct SpawnableID {
    FP_RECORD(SpawnableID)
    int ID = 0;
    bool operator==(const SpawnableID&) const = default;
    static void Describe(TypeBuilder<SpawnableID>& t);
};

class ISpawnInfo {
public:
    virtual ~ISpawnInfo() = default;
    // The template a respawn instantiates.
    virtual std::string GetTemplate() const = 0;
};

class ISpawnable {
public:
    virtual ~ISpawnable() = default;
    virtual const SpawnableID& ID() const = 0;
    virtual void SetID(const SpawnableID& id) = 0;
    virtual ISpawnInfo* GetSpawnInfo() const = 0;
    // Wires the new animal up a moment after the spawner made it.
    virtual void InitOnSpawn() = 0;
    virtual GameObject& GetSceneObject() const = 0;
};

class IDestroyableSceneObject {
public:
    virtual ~IDestroyableSceneObject() = default;
    virtual Event<GameObject*>& OnObjectDestroy() = 0;
};

} // namespace fp::AI
