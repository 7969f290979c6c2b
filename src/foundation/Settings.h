// Frostpath: the player's choices (sound, vibration, graphics tier, sensitivity, frame rate...)
// in the record "Settings", created second at boot.
#pragma once

#include "foundation/SingletonBehaviour.h"

#include <string_view>

namespace fp {

enum class QualityTypes { Low = 0, Middle = 1, High = 2, Ultra = 3 };

class Settings : public SingletonBehaviour<Settings> {
    FP_TYPE(Settings, Component)
public:
    static constexpr std::string_view SettingsDataFilename = "Settings";

    struct SettingsData {
        FP_RECORD(SettingsData)
        bool Sound = true;
        bool Vibrate = true;
        QualityTypes Quality = QualityTypes::Middle;
        bool RateDone = false;
        int SensivityLevel = 5;
        int FPS = 60;
        bool AutoAim = true;
        bool Music = true;
        static void Describe(TypeBuilder<SettingsData>& t);
    };

    SettingsData Data;

    bool Sound() const { return Data.Sound; }
    // Sound plays unless the player switched it off; a scene without settings (a test bench) has it on.
    static bool SoundOn() { return !Instance() || Instance()->Sound(); }
    bool Vibrate() const { return Data.Vibrate; }
    bool Music() const { return Data.Music; }

    // Writes the record; the pause window, the settings screen and the rating prompt call it.
    void Save();

    static void Describe(TypeBuilder<Settings>& t);

protected:
    void AfterInit() override;
};

} // namespace fp

FP_ENUM_NAMES(fp::QualityTypes, Low, Middle, High, Ultra)
