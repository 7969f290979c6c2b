// Stand-ins the wildlife tests set by hand: a health bar, and the senses' three answers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "player/IHaveHealth.h"
#include "wildlife/CombatActor.h"

namespace fp::test {

// Values a test writes into the public fields come back through the health and target interfaces,
// with no game logic in between. Writing a new health value raises no event, so a test whose
// listeners must react also has to raise the death or change event itself.
class FakeHealth : public Component, public IHaveHealth {
    FP_TYPE(FakeHealth, Component)
public:
    float normalized = 1;
    Event<> death;
    Event<float> changed;
    EventToken SubscribeToDeathEvent(std::function<void()> f) override { return death.Attach(std::move(f)); }
    void UnsubscribeToDeathEvent(EventToken t) override { death.Detach(t); }
    float GetNormalizedHealth() const override { return normalized; }
    // Follows the fixed maximum of 100 and is not clamped: 0.25 reads as 25, and 1.5 would read as
    // 150.
    float GetAbsoluteHealth() const override { return normalized * 100; }
    float GetMaxHealth() const override { return 100; }
    EventToken SubscribeToHealthChangeEvent(std::function<void(float)> f) override { return changed.Attach(std::move(f)); }
    void UnsubscribeToHealthChangeEvent(EventToken t) override { changed.Detach(t); }
};

class FakeSenses : public Component, public ICombatTargetSupplier {
    FP_TYPE(FakeSenses, Component)
public:
    // Set independently: naming an attacker does not also make it the danger or the victim.
    Handle<CombatActor> danger, victim, attacker;
    CombatActor* GetDangerousTarget() const override { return danger.Get(); }
    CombatActor* GetVictimTarget() const override { return victim.Get(); }
    CombatActor* GetAttackerActor() const override { return attacker.Get(); }
};

} // namespace fp::test
