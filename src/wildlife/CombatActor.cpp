/*
 * Picks a combat goal and target from normalized health and the target supplier's answers, and
 * raises an event when the goal changes. UpdateGoal runs each frame while the actor is active and
 * may update its goal, and also on health changes and from SetEvents. Start finds the sibling
 * components and joins the registry; Die and OnDestroy leave it, and OnRevive joins again.
 */
#include "wildlife/CombatActor.h"

#include "player/IHaveHealth.h"
#include "player/IHittable.h"
#include "screens/SoundController.h"
#include "wildlife/CombatActorRegistry.h"
#include "wildlife/DamageSenseTargetSupplier.h"

#include <glm/gtx/norm.hpp>

namespace fp {

FP_REGISTER(CombatActor);
FP_REGISTER(CombatActorConfig);

void CombatActorData::Describe(TypeBuilder<CombatActorData>& t) {
    t.Field("Threat", &CombatActorData::Threat)
        .Field("AttackUntilLowHealth", &CombatActorData::AttackUntilLowHealth)
        .Field("AttackRange", &CombatActorData::AttackRange)
        .Field("IsPanicModeEnabled", &CombatActorData::IsPanicModeEnabled)
        .Field("PanicModeThreshold", &CombatActorData::PanicModeThreshold);
}

void CombatActorConfig::Describe(TypeBuilder<CombatActorConfig>& t) { t.Field("Data", &CombatActorConfig::Data); }

void CombatActor::Describe(TypeBuilder<CombatActor>& t) {
    t.Field("_canUpdateGoal", &CombatActor::_canUpdateGoal)
        .Field("_damageSense", &CombatActor::_damageSense)
        .Field("_soundController", &CombatActor::_soundController)
        .Field("CombatActorConfig", &CombatActor::_config)
        .Field("_goal", &CombatActor::_goal)
        .Field("_isActive", &CombatActor::_isActive);
}

const CombatActorData& CombatActor::GetCombatActorData() const {
    // Static, so the reference returned when there is neither set data nor a config stays valid
    // after the call.
    static const CombatActorData kNone;
    if (_combatActorData) return *_combatActorData;
    return _config ? _config->Data : kNone;
}

int CombatActor::CompareTo(const CombatActor& other) const {
    const uint64_t a = GetGameObject().InstanceId(), b = other.GetGameObject().InstanceId();
    // Compared rather than subtracted: the difference of two unsigned 64-bit ids need not fit an
    // int.
    return a < b ? -1 : (a > b ? 1 : 0);
}

void CombatActor::FindParts() {
    GameObject& g = GetGameObject();
    _healthObject = g.GetComponent<IHaveHealth>();
    _combatTargetSupplier = g.GetComponent<ICombatTargetSupplier>();
    _hittable = g.GetComponent<IHittable>();
    if (!_damageSense) _damageSense = g.GetComponent<DamageSenseTargetSupplier>();
    if (!_soundController) _soundController = g.GetComponent<SoundController>();
}

void CombatActor::Start() {
    FindParts();
    Register();
    _isActive = true;
}

void CombatActor::Register() {
    if (CombatActorRegistry* registry = CombatActorRegistry::Instance()) registry->Register(*this);
}

void CombatActor::OnDestroy() {
    // The health callbacks capture this, so they have to go before the object does.
    Unwire();
    CombatActorRegistry* registry = CombatActorRegistry::Instance();
    // Die may have taken the actor out already, hence the Contains check.
    if (registry && registry->Contains(*this)) registry->Unregister(this);
}

void CombatActor::Update() {
    if (_isActive && _canUpdateGoal) UpdateGoal();
}

void CombatActor::SetAttacker(GameObject& combatVisionAttacker) {
    if (_isActive && _damageSense) _damageSense->SetAttacker(&combatVisionAttacker);
}

void CombatActor::Die() {
    _isActive = false;
    if (CombatActorRegistry* registry = CombatActorRegistry::Instance()) registry->Unregister(this);
}

void CombatActor::OnRevive() {
    _isActive = true;
    Register();
}

void CombatActor::SetEvents() {
    Unwire();
    // SetEvents can come before Start, when the parts have not been looked up yet.
    if (!_healthObject) FindParts();
    if (_healthObject) {
        _deathToken = _healthObject->SubscribeToDeathEvent([this] { Die(); });
        _healthToken = _healthObject->SubscribeToHealthChangeEvent([this](float) { UpdateGoal(); });
        _wired = true;
    }
    UpdateGoal();
}

void CombatActor::ClearEvents() {
    Unwire();
    // The health object is known here only by its interface; the cast finds out whether it has
    // events of its own to clear.
    if (auto* eventable = dynamic_cast<IEventable*>(_healthObject)) eventable->ClearEvents();
}

void CombatActor::Unwire() {
    if (!_wired || !_healthObject) return;
    // Cleared so that a second call returns early and each token is given back once.
    _wired = false;
    _healthObject->UnsubscribeToDeathEvent(_deathToken);
    _healthObject->UnsubscribeToHealthChangeEvent(_healthToken);
}

void CombatActor::PlaySound(int type) {
    if (_soundController) _soundController->PlayEvent(static_cast<SoundEventType>(type));
}

void CombatActor::UpdateGoal() {
    const CombatActorData& data = GetCombatActorData();
    // Without a health object the actor counts as unhurt.
    const float health = _healthObject ? _healthObject->GetNormalizedHealth() : 1.0f;
    // Panic comes before everything else. With PanicModeThreshold 0.2 and AttackUntilLowHealth
    // 0.5, health 0.15 panics, while 0.4 hides from a known attacker or, with none, goes on to the
    // checks below.
    if (data.IsPanicModeEnabled && health <= data.PanicModeThreshold) {
        SetGoal(CombatGoal::Panic); // the target stays whatever it was
        return;
    }
    if (health <= data.AttackUntilLowHealth && _combatTargetSupplier) {
        if (CombatActor* attacker = _combatTargetSupplier->GetAttackerActor()) {
            // The target is set before SetGoal here and below because listeners read it during the
            // event, as AttackHandler::ShouldAttack does.
            _target = attacker;
            SetGoal(CombatGoal::Hide);
            return;
        }
    }
    if (!_combatTargetSupplier) {
        _target.Reset();
        SetGoal(CombatGoal::None);
        return;
    }
    // Danger is asked before prey, so an actor that senses both hides.
    if (CombatActor* danger = _combatTargetSupplier->GetDangerousTarget()) {
        _target = danger;
        SetGoal(CombatGoal::Hide);
        return;
    }
    if (CombatActor* victim = _combatTargetSupplier->GetVictimTarget()) {
        const float d2 = glm::distance2(GetTransform().Position(), victim->GetTransform().Position());
        // With an AttackRange of 2, a victim 1.5 away (2.25 against 4) is attacked and one 3 away
        // (9 against 4) is followed.
        if (d2 <= data.AttackRange * data.AttackRange) {
            _target = victim;
            SetGoal(CombatGoal::Attack);
        } else {
            // The comparison needs the old target, so it must stay above the assignment. A new
            // victim gets SpottedVictim once; later updates that still follow it ask for
            // ReadyForAttack.
            PlaySound(static_cast<int>(victim == _target.Get() ? SoundEventType::ReadyForAttack : SoundEventType::SpottedVictim));
            _target = victim;
            SetGoal(CombatGoal::Follow);
        }
        return;
    }
    _target.Reset();
    SetGoal(CombatGoal::None);
}

void CombatActor::SetGoal(CombatGoal goal) {
    // A new target under an unchanged goal raises no event, so users of the target have to call
    // GetTarget each time instead of keeping it.
    if (goal == _goal) return;
    _goal = goal;
    _goalChanged.Raise(goal);
}

} // namespace fp
