/*
 * Listens to the game clock between SetEvents and ClearEvents and walks the sound table on every
 * third minute. An entry that passes its gap, hour and chance tests moves this object to a new
 * spot and plays one random clip through the source.
 */
#include "screens/AmbientNatureSoundHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "player/PlayerManager.h"

namespace fp {

FP_REGISTER(AmbientNatureSoundHandler);

void AmbientSound::Describe(TypeBuilder<AmbientSound>& t) {
    t.Field("Sounds", &AmbientSound::Sounds)
        .Field("MinDelayBwSound", &AmbientSound::MinDelayBwSound)
        .Field("SoundChance", &AmbientSound::SoundChance)
        .Field("MinHourToPlay", &AmbientSound::MinHourToPlay)
        .Field("MaxHourToPlay", &AmbientSound::MaxHourToPlay);
}

void AmbientNatureSoundHandler::Describe(TypeBuilder<AmbientNatureSoundHandler>& t) {
    t.Field("_source", &AmbientNatureSoundHandler::_source).Field("_ambientCollection", &AmbientNatureSoundHandler::_ambientCollection);
}

void AmbientNatureSoundHandler::SetEvents() {
    // Dropping the old connection first keeps a repeated call from handling each minute twice.
    _wiring.Reset();
    _wiring.Add(TimeSystem::NewMinute, this, &AmbientNatureSoundHandler::OnNewMinute);
}

void AmbientNatureSoundHandler::ClearEvents() { _wiring.Reset(); }

// Saved up front because playing a sound moves this very transform; without it, the centre would
// drift when there is no player.
void AmbientNatureSoundHandler::Awake() { _home = GetTransform().Position(); }

void AmbientNatureSoundHandler::OnDestroy() { _wiring.Reset(); }

// Called separately for x and z, so neither axis is closer than 5 units. The horizontal distance
// therefore runs from about 7.1 to 28.3 units.
float AmbientNatureSoundHandler::RandomOffset() {
    const float distance = Random::Run().Range(MinOffset, MaxOffset);
    return Random::Run().Range(-1, 1) < 0 ? -distance : distance;
}

void AmbientNatureSoundHandler::OnNewMinute(int minute) {
    const Settings* settings = Settings::Instance();
    if (minute % MinuteStep != 0 || (settings && !settings->Sound()) || !_source) return;
    _soundTimers.resize(_ambientCollection.size(), 0.0f);
    const TimeSystem* clock = TimeSystem::Instance();
    const int hour = clock ? clock->ActiveHour() : 0;
    const float now = Time::realtimeSinceStartup();
    const PlayerManager* player = PlayerManager::Instance();
    for (std::size_t i = 0; i < _ambientCollection.size(); ++i) {
        const AmbientSound& entry = _ambientCollection[i];
        // With a gap of 60 and a last sound at 100 s, the entry still waits at 160 s and passes
        // just after. The hour test does not wrap past midnight, so the minimum hour must not
        // exceed the maximum.
        if (now - _soundTimers[i] <= entry.MinDelayBwSound || hour < entry.MinHourToPlay || hour > entry.MaxHourToPlay) continue;
        // A failed roll leaves the timer alone, so the entry can try again at the next third
        // minute.
        if (Random::Run().Value() >= entry.SoundChance || entry.Sounds.empty()) continue;
        _soundTimers[i] = now;
        const Vector3 around = player ? player->PlayerPosition() : _home;
        GetTransform().SetPosition(around + Vector3(RandomOffset(), Height, RandomOffset()));
        _source->PlayOneShot(Random::Run().Pick(entry.Sounds));
    }
}

} // namespace fp
