/*
 * Wraps the player's health value and decides which events may change it. SetEvents connects
 * sleep, time, revive, refill and food events to their handlers and forwards the value's own death
 * and change events to the static ones; ClearEvents undoes this. Hits and shots pass through
 * DecreaseHealth and its guards, while falls have a narrower guard of their own. Sleep
 * regeneration runs once per game minute at a rate that ignored damage wears down.
 */
#include "player/HealthController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/TimeSystem.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "player/SleepHandler.h"
#include "screens/GameOverUI.h"
#include "screens/HealthView.h"
#include "wildlife/CombatActor.h"

namespace fp {

FP_REGISTER(HealthController);

void HealthController::Describe(TypeBuilder<HealthController>& t) {
    t.Field("_sleepRefillPerMinute", &HealthController::_sleepRefillPerMinute)
        .Field("_maxHealth", &HealthController::_maxHealth)
        .Field("_playerCombatActor", &HealthController::_playerCombatActor)
        .Field("_currentSleepRefillValue", &HealthController::_currentSleepRefillValue)
        .Field("_isSleeping", &HealthController::_isSleeping)
        .Field("_isTutorial", &HealthController::_isTutorial)
        .Field("_isTimeSkipping", &HealthController::_isTimeSkipping)
        .ReadOnly("CurrentHealth", &HealthController::GetAbsoluteHealth)
        .ReadOnly("MaxHealth", &HealthController::GetMaxHealth);
}

void HealthController::Init() {
    // Init must run before SetEvents: a later call would replace the value object, and the
    // forwards attached to the old one's events would not carry over.
    _health = std::make_unique<fp::Health>(_maxHealth);
    _currentSleepRefillValue = _sleepRefillPerMinute;
    if (!_playerCombatActor) {
        CombatActor* actor = GetGameObject().GetComponentInParent<CombatActor>();
        if (!actor) actor = GetGameObject().GetComponentInChildren<CombatActor>(true);
        _playerCombatActor = Handle<CombatActor>(actor);
    }
}

fp::Health& HealthController::Health() {
    if (!_health) Init();
    return *_health;
}

// These const getters cannot create the value, so before Init they report full health.
float HealthController::GetNormalizedHealth() const { return _health ? _health->RelativeHealth() : 1.0f; }
float HealthController::GetAbsoluteHealth() const { return _health ? _health->CurrentValue() : _maxHealth; }
float HealthController::GetMaxHealth() const { return _health ? _health->GetMaxHealth() : _maxHealth; }

EventToken HealthController::SubscribeToHealthChangeEvent(std::function<void(float)> callback) {
    return Health().OnChange.Attach(std::move(callback));
}

void HealthController::UnsubscribeToHealthChangeEvent(EventToken token) { Health().OnChange.Detach(token); }

// --- Damage ------------------------------------------------------------------------------------

void HealthController::DecreaseHealth(float value) {
    fp::Health& health = Health();
    // The skip guard looks at health before the blow. With a maximum of 100, damage of 40 at
    // health 30 still lands and takes it to 0, while at 24 it is ignored.
    if (!_isSleeping && !_isTutorial && (!_isTimeSkipping || health.RelativeHealth() >= LimitToDecreaseOnSkipping)) {
        health.DecreaseHealth(value);
        return;
    }
    // Each ignored drain (one per empty need per minute) slows the sleeper's regeneration; the
    // rate comes back with the next change of the sleep state.
    _currentSleepRefillValue *= IgnoredDamageRefillFactor;
}

void HealthController::OnFallDamage(float value) {
    // An ignored fall raises no event, unlike Hit and OnInteraction, which announce the contact
    // whatever the guard decided.
    if (_isSleeping || _isTutorial) return;
    Health().DecreaseHealth(value);
    OnGettingOutsideDamage.Raise();
}

void HealthController::Hit(const HitData& hitData) {
    // Damage is applied first, so OnHit listeners already read the reduced health. The cloth
    // damage goes out even if the guard ignored the blow.
    DecreaseHealth(hitData.Damage);
    OnHit.Raise(hitData);
    OnClothDamage.Raise(hitData.ClothDamage);
    OnGettingOutsideDamage.Raise();
}

void HealthController::OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet,
                                     GameObject* attacker) {
    const float damage = weapon ? weapon->GetDamage() : 0.0f;
    if (!weapon) Log::Warning("HealthController: a shot without a weapon reached the player; no damage taken");
    DecreaseHealth(damage);
    // The hit record is built only when someone listens. Shots carry no cloth damage, and
    // OnClothDamage is not raised for them.
    if (!OnHit.Empty()) {
        HitData hit;
        hit.Weapon = weapon;
        hit.ShotPosition = shotPosition;
        hit.HitPoint = Handle<Transform>(hitPoint);
        hit.Bullet = Handle<Transform>(bullet);
        hit.Attacker = Handle<GameObject>(attacker);
        hit.Damage = damage;
        hit.ClothDamage = 0;
        OnHit.Raise(hit);
    }
    OnGettingOutsideDamage.Raise();
}

