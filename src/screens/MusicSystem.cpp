/*
 * Drives two audio sources, one for the day's pieces and one for attack music, from clock,
 * settings and hunting events. Scene entry and hour changes both choose an index into _musicData,
 * kept in _currentPlayedMusic, and both end in PlayMusic, which plays that clip once without
 * looping. A hunter's episode cross-fades the two volumes, and a delayed OnFinishSetAttacker fades
 * them back. Start has to read the designed volumes before the first fade, since fades aim at
 * those values or at zero.
 */
#include "screens/MusicSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "screens/PauseUI.h"
#include "wildlife/AnimalConfig.h"
#include "wildlife/DamageSenseTargetSupplier.h"

#include <algorithm>

namespace fp {

FP_REGISTER(MusicSystem);

void MusicSystem::DailyMusicData::Describe(TypeBuilder<DailyMusicData>& t) {
    t.Field("StartHour", &DailyMusicData::StartHour).Field("Clip", &DailyMusicData::Clip);
}

void MusicSystem::AttackerMusicData::Describe(TypeBuilder<AttackerMusicData>& t) {
    t.Field("Animal", &AttackerMusicData::Animal).Field("Clip", &AttackerMusicData::Clip);
}

void MusicSystem::Describe(TypeBuilder<MusicSystem>& t) {
    t.Field("_type", &MusicSystem::_type)
        .Field("_musicSource", &MusicSystem::_musicSource)
        .Field("_attackerSource", &MusicSystem::_attackerSource)
        .Field("_musicData", &MusicSystem::_musicData)
        .Field("_attackerData", &MusicSystem::_attackerData)
        .ReadOnly("_currentPlayedMusic", &MusicSystem::CurrentPlayedMusic);
    // Invoke is given just a name for these methods, with no callable, so the strings here and
    // there must stay the same.
    t.Method("OnEnterScene", &MusicSystem::OnEnterScene);
    t.Method("PlayMusic", &MusicSystem::PlayMusic);
    t.Method("OnFinishSetAttacker", &MusicSystem::OnFinishSetAttacker);
}

bool MusicSystem::SoundAndMusicOn() {
    // With no Settings instance, sound and music count as on.
    const Settings* settings = Settings::Instance();
    return !settings || (settings->Sound() && settings->Music());
}

void MusicSystem::Start() {
    if (_musicSource) _musicDefaultVolume = _musicSource->volume;
    if (_attackerSource) _attackDefaultVolume = _attackerSource->volume;
    UpdateSoundSettings();
    Invoke("OnEnterScene", Random::Run().Range(MinEnterDelay, MaxEnterDelay));
}

void MusicSystem::OnDestroy() { _wiring.Reset(); }

void MusicSystem::SetEvents() {
    _wiring.Reset();
    _wiring.Add(TimeSystem::NewHour, this, &MusicSystem::OnNewHour);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &MusicSystem::Pause);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &MusicSystem::Resume);
    _wiring.Add(PauseUI::OnChangeSound, this, &MusicSystem::UpdateSoundSettings);
    _wiring.Add(DamageSenseTargetSupplier::OnSetAttacker, this, &MusicSystem::OnSetAttacker);
    _wiring.Add(DamageSenseTargetSupplier::OnClearAttacker, this, &MusicSystem::OnClearAttacker);
}

void MusicSystem::ClearEvents() { _wiring.Reset(); }

void MusicSystem::Pause() {
    if (_musicSource) _musicSource->mute = true;
}

void MusicSystem::Resume() {
    if (_musicSource) _musicSource->mute = false;
}

void MusicSystem::UpdateSoundSettings() {
    if (_musicSource) _musicSource->SetEnabled(_type == AmbientType::Music && SoundAndMusicOn());
}

