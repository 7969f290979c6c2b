/*
 * Tops up the animals of the spawn rules, counting the dead against a rule's initial count until
 * they are ready to return. SpawnPass works out the shortage, Spawn instantiates an animal and
 * books it as alive, and OnAnimalDestroyed moves it from the alive list to its rule's dead. The
 * alive list, keyed by spawn id, is what ties these steps together.
 */
#include "wildlife/AISpawnSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/services/OutsideServices.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "wildlife/SpawnRule.h"

#include <algorithm>

namespace fp {

FP_REGISTER(AISpawnSystem);
FP_REGISTER(AI::SpawnRule);

static const SaveSystem::SceneInstance spawnSlot{"AISpawnSystem", &AISpawnSystem::ClearInstance};

void AISpawnSystem::Describe(TypeBuilder<AISpawnSystem>& t) {
    t.Field("_spawnRules", &AISpawnSystem::_spawnRules).Field("_parentObject", &AISpawnSystem::_parentObject);
}

void AISpawnSystem::SetEvents() {
    // Dropping the old connection first keeps a repeated call from running the pass twice per time
    // skip.
    _clock.Reset();
    _clock.Add(TimeSystem::OnFinishSkipping, this, &AISpawnSystem::SpawnPass);
    Invoke("SpawnPass", DelayBeforeSpawn, [this] { SpawnPass(); });
}

void AISpawnSystem::ClearEvents() {
    // Disconnected before the list is emptied, so animals destroyed from here on are not booked as
    // deaths.
    _deaths.Reset();
    _aliveObjects.clear();
    _clock.Reset();
}

int AISpawnSystem::CurrentHour() const {
    const TimeSystem* clock = TimeSystem::Instance();
    return clock ? clock->GetHoursSinceStart() : 0;
}

int AISpawnSystem::AliveCount(const AI::SpawnableID& id) const {
    auto it = _aliveObjects.find(id.ID);
    if (it == _aliveObjects.end()) return 0;
    // Entries whose object is gone stay in the list but do not count.
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(), [](const Alive& a) { return static_cast<bool>(a.object); }));
}

void AISpawnSystem::SpawnPass() {
    const int hour = CurrentHour();
    for (AI::SpawnRule* rule : _spawnRules) {
        if (!rule) continue;
        const int alive = AliveCount(rule->ID);
        const std::vector<AI::ISpawnInfo*> ready = rule->GetInfoToRespawn(hour);
        const int readyCount = static_cast<int>(ready.size());
        const int dead = rule->GetDeadAmount();
        // The dead include the ready ones, so adding readyCount back leaves only those still
        // waiting as a deduction. With initialCount 5, 1 alive and 3 dead of which 1 is ready, n
        // is 5 + 1 - 1 - 3 = 2: one from the ready list, one from the rule's own info.
        int n = rule->initialCount + readyCount - alive - dead;
        // True exactly when alive plus dead exceed initialCount, as with 5 allowed, 4 alive and 2
        // dead.
        if (n < readyCount) {
            const Scene* scene = Engine::Current().ActiveScene();
            const std::string text = fmt::format("Can't respawn {}. There are {} alive objects and {} dead objects on {}", AssetNameOf(rule), alive,
                                                 dead - readyCount, scene ? scene->Name() : std::string());
            Log::Warning("{}", text);
            OutsideServices::Analytics().ErrorEvent(AnalyticsSeverity::Warning, text);
            return;
        }
        if (n == 0) continue;
        for (AI::ISpawnInfo* info : ready) {
            if (n-- <= 0) break;
            if (info) Spawn(*info, rule->ID);
        }
        for (; n > 0; --n) Spawn(rule->SpawnInfo, rule->ID);
        // Comes after the spawning because ready holds pointers obtained from the rule, and uses
        // the same hour that selected them.
        rule->RemoveDeadAnimals(hour);
    }
}

void AISpawnSystem::Spawn(const AI::ISpawnInfo& spawnInfo, const AI::SpawnableID& id) {
    const std::string templateName = spawnInfo.GetTemplate();
    GameObject* made = Engine::Current().Instantiate(templateName, _parentObject.Get());
    if (!made) {
        Log::Warning("{}: no animal template '{}'", GetGameObject().Path(), templateName);
        return;
    }
    std::vector<AI::ISpawnable*> found = made->GetComponentsInChildren<AI::ISpawnable>(true);
    if (found.empty()) {
        Log::Warning("{}: the template '{}' holds no animal", GetGameObject().Path(), templateName);
        return;
    }
    AI::ISpawnable* spawnable = found.front();
    // The id is set before anything else because OnAnimalDestroyed uses it to find both the alive
    // list and the rule.
    spawnable->SetID(id);
    if (auto* destroyable = dynamic_cast<AI::IDestroyableSceneObject*>(spawnable))
        _deaths.Add(destroyable->OnObjectDestroy(), this, &AISpawnSystem::OnAnimalDestroyed);
    // The handle tells whether the object still exists; the raw pointer serves as the identity
    // when the entry is erased. Booking precedes InitOnSpawn, so an animal destroyed during its
    // set-up is already known here.
    _aliveObjects[id.ID].push_back({Handle<GameObject>(&spawnable->GetSceneObject()), spawnable});
    spawnable->InitOnSpawn();
    OnSpawn.Raise(spawnable);
}

void AISpawnSystem::OnAnimalDestroyed(GameObject* animal) {
    if (!animal) return;
    AI::ISpawnable* spawnable = animal->GetComponentInChildren<AI::ISpawnable>(true);
    if (!spawnable) return;
    if (auto it = _aliveObjects.find(spawnable->ID().ID); it != _aliveObjects.end())
        std::erase_if(it->second, [spawnable](const Alive& a) { return a.spawnable == spawnable; });
    // The first rule with this id takes the death, and OnDespawn is raised only if there is one.
    for (AI::SpawnRule* rule : _spawnRules) {
        if (!rule || !(rule->ID == spawnable->ID())) continue;
        rule->AddDeadActors(*spawnable, CurrentHour());
        OnDespawn.Raise(spawnable);
        return;
    }
}

} // namespace fp
