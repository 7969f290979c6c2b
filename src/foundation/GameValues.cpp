/*
 * Lists the fields of a plain record and of an asset under the names the field registry knows them
 * by; only the asset type is registered by name here, and nothing else runs.
 */
#include "foundation/GameValues.h"

namespace fp {

FP_REGISTER(GeneralGameSettings);

void GameValues::Describe(TypeBuilder<GameValues>& t) {
    t.Field("version", &GameValues::version)
        .Field("showVideo", &GameValues::showVideo)
        .Field("totalCoins", &GameValues::totalCoins)
        .Field("musicVolume", &GameValues::musicVolume)
        .Field("randomText", &GameValues::randomText);
}

void GeneralGameSettings::Describe(TypeBuilder<GeneralGameSettings>& t) {
    t.Field("TutorialScenesName", &GeneralGameSettings::TutorialScenesName)
        .Field("DefaultGameSceneName", &GeneralGameSettings::DefaultGameSceneName)
        .Field("MainMenuSceneName", &GeneralGameSettings::MainMenuSceneName);
}

} // namespace fp