void MusicSystem::OnEnterScene() {
    const GameController* game = GameController::Instance();
    if (_type != AmbientType::Music || (game && game->IsTutorial)) return;
    const TimeSystem* clock = TimeSystem::Instance();
    // Hour 13 gives 13 / 6 = 2, so the third entry is played whatever its StartHour says. Without
    // a clock the hour counts as 0.
    _currentPlayedMusic = QuarterOf(clock ? clock->ActiveHour() : 0);
    PlayMusic();
}

void MusicSystem::PlayMusic() {
    if (!SoundAndMusicOn() || !_musicSource || !_musicSource->IsActiveAndEnabled()) return;
    // The index can run past the data: hour 20 picks entry 3, which a scene with two pieces does
    // not have.
    if (_currentPlayedMusic < 0 || _currentPlayedMusic >= static_cast<int>(_musicData.size())) {
        Log::Warning("MusicSystem: no music for entry {} (the scene has {}); the day stays quiet", _currentPlayedMusic,
                     _musicData.size());
        return;
    }
    _musicSource->clip = _musicData[static_cast<std::size_t>(_currentPlayedMusic)].Clip;
    _musicSource->loop = false;
    _musicSource->Play();
}

void MusicSystem::OnNewHour(int hour) {
    if (!SoundAndMusicOn() || _type != AmbientType::Music) return;
    // Only an exact StartHour matches. With pieces at 0, 6, 12 and 18, hour 12 picks index 2,
    // while hour 13 returns and leaves the music as it is.
    const auto entry = std::find_if(_musicData.begin(), _musicData.end(), [hour](const DailyMusicData& d) { return d.StartHour == hour; });
    if (entry == _musicData.end()) return;
    _currentPlayedMusic = static_cast<int>(entry - _musicData.begin());
    Invoke("PlayMusic", Random::Run().Range(0.0f, MaxHourDelay));
}

void MusicSystem::Fade(float musicVolume, float attackerVolume) {
    // Old fades are stopped first, or two routines would pull the same volume towards different
    // targets.
    StopRoutine(_musicFade);
    StopRoutine(_attackerFade);
    if (_musicSource) _musicFade = StartRoutine(BraskLibrary::ChangeVolume(_musicSource, musicVolume, FadeTime));
    if (_attackerSource) _attackerFade = StartRoutine(BraskLibrary::ChangeVolume(_attackerSource, attackerVolume, FadeTime));
}

void MusicSystem::OnSetAttacker(AnimalConfig* species) {
    const float now = Time::time();
    // The time starts at -15, so the first hunter passes as soon as the clock is above 0. After
    // one accepted at 20 s, another species is ignored up to and including 35 s.
    if (!SoundAndMusicOn() || now - _lastAttackerTime <= AttackerTimeDelay || species == _lastAttacker) return;
    // Stored before the clip is looked up, so a species without music also uses up the 15 s gap.
    _lastAttacker = species;
    _lastAttackerTime = now;
    const auto entry = std::find_if(_attackerData.begin(), _attackerData.end(),
                                    [species](const AttackerMusicData& d) { return d.Animal == species; });
    if (entry == _attackerData.end() || !_attackerSource) {
        // A hunter without music of its own leaves the day's music as it was.
        OnFinishSetAttacker();
        return;
    }
    // The day's piece is only faded to zero and not stopped, so it runs on underneath and may come
    // back further along.
    Fade(0.0f, _attackDefaultVolume);
    _attackerSource->clip = entry->Clip;
    _attackerSource->loop = false;
    if (_attackerSource->IsActiveAndEnabled()) _attackerSource->Play();
    Invoke("OnFinishSetAttacker", AttackerTimeDelay);
}

void MusicSystem::OnFinishSetAttacker() { Fade(_musicDefaultVolume, 0.0f); }

// Forgetting the species lets the same one bring its music again, but restarting the time makes it
// wait 15 s from here. An episode already playing is not cut short.
void MusicSystem::OnClearAttacker() {
    _lastAttacker = nullptr;
    _lastAttackerTime = Time::time();
}

} // namespace fp
