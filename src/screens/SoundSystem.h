// Frostpath: the interface and event sounds (click, hurt, pick-up, eating, crafting), a
// persistent system created at boot. Silent while the player has sound switched off.
#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class AudioSource;

class SoundSystem : public SingletonBehaviour<SoundSystem> {
    FP_TYPE(SoundSystem, Component)
public:
    AudioClip _clickSound = "Click";
    AudioClip _hurtSound = "Hurt";
    AudioClip _collectSound = "Collect";
    Handle<AudioSource> _source; // the system's own source, found on its object when not set

    // The interface click, once, when sound is on.
    void TryToClick();
    // A clip of the game's events (hurt, a pick-up's own clip...), once, when sound is on.
    void TryToPlay(const AudioClip& clip);

    static void Describe(TypeBuilder<SoundSystem>& t);

protected:
    void AfterInit() override;
};

} // namespace fp
