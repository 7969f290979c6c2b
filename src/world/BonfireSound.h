// Frostpath: a bonfire's crackle, heard only within its source's reach while the fire burns.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class AudioSource;
class BonfireHealth;

class BonfireSound : public Component, public IEventable, public IPausable {
    FP_TYPE(BonfireSound, Component)
public:
    static constexpr float CheckPlayerPosTime = 0.5f;

    Handle<AudioSource> _idleSource;

    void Init(BonfireHealth* health);
    // Switches the crackle by the player's distance and looks again in half a second; one check
    // is pending at most, however often the fire is relit or resumed.
    void CheckPlayerNearBonfire();

    void Pause() override;
    void Resume() override;
    void SetEvents() override {}
    void ClearEvents() override;

    static void Describe(TypeBuilder<BonfireSound>& t);

private:
    void OnDeath();
    void OnAlive();
    void ScheduleCheck();
    void SetSource(bool enabled);

    Handle<BonfireHealth> _health;
    bool _isPauseActive = false;
};

} // namespace fp
