#include "screens/SoundSystem.h"

#include "engine/audio/AudioSource.h"
#include "foundation/Settings.h"

namespace fp {

FP_REGISTER(SoundSystem);

void SoundSystem::Describe(TypeBuilder<SoundSystem>& t) {
    t.Field("_clickSound", &SoundSystem::_clickSound)
        .Field("_hurtSound", &SoundSystem::_hurtSound)
        .Field("_collectSound", &SoundSystem::_collectSound)
        .Field("_source", &SoundSystem::_source);
}

void SoundSystem::AfterInit() {
    if (!_source) _source = GetComponent<AudioSource>();
}

void SoundSystem::TryToClick() { TryToPlay(_clickSound); }

void SoundSystem::TryToPlay(const AudioClip& clip) {
    Settings* settings = Settings::Instance();
    if (!clip || !_source || (settings && !settings->Sound())) return;
    _source->PlayOneShot(clip);
}

} // namespace fp
