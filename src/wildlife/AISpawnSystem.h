// Frostpath: the scene's animal spawner. It fills every spawn rule when the scene starts and
// whenever a time skip ends; in between it only books deaths into the rules' ledgers. The save
// system forgets its slot on scene exit.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/ISpawnable.h"

#include <map>
#include <string>
#include <vector>

namespace fp {

namespace AI { class SpawnRule; }

class AISpawnSystem : public SingletonBehaviour<AISpawnSystem>, public IEventable {
    FP_TYPE(AISpawnSystem, Component)
public:
    static constexpr float DelayBeforeSpawn = 0.1f;

    Event<AI::ISpawnable*> OnSpawn;
    Event<AI::ISpawnable*> OnDespawn;

    void SetEvents() override;
    void ClearEvents() override;

    // Tops every rule up at the current game hour; the first over-full rule stops the pass.
    void SpawnPass();
    // The live animals made under a rule's id.
    int AliveCount(const AI::SpawnableID& id) const;

    static void Describe(TypeBuilder<AISpawnSystem>& t);

private:
    struct Alive {
        Handle<GameObject> object;
        AI::ISpawnable* spawnable = nullptr;
    };

    void Spawn(const AI::ISpawnInfo& spawnInfo, const AI::SpawnableID& id);
    void OnAnimalDestroyed(GameObject* animal);
    int CurrentHour() const;

    std::vector<AI::SpawnRule*> _spawnRules;
    Handle<Transform> _parentObject;
    std::map<int, std::vector<Alive>> _aliveObjects;
    EventConnections _clock;
    EventConnections _deaths;
};

} // namespace fp
