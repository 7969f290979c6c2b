// Frostpath: the player's health. Guards damage while the player sleeps, while time is skipped
// and during the tutorial; regenerates while asleep; takes falls, hits, shots and the drain of
// empty needs; heals from food; refills on revive, rewarded advert and full recovery; and
// announces the player's death.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "player/ConsumeResult.h"
#include "player/Health.h"
#include "player/IHaveHealth.h"
#include "player/IHittable.h"
#include "player/ItemUsageController.h"
#include "progression/ITutoriable.h"

#include <memory>

namespace fp {

class CombatActor;

class HealthController : public Component, public IEventable, public IHaveHealth, public IHittable, public ITutoriable {
    FP_TYPE(HealthController, Component)
public:
    // Below this normalized health, damage is ignored while time is skipped.
    static constexpr float LimitToDecreaseOnSkipping = 0.25f;

    static inline Event<> OnDie;
    static inline Event<float> OnChange; // the normalized health
    // A fall, hit or shot reached the player, also when its damage was ignored.
    static inline Event<> OnGettingOutsideDamage;
    // Damage a blow carries for the worn clothes.
    static inline Event<float> OnClothDamage;
    Event<const HitData&> OnHit;

    // The player hub calls this once, before the scene's events are set: full health.
    void Init();

    // The value object; Init creates it (a component used before Init gets one on first use).
    fp::Health& Health();
    float CurrentValue() { return Health().CurrentValue(); }
    // Scene restore.
    void LoadHealth(float health) { Health().SetHealth(health); }

    // The guarded damage entry: empty needs, hits and shots.
    void DecreaseHealth(float value);
    // From the movement controller; the time-skip guard does not apply to falls.
    void OnFallDamage(float value);

    void OnSleepChanged(bool isSleeping, int minutes);
    void OnNewMinute(int minute);
    void OnStartSkipping() { _isTimeSkipping = true; }
    void OnFinishSkipping() { _isTimeSkipping = false; }
    void OnRevive();
    void OnHealthRefill() { Health().Refill(); }
    void OnHealthRefillRV() { Health().IncreaseHealth(RewardedRefill); }
    // Food heals by its health value; while hurt every food counts as used.
    void OnConsume(const Slot& consumedSlot, const ItemUsageController::ConsumeAnswer& answer);

    float CurrentSleepRefillValue() const { return _currentSleepRefillValue; }
    bool IsSleeping() const { return _isSleeping; }
    bool IsTutorial() const { return _isTutorial; }
    bool IsTimeSkipping() const { return _isTimeSkipping; }

    // IEventable
    void SetEvents() override;
    void ClearEvents() override;

    // IHaveHealth
    EventToken SubscribeToDeathEvent(std::function<void()> callback) override { return OnDie.Attach(std::move(callback)); }
    void UnsubscribeToDeathEvent(EventToken token) override { OnDie.Detach(token); }
    float GetNormalizedHealth() const override;
    float GetAbsoluteHealth() const override;
    float GetMaxHealth() const override;
    EventToken SubscribeToHealthChangeEvent(std::function<void(float)> callback) override;
    void UnsubscribeToHealthChangeEvent(EventToken token) override;

    // IHittable
    void OnInteraction(IWeapon* weapon, const Vector3& shotPosition, Transform* hitPoint, Transform* bullet,
                       GameObject* attacker) override;
    void Hit(const HitData& hitData) override;
    Event<const HitData&>& OnHitEvent() override { return OnHit; }

    // ITutoriable
    void OnStartTutorial() override { _isTutorial = true; }
    void OnUpdateTutorialState(const TutorialStateSetting& setting) override;
    void OnFinishTutorial() override { _isTutorial = false; }

    static void Describe(TypeBuilder<HealthController>& t);

private:
    // Food healing and the rewarded refill are absolute, sized for a maximum of 100.
    static constexpr float FoodHealthScale = 100.0f;
    static constexpr float RewardedRefill = 33.0f;
    static constexpr float TutorialDamage = 67.0f;
    static constexpr float IgnoredDamageRefillFactor = 0.99f;

    void ForwardDie() { OnDie.Raise(); }
    void ForwardChange(float normalized) { OnChange.Raise(normalized); }

    float _sleepRefillPerMinute = 1;
    float _maxHealth = 100;
    // The player's entry among the combat actors; found on the player when not set.
    Handle<CombatActor> _playerCombatActor;
    std::unique_ptr<fp::Health> _health;
    float _currentSleepRefillValue = 0;
    bool _isSleeping = false;
    bool _isTutorial = false;
    bool _isTimeSkipping = false;
    EventConnections _wiring;
};

} // namespace fp