void HealthController::OnUpdateTutorialState(const TutorialStateSetting& setting) {
    // The tutorial shows what damage looks like, although it ignores every other damage.
    if (setting.IsHealthDecrease) Health().DecreaseHealth(TutorialDamage);
}

// --- Regeneration and refills -----------------------------------------------------------------

void HealthController::OnSleepChanged(bool isSleeping, int /*minutes*/) {
    Log::Debug("{}:HealthController:OnSleepChanged", Time::realtimeSinceStartup());
    _isSleeping = isSleeping;
    // Reset on falling asleep and on waking, so wear from one sleep does not carry into the next.
    _currentSleepRefillValue = _sleepRefillPerMinute;
}

void HealthController::OnNewMinute(int /*minute*/) {
    if (_isSleeping) Health().IncreaseHealth(_currentSleepRefillValue);
}

void HealthController::OnRevive() {
    Health().Refill();
    // Animals see the player again.
    if (_playerCombatActor) _playerCombatActor->OnRevive();
}

void HealthController::OnConsume(const Slot& consumedSlot, const ItemUsageController::ConsumeAnswer& answer) {
    fp::Health& health = Health();
    // The limit is the fixed 100, not the value's maximum. At health 80 a restore value of 0.3
    // adds 30, and the value's own clamp stops it at its maximum.
    if (health.CurrentValue() < FoodHealthScale) {
        health.IncreaseHealth(consumedSlot.GetRestoreHealthValue() * FoodHealthScale);
        if (answer) answer(ConsumeResult::Apply);
    } else if (answer) {
        answer(ConsumeResult::Full);
    }
}

// --- Wiring ------------------------------------------------------------------------------------

void HealthController::SetEvents() {
    // Creates the value if Init has not run, since its events are wired below.
    fp::Health& health = Health();
    // Dropping earlier connections first keeps a repeated call from running each handler twice.
    _wiring.Reset();
    _wiring.Add(SleepHandler::OnSleep, this, &HealthController::OnSleepChanged);
    _wiring.Add(GameOverUI::OnRevive, this, &HealthController::OnRevive);
    _wiring.Add(TimeSystem::NewMinute, this, &HealthController::OnNewMinute);
    _wiring.Add(HealthView::OnRVRefillHealth, this, &HealthController::OnHealthRefillRV);
    _wiring.Add(SleepHandler::OnFullRecovery, this, &HealthController::OnHealthRefill);
    _wiring.Add(health.OnDie, this, &HealthController::ForwardDie);
    _wiring.Add(health.OnChange, this, &HealthController::ForwardChange);
    _wiring.Add(ItemUsageController::OnConsume, this, &HealthController::OnConsume);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &HealthController::OnStartSkipping);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &HealthController::OnFinishSkipping);
}

// The sleep, time and food events are static and can outlive this component, so its connections
// are dropped together here.
void HealthController::ClearEvents() { _wiring.Reset(); }

} // namespace fp
