// Delayed switches on animators and audio sources.
#include "foundation/BraskLibrary.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "foundation/BraskLibraryFrame.h"

namespace fp {

using namespace brask;

// Each routine here waits out its delay and, if the target still exists, makes one change to it,
// so a target destroyed in the meantime ends the routine quietly.
Routine BraskLibrary::ChangeAudioSource(Handle<AudioSource> audio, float time, bool status) {
    return DelayedAction(audio, time, [status](AudioSource& a) { a.SetEnabled(status); });
}

// The Animator is looked up after the wait, so one added or removed during it is taken into
// account.
Routine BraskLibrary::WorkingAnimator(Handle<GameObject> t, float time, bool status) {
    co_await WaitSeconds{time};
    if (!t) co_return;
    if (auto* animator = t->GetComponent<Animator>()) animator->SetEnabled(status);
    else Log::Warning("WorkingAnimator: '{}' has no Animator", t->Path());
}

Routine BraskLibrary::PlayAnimatorWithDelay(Handle<Animator> g, float delay, std::string animationName) {
    return DelayedAction(g, delay, [animationName](Animator& a) { a.Play(animationName); });
}

} // namespace fp
