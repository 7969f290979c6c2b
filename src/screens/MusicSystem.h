// Frostpath: a game scene's music. Each quarter of the day has its piece, started when the scene
// is entered and again at its hour; an animal that starts hunting the player brings in its own
// attack music for a while, cross-faded, and not again for the same species in a row or within
// 15 s. Skips and the pause silence the music without stopping it, and it follows the sound and
// music settings.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"

#include <vector>

namespace fp {

class AnimalConfig;
class AudioSource;

class MusicSystem : public Component, public IEventable, public IPausable {
    FP_TYPE(MusicSystem, Component)
public:
    enum class AmbientType : int { None = 0, Music = 1 };

    // The piece that starts at StartHour; entry k is also the k-th quarter's on entering a scene.
    struct DailyMusicData {
        FP_RECORD(DailyMusicData)
        int StartHour = 0;
        AudioClip Clip;
        static void Describe(TypeBuilder<DailyMusicData>& t);
    };
    struct AttackerMusicData {
        FP_RECORD(AttackerMusicData)
        AnimalConfig* Animal = nullptr;
        AudioClip Clip;
        static void Describe(TypeBuilder<AttackerMusicData>& t);
    };

    static constexpr float AttackerTimeDelay = 15.0f; // an episode's length, and the gap between two
    static constexpr float FadeTime = 2.0f;
    static constexpr float MinEnterDelay = 1.0f, MaxEnterDelay = 5.0f;
    static constexpr float MaxHourDelay = 10.0f;

    AmbientType _type = AmbientType::Music;
    Handle<AudioSource> _musicSource;
    Handle<AudioSource> _attackerSource;
    std::vector<DailyMusicData> _musicData;
    std::vector<AttackerMusicData> _attackerData;

    // The quarter of the day an hour falls in: 0 for 0-5, 1 for 6-11, 2 for 12-17, 3 for 18-23.
    static int QuarterOf(int hour) { return hour / 6; }

    void Start() override;
    void SetEvents() override;
    void ClearEvents() override;
    // Silence the music source (the attack music plays on).
    void Pause() override;
    void Resume() override;

    // The music source plays only in a music scene with both sound and music on.
    void UpdateSoundSettings();
    void OnEnterScene();
    void PlayMusic();
    void OnNewHour(int hour);
    void OnSetAttacker(AnimalConfig* species);
    void OnFinishSetAttacker();
    void OnClearAttacker();

    int CurrentPlayedMusic() const { return _currentPlayedMusic; }

    void OnDestroy() override;
    static void Describe(TypeBuilder<MusicSystem>& t);

private:
    static bool SoundAndMusicOn();
    // Fades the two sources to their targets, replacing the fades still running.
    void Fade(float musicVolume, float attackerVolume);

    float _musicDefaultVolume = 1;
    float _attackDefaultVolume = 1;
    AnimalConfig* _lastAttacker = nullptr;
    float _lastAttackerTime = -AttackerTimeDelay;
    int _currentPlayedMusic = 0;
    RoutineHandle _musicFade, _attackerFade;
    EventConnections _wiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::MusicSystem::AmbientType, None, Music)
