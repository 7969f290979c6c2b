#include "GameFixture.h"

#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/QualitySystem.h"
#include "foundation/Settings.h"
#include "foundation/VibrateSystem.h"
#include "items/ItemsList.h"
#include "screens/SoundSystem.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "progression/DailyReward.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"
#include "world/BonfireSaveSystem.h"
#include "world/ShelterSaveSystem.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fp::test {

GameFixture::GameFixture() {
    ClearSingletons();
    std::string pattern = (std::filesystem::temp_directory_path() / "fp-game-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    folder = pattern;
    services = std::make_unique<ScopedServices>(folder);
    engine = std::make_unique<Engine>();
}

GameFixture::~GameFixture() {
    engine.reset();
    services.reset();
    ClearSingletons();
    OutsideServices::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void GameFixture::Relaunch() {
    engine.reset();
    services.reset();
    ClearSingletons();
    services = std::make_unique<ScopedServices>(folder);
    engine = std::make_unique<Engine>();
}

void GameFixture::ClearSingletons() {
    SaveSystem::ClearInstance();
    TimeSystem::ClearInstance();
    Initializer::ClearInstance();
    GameController::ClearInstance();
    PlayerLevelSystem::ClearInstance();
    QuestSystem::ClearInstance();
    TaskSystem::ClearInstance();
    BonfireSaveSystem::ClearInstance();
    ShelterSaveSystem::ClearInstance();
    Settings::ClearInstance();
    VibrateSystem::ClearInstance();
    QualitySystem::ClearInstance();
    InternetConnectionSystem::ClearInstance();
    SoundSystem::ClearInstance();
    ItemsList::ClearInstance();
    SaveSystem::TransitionData = {};
    DailyReward::Reset();
}

std::string GameFixture::ReadFile(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void GameFixture::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace fp::test
