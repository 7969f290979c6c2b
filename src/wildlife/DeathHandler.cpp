#include "wildlife/DeathHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BraskLibrary.h"
#include "foundation/TimeSystem.h"
#include "items/CollectableResource.h"
#include "player/HitData.h"
#include "wildlife/AnimalController.h"

namespace fp {

FP_REGISTER(DeathHandler);
FP_REGISTER(AI::BleedingComponent);

void DeathHandler::Describe(TypeBuilder<DeathHandler>& t) {
    t.Field("_animalController", &DeathHandler::_animalController).Field("_raycastCollider", &DeathHandler::_raycastCollider);
}

void DeathHandler::Awake() {
    if (!_animalController) _animalController = GetComponentInParent<AnimalController>();
}

void DeathHandler::SetEvents() {
    _wiring.Reset();
    Awake(); // the controller may have been added after this component
    if (AnimalController* animal = _animalController.Get()) _wiring.Add(animal->OnDeath, this, &DeathHandler::Death);
}

const DeathSettings* DeathHandler::Settings() const {
    const AnimalController* animal = _animalController.Get();
    return animal && animal->Config ? &animal->Config->DeathSettings : nullptr;
}

void DeathHandler::Death() {
    if (_raycastCollider) _raycastCollider->SetEnabled(false);
    StartRoutine(DeathRoutine());
}

Routine DeathHandler::DeathRoutine() {
    for (AI::IDeathHandler* hook : GetGameObject().GetComponents<AI::IDeathHandler>()) hook->OnDeath();
    const DeathSettings* settings = Settings();
    co_await WaitSeconds{settings ? settings->TimeToDropLoot : 0};
    CreateLoot();
    co_await WaitSeconds{settings ? settings->TimeToDisappear : 0};
    AnimalController* animal = _animalController.Get();
    if (!animal) co_return;
    GameObject& root = animal->GetGameObject();
    Handle<Transform> body(&root.GetTransform());
    animal->StartRoutine(BraskLibrary::LinearMovement(body, body->Position() - Vector3(0, SinkDepth, 0), SinkSeconds));
    co_await WaitSeconds{RemoveAfterSinkStart};
    Object::Destroy(&root);
}

void DeathHandler::CreateLoot() {
    const DeathSettings* settings = Settings();
    if (!settings) return;
    const Vector3 here = GetTransform().Position();
    for (const LootSettings& loot : settings->LootSettingsList) {
        Random& r = Random::Run();
        const Vector3 at = here + Vector3(r.Range(-1.0f, 1.0f), 3, r.Range(-1.0f, 1.0f));
        GameObject* drop = Engine::Current().Instantiate(loot.Template, nullptr, at, Quaternion(1, 0, 0, 0));
        if (!drop) {
            Log::Warning("{}: no loot template '{}'", GetGameObject().Path(), loot.Template);
            continue;
        }
        // Falls to the snow where it can be picked up.
        if (!drop->GetComponent<Rigidbody>()) drop->AddComponent<Rigidbody>();
        if (auto* pickup = drop->GetComponentInChildren<CollectableResource>(true)) {
            if (loot.Item) pickup->CollectableItem = loot.Item;
            pickup->Quantity = loot.Quantity;
        }
    }
}

namespace AI {

void BleedingComponent::Describe(TypeBuilder<BleedingComponent>& t) {
    t.Field("_animalController", &BleedingComponent::_animalController)
        .Field("_hoursToKill", &BleedingComponent::_hoursToKill)
        .Field("_isActive", &BleedingComponent::_isActive)
        .Field("_shouldBleed", &BleedingComponent::_shouldBleed);
}

void BleedingComponent::Awake() {
    if (!_animalController) _animalController = GetComponentInParent<AnimalController>();
}

void BleedingComponent::SetEvents() {
    _wiring.Reset();
    Awake(); // the controller may have been added after this component
    AnimalController* animal = _animalController.Get();
    if (!animal) return;
    _wiring.Add(animal->GoalChanged, this, &BleedingComponent::OnGoalChanged);
    _wiring.Add(TimeSystem::NewMinute, this, &BleedingComponent::OnNewMinute);
    _wiring.Add(animal->OnDeath, [this] { _shouldBleed = false; });
    OnGoalChanged(animal->Goal());
}

void BleedingComponent::OnGoalChanged(AITarget goal) {
    if (goal != AITarget::Panic || !_animalController) return;
    _shouldBleed = true;
    _damagePerMinute = _animalController->GetMaxHealth() / (_hoursToKill * 60);
}

void BleedingComponent::OnNewMinute(int) {
    if (!_shouldBleed || !_animalController) return;
    HitData hit;
    hit.Damage = _damagePerMinute;
    hit.Attacker = &GetGameObject();
    _animalController->Hit(hit);
}

} // namespace AI
} // namespace fp
