#include "foundation/Settings.h"

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "foundation/GameRecords.h"

namespace fp {

FP_REGISTER(Settings);

void Settings::SettingsData::Describe(TypeBuilder<SettingsData>& t) {
    t.Field("Sound", &SettingsData::Sound)
        .Field("Vibrate", &SettingsData::Vibrate)
        .Field("Quality", &SettingsData::Quality)
        .Field("RateDone", &SettingsData::RateDone)
        .Field("SensivityLevel", &SettingsData::SensivityLevel)
        .Field("FPS", &SettingsData::FPS)
        .Field("AutoAim", &SettingsData::AutoAim)
        .Field("Music", &SettingsData::Music);
}

void Settings::Describe(TypeBuilder<Settings>& t) { t.Field("Data", &Settings::Data); }

void Settings::AfterInit() {
    // A record that exists but cannot be read (and has no readable backup) was put aside by the
    // store with a log line; the player then starts from the defaults, as on a first launch.
    Json stored;
    if (GameRecords::LoadJson(SettingsDataFilename, stored)) {
        Data = SettingsData{};
        ReadContext ctx;
        ctx.source = "record " + std::string(SettingsDataFilename);
        TypeOf<SettingsData>().Read(&Data, stored, ctx);
        return;
    }
    Data = SettingsData{};
    Data.Quality = QualityTypes::Middle;
    QualitySettings::SetQualityLevel(1, true);
    Save();
}

void Settings::Save() {
    if (!GameRecords::Save(SettingsDataFilename, Data)) Log::Error("Settings: the record could not be saved");
}

} // namespace fp
