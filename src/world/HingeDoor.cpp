/*
 * Plays door creaks from a per-frame check of the hinge body's spin. Awake picks a starting clip,
 * Start disables a door without a body, and Update plays a clip when the spin and the time since
 * the last creak both pass their limits. Each creak then moves the index on.
 */
#include "world/HingeDoor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Settings.h"

#include <cmath>

namespace fp {

FP_REGISTER(HingeDoor);

void HingeDoor::Describe(TypeBuilder<HingeDoor>& t) {
    t.Field("_rb", &HingeDoor::_rb).Field("_doorSounds", &HingeDoor::_doorSounds).Field("_source", &HingeDoor::_source)
        .ReadOnly("NextSound", &HingeDoor::NextSound);
}

void HingeDoor::Awake() {
    if (!_doorSounds.empty()) _lastDoorSoundNumber = Random::Run().Range(0, static_cast<int>(_doorSounds.size()) - 1);
}

void HingeDoor::Start() {
    // A door with no body cannot swing: it stands as scenery and stays silent.
    if (!_rb) {
        Log::Warning("HingeDoor '{}': no Rigidbody on a hinge; the door is left still and silent", GetGameObject().Path());
        SetEnabled(false);
    }
}

void HingeDoor::Update() {
    Rigidbody* body = _rb.Get();
    AudioSource* source = _source.Get();
    if (!body || !source || _doorSounds.empty()) return;
    if (!Settings::SoundOn()) return;
    // The absolute value lets either swing direction creak; 2.0 itself stays silent, -2.5 passes.
    if (body->IsSleeping() || std::fabs(body->AngularVelocity().y) <= ForceLimit) return;
    const float now = Time::time();
    if (now - _lastSoundTime <= SoundDelay) return;
    _lastSoundTime = now;
    source->PlayOneShot(_doorSounds[static_cast<size_t>(_lastDoorSoundNumber)], SoundVolume);
    // Stepping with wrap-around keeps the index in range: with three clips, 2 is followed by 0.
    _lastDoorSoundNumber = (_lastDoorSoundNumber + 1) % static_cast<int>(_doorSounds.size());
}

} // namespace fp
