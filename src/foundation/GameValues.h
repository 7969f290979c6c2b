// Frostpath: two holders of values kept from the game's early days. Nothing makes, reads or saves
// them; the scene names in use come from the scene name list, not from GeneralGameSettings.
#pragma once

#include "engine/core/Asset.h"

#include <string>
#include <vector>

namespace fp {

struct GameValues {
    FP_RECORD(GameValues)
    double version = 0;
    bool showVideo = true;
    int totalCoins = 0;
    float musicVolume = 1;
    std::string randomText = "Random Text";

    static void Describe(TypeBuilder<GameValues>& t);
};

class GeneralGameSettings : public Asset {
    FP_TYPE(GeneralGameSettings, Asset)
public:
    std::vector<std::string> TutorialScenesName;
    std::string DefaultGameSceneName;
    std::string MainMenuSceneName;

    static void Describe(TypeBuilder<GeneralGameSettings>& t);
};

} // namespace fp
