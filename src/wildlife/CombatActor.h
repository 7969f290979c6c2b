// Frostpath: a fighter (every animal and the player): its threat, its current combat goal and
// target, chosen from what its senses answer and its health. The player's has no senses; it is
// there so animals can see, hunt and fear the player.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "wildlife/ICombatActor.h"

#include <optional>

namespace fp {

class DamageSenseTargetSupplier;
class SoundController;

class CombatActor : public Component, public ICombatActor, public IPausable, public IEventable {
    FP_TYPE(CombatActor, Component)
public:
    // ICombatActor
    const CombatActorData& GetCombatActorData() const override;
    void SetCombatActorData(const CombatActorData& data) override { _combatActorData = data; }
    GameObject& GetSceneObject() const override { return GetGameObject(); }
    CombatGoal GetGoal() const override { return _goal; }
    CombatActor* GetTarget() const override { return _target.Get(); }
    IHittable* GetHittable() const override { return _hittable; }
    IHaveHealth* GetHealthObject() const override { return _healthObject; }
    void SetAttacker(GameObject& combatVisionAttacker) override;
    Event<CombatGoal>& GoalChanged() override { return _goalChanged; }
    // By the identity of the scene objects: the order inside a threat bucket and of the senses' tries.
    int CompareTo(const CombatActor& other) const;

    bool CanUpdateGoal() const { return _canUpdateGoal; }
    bool IsActive() const { return _isActive; }

    // Health reached zero: inactive and out of the registry, so animals stop choosing it.
    void Die();
    void OnDeath() { Die(); }
    // The player came back: active and registered again.
    void OnRevive();
    // Chooses goal and target from health and the senses' answers.
    void UpdateGoal();

    void Pause() override { _isActive = false; }
    void Resume() override { _isActive = true; }
    void SetEvents() override;
    void ClearEvents() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<CombatActor>& t);

private:
    void FindParts();
    void Unwire();
    void Register();
    void SetGoal(CombatGoal goal);
    void PlaySound(int type);

    bool _canUpdateGoal = false;
    Handle<DamageSenseTargetSupplier> _damageSense;
    Handle<SoundController> _soundController;
    CombatActorConfig* _config = nullptr;

    // Components of the same object: they live exactly as long as this one.
    IHaveHealth* _healthObject = nullptr;
    ICombatTargetSupplier* _combatTargetSupplier = nullptr;
    IHittable* _hittable = nullptr;

    CombatGoal _goal = CombatGoal::None;
    Handle<CombatActor> _target;
    bool _isActive = true;
    std::optional<CombatActorData> _combatActorData;
    Event<CombatGoal> _goalChanged;
    EventToken _deathToken{}, _healthToken{};
    bool _wired = false;
};

} // namespace fp
