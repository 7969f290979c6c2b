/*
 * Runs a self-renewing chain of lamp blinks. Awake starts it when _isBlinked is set, and Blink
 * plays the animation and buzz, then schedules its own next call. Changes to the sound setting
 * reach the audio source through the PauseUI event while events are attached.
 */
#include "world/Lamp.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/BraskLibrary.h"
#include "foundation/Settings.h"
#include "screens/PauseUI.h"

namespace fp {

FP_REGISTER(Lamp);

void Lamp::Describe(TypeBuilder<Lamp>& t) {
    t.Field("_isBlinked", &Lamp::_isBlinked)
        .Field("_lampAnimator", &Lamp::_lampAnimator)
        .Field("_blinkTimeRange", &Lamp::_blinkTimeRange)
        .Field("_lampAudioSource", &Lamp::_lampAudioSource)
        .Field("_blinkSound", &Lamp::_blinkSound);
    t.Method("Blink", &Lamp::Blink);
}

void Lamp::Awake() {
    if (!Settings::SoundOn() && _lampAudioSource) _lampAudioSource->SetEnabled(false);
    if (_isBlinked) ScheduleBlink();
}

// The delay is drawn afresh for each blink, between 3 and 8 seconds by default; the string matches
// the method name registered in Describe.
void Lamp::ScheduleBlink() { Invoke("Blink", Random::Run().Range(_blinkTimeRange.x, _blinkTimeRange.y)); }

void Lamp::Blink() {
    if (Animator* animator = _lampAnimator.Get()) {
        animator->SetEnabled(true);
        animator->Play(BlinkState, 0, 0);
        StartRoutine(BraskLibrary::WorkingAnimator(Handle<GameObject>(&animator->GetGameObject()), BlinkAnimationTime, false));
    }
    if (AudioSource* source = _lampAudioSource.Get()) {
        source->SetEnabled(Settings::SoundOn());
        if (Settings::SoundOn() && _blinkSound) source->PlayOneShot(_blinkSound);
    }
    // Scheduled outside both checks, so a lamp lacking an animator or audio source keeps its chain
    // going.
    ScheduleBlink();
}

void Lamp::OnChangeSound() {
    if (AudioSource* source = _lampAudioSource.Get()) source->SetEnabled(Settings::SoundOn());
}

void Lamp::SetEvents() { PauseUI::OnChangeSound.Attach(this, &Lamp::OnChangeSound); }

void Lamp::ClearEvents() { PauseUI::OnChangeSound.Detach(this, &Lamp::OnChangeSound); }

} // namespace fp
