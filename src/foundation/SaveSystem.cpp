#include "foundation/SaveSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/QualitySystem.h"
#include "foundation/RecordEncryption.h"
#include "foundation/TimeSystem.h"
#include "foundation/TransitionManager.h"
#include "items/CollectableObjectsSaveSystem.h"
#include "items/InventoryManager.h"
#include "items/ItemsList.h"
#include "player/PlayerManager.h"
#include "progression/DailyReward.h"
#include "progression/LevelUpWindow.h"
#include "progression/TaskRewardWindow.h"
#include "screens/GameOverUI.h"
#include "progression/PlayerLevelSystem.h"
#include "progression/QuestSystem.h"
#include "progression/TaskSystem.h"
#include "world/BonfireSaveSystem.h"
#include "world/BreakableObjectsSaveSystem.h"
#include "world/QuestObjectsSaveSystem.h"
#include "world/ShelterSaveSystem.h"
#include "world/StoryObjects.h"

#include <cstdlib>
#include <map>

namespace fp {

FP_REGISTER(SaveSystem);

namespace {
// Every record store of the process (the game's, --print-record's, test fixtures') reads and
// writes the game's encrypted form.
const bool encodingRegistered = [] {
    Services::SetRecordEncoderFactory([] { return std::make_shared<EncryptedRecordEncoder>(SaveSystem::RecordPassword()); });
    return true;
}();
} // namespace
// Scene singletons of other subsystems whose slots the scene exit empties.
static const SaveSystem::SceneInstance qualitySlot{"QualitySystem", &QualitySystem::ClearInstance};
static const SaveSystem::SceneInstance playerSlot{"PlayerManager", &PlayerManager::ClearInstance};
static const SaveSystem::SceneInstance itemsSlot{"ItemsList", &ItemsList::ClearInstance};

void TutorialData::Describe(TypeBuilder<TutorialData>& t) {
    t.Field("IsBaseTutorialPassed", &TutorialData::IsBaseTutorialPassed)
        .Field("CurrentTutorialNumber", &TutorialData::CurrentTutorialNumber)
        .Field("NeedsTutorial", &TutorialData::NeedsTutorial)
        .Field("HealthTutorial", &TutorialData::HealthTutorial)
        .Field("RandomContainerTutorial", &TutorialData::RandomContainerTutorial)
        .Field("IsContextTutorialPassed", &TutorialData::IsContextTutorialPassed)
        .Field("CraftTutorial", &TutorialData::CraftTutorial)
        .Field("NotesTutorial", &TutorialData::NotesTutorial)
        .Field("IsCraftTutorialEnabled", &TutorialData::IsCraftTutorialEnabled)
        .Field("IsFirstStageCraftTutorialShowed", &TutorialData::IsFirstStageCraftTutorialShowed)
        .Field("InfoAboutCraftPanelShowed", &TutorialData::InfoAboutCraftPanelShowed)
        .Field("InfoAboutLookAtGroundCraftShowed", &TutorialData::InfoAboutLookAtGroundCraftShowed)
        .Field("IsShopTutorialPassed", &TutorialData::IsShopTutorialPassed)
        .Field("ShopOpeningCount", &TutorialData::ShopOpeningCount)
        .Field("LoadSceneCounter", &TutorialData::LoadSceneCounter);
}

void SaveSystem::Describe(TypeBuilder<SaveSystem>& t) { t.Field("_objectWithSaveList", &SaveSystem::_objectWithSaveList); }

// --- Scene singletons ---------------------------------------------------------------------

namespace {
std::map<std::string, std::function<void()>, std::less<>>& SceneSlots() {
    static std::map<std::string, std::function<void()>, std::less<>> slots;
    return slots;
}

// A scene singleton whose scene is gone still holds its slot; only a live one takes part.
template <class T>
T* LiveInstance() {
    T* t = T::Instance();
    return t && t->Alive() ? t : nullptr;
}

bool IsTestBuild() { return Initializer::CurrentBuildType() == Initializer::BuildTypes::Test; }
} // namespace

SaveSystem::SceneInstance::SceneInstance(std::string typeName, std::function<void()> clearInstance) {
    SceneSlots()[std::move(typeName)] = std::move(clearInstance);
}

const std::vector<std::string>& SaveSystem::SceneInstanceNames() {
    static const std::vector<std::string> names = {
        "PlayerManager", "CollisionHandler", "TimeSkipUI", "ItemsList", "BlackoutUI", "GameController", "CombatActorRegistry",
        "TaskSystem", "QuestSystem", "BonfireSaveSystem", "ShelterSaveSystem", "AISpawnSystem", "RouteAssigner", "QualitySystem"};
    return names;
}

// --- Boot ---------------------------------------------------------------------------------

std::string SaveSystem::RecordPassword() {
    const char* value = std::getenv(RecordPasswordVariable);
    if (value && *value) return value;
    return EncryptedRecordEncoder::DefaultPassword;
}

void SaveSystem::AfterInit() {
    if (!Services::Installed()) {
        Log::Error("Save system started without a record store; nothing will be saved");
        return;
    }
    Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(RecordPassword()));
    _playerLocaltionData = PlayerLocationData{};
    _playerProgressData = PlayerProgressData{};
    _tutorialData = TutorialData{};
    if (GameRecords::Exists(TutorialDataFilename)) _tutorialData = GameRecords::Load<TutorialData>(TutorialDataFilename);
    if (GameRecords::Exists(PlayerProgressDataFilename)) _playerProgressData = GameRecords::Load<PlayerProgressData>(PlayerProgressDataFilename);
}

void SaveSystem::LoadOwnRecords() {
    _playerLocaltionData = GameRecords::Load<PlayerLocationData>(PlayerLocationDataFilename);
    _playerProgressData = GameRecords::Load<PlayerProgressData>(PlayerProgressDataFilename);
    _tutorialData = GameRecords::Load<TutorialData>(TutorialDataFilename);
}

void SaveSystem::WriteOwnRecords() {
    GameRecords::Save(PlayerLocationDataFilename, _playerLocaltionData);
    GameRecords::Save(PlayerProgressDataFilename, _playerProgressData);
    GameRecords::Save(TutorialDataFilename, _tutorialData);
}

void SaveSystem::PlayerProgressSave() { GameRecords::Save(PlayerProgressDataFilename, _playerProgressData); }

// --- Full save ------------------------------------------------------------------------------

void SaveSystem::Save(bool onTransitionBwScenes, bool testButtonSave) {
    if (IsTestBuild() && !testButtonSave) return;

    // Every record below is written aside and put in place together at the end.
    GameRecords::SaveScope scope;
    if (_inventory && _inventoryComponent) _inventory->SaveInventoryData();
    if (TimeSystem* clock = Clock()) clock->SaveTime();
    if (auto* level = LiveInstance<PlayerLevelSystem>()) level->Save();
    for (SavedDataAsset* asset : _objectWithSaveList)
        if (asset) asset->Save();
    if (auto* bonfires = LiveInstance<BonfireSaveSystem>()) bonfires->Save();
    if (auto* shelters = LiveInstance<ShelterSaveSystem>()) shelters->Save();
    if (_breakable) _breakable->Save();
    if (_collectable) _collectable->Save();
    if (_quest) _quest->Save();
    if (auto* tasks = LiveInstance<TaskSystem>()) tasks->Save();
    if (auto* quests = LiveInstance<QuestSystem>()) quests->Save();

    // The pose is taken just before the daily reward, as late as possible.
    if (auto* player = Engine::Current().FindFirst<IPlayerRecords>()) {
        PlayerTransfrom& pose = _playerLocaltionData.CurrentPositionOnScene;
        pose.Position = player->PlayerPosition();
        pose.CharacterRotation = player->CharacterTargetRotation();
        pose.CameraRotation = player->CameraTargetRotation();
        pose.Health = player->CurrentHealth();
    }
    _playerLocaltionData.CurrentScene = SceneManager::ActiveSceneName();
    _playerLocaltionData.IsSaveOnTransitionScene = onTransitionBwScenes;
    DailyReward::Save();
    WriteOwnRecords();

    if (!scope.Commit()) Log::Error("The game could not be saved; the previous save is kept");
    OnSave.Raise();
}

// --- Scene restore --------------------------------------------------------------------------

void SaveSystem::FindSceneSavers() {
    _breakable = Engine::Current().FindFirst<BreakableObjectsSaveSystem>();
    _collectable = nullptr;
    _quest = nullptr;
    if (_breakable) {
        _collectable = _breakable->GetComponent<CollectableObjectsSaveSystem>();
        _quest = _breakable->GetComponent<QuestObjectsSaveSystem>();
    }
}

void SaveSystem::OnLoadScene(IInventoryRecords* inventory, TimeSystem* time) {
    FindSceneSavers();
    _inventory = inventory;
    _inventoryComponent = dynamic_cast<Component*>(inventory);
    _timeSystem = time;
    _timeSystemHandle = static_cast<Component*>(time);

    auto* bonfires = LiveInstance<BonfireSaveSystem>();
    auto* shelters = LiveInstance<ShelterSaveSystem>();
    auto* tasks = LiveInstance<TaskSystem>();
    auto* quests = LiveInstance<QuestSystem>();

    if (CheckHavingSave()) {
        if (TimeSystem* clock = Clock()) clock->LoadTime();
        LoadOwnRecords();
        const std::string active = SceneManager::ActiveSceneName();
        auto* player = Engine::Current().FindFirst<IPlayerRecords>();
        const PlayerTransfrom& pose = _playerLocaltionData.CurrentPositionOnScene;
        if (player) {
            if (_playerLocaltionData.CurrentScene == active) {
                player->LoadPose(pose.Position, pose.CharacterRotation, pose.CameraRotation);
            } else {
                // Arrived on a trip: the arrival point for the scene the player came from.
                GameController* controller = LiveInstance<GameController>();
                TransitionManager* arrivals = controller ? controller->TransitionManagerOf() : nullptr;
                GameObject* point = arrivals ? arrivals->GetPoint(TransitionData.From) : nullptr;
                if (point) {
                    player->PlaceAtArrival(point->GetTransform().Position(), point->GetTransform().EulerAngles());
                } else {
                    Log::Warning("Scene '{}' has no arrival point; the player starts at the scene's start point", active);
                }
            }
            player->LoadHealth(pose.Health);
        }
        if (_inventory && _inventoryComponent) _inventory->LoadInventoryData();
        for (SavedDataAsset* asset : _objectWithSaveList)
            if (asset) asset->Load();
        if (bonfires) bonfires->Load();
        if (shelters) shelters->Load();
        if (_breakable) _breakable->Load();
        if (_collectable) _collectable->Load();
        if (_quest) _quest->Load();
        if (tasks) tasks->Load();
        if (quests) quests->Load();
    } else {
        for (SavedDataAsset* asset : _objectWithSaveList)
            if (asset) asset->Refill();
        // The scene's starting state becomes its stored state.
        if (bonfires) bonfires->Save();
        if (shelters) shelters->Save();
        if (_breakable) _breakable->Save();
        if (_collectable) _collectable->Save();
        if (_quest) _quest->Load();
        if (tasks) tasks->Load();
        if (quests) quests->Load();
        DailyReward::Save();
    }
    if (_tutorialData.IsBaseTutorialPassed)
        if (auto* internet = LiveInstance<InternetConnectionSystem>()) internet->SetCheckEvents();
    if (TimeSystem* clock = Clock()) clock->Resume();
    OnFinishLoading.Raise();
}

TimeSystem* SaveSystem::Clock() const {
    if (_timeSystem && _timeSystemHandle) return _timeSystem;
    return LiveInstance<TimeSystem>();
}

bool SaveSystem::CheckHavingSave() const { return GameRecords::Exists(PlayerLocationDataFilename); }

// --- New game, reload, continue, scene exit -------------------------------------------------

void SaveSystem::ClearSave() {
    if (TimeSystem* clock = Clock()) clock->ClearTime();
    if (!IsTestBuild()) ClearInstances();
    GameRecords::DeleteIfExists(PlayerLocationDataFilename);
    _playerLocaltionData = PlayerLocationData{};
    if (auto* level = LiveInstance<PlayerLevelSystem>()) level->Clear();
    // Bought and level-up coins survive a new game; the next save writes the record.
    _playerProgressData.MoneyFromRV = 0;
    _playerProgressData.MoneyFromContainers = 0;
    _playerProgressData.MoneyFromTasks = 0;
    for (SavedDataAsset* asset : _objectWithSaveList)
        if (asset) asset->Refill();

    // The numbered records of containers, bonfires and shelters stay: without their count
    // record nothing reads them.
    for (Initializer::SceneNames scene : Initializer::AllScenes) {
        const std::string name(EnumName(scene));
        for (const char* kind : {"CollectableObjectsData", "Container", "Bonfire", "Shelter", "BreakableObjectsData"})
            GameRecords::DeleteIfExists(name + kind);
    }
    for (const char* key : {"TaskSystem", "QuestSystemPlayerData", "QuestSystemServiceData", "RandomChestData"})
        GameRecords::DeleteIfExists(key);
    GateKPP::Clear();
    BuildableObject::Clear();
    HeatableObject::Clear();
    Elevator::Clear();
    WinchHolder::Clear();
    SafeSaver::Clear();
    if (Services::Installed()) {
        Services::Prefs().DeleteKey("ViewedNotes");
        Services::Prefs().DeleteKey("TotalNotes");
    }
}

void SaveSystem::ClearTutorialSave() {
    GameRecords::DeleteIfExists(TutorialDataFilename);
    _tutorialData = TutorialData{};
}

void SaveSystem::TryToLoadScene() {
    ClearInstances();
    if (CheckHavingSave()) {
        LoadOwnRecords();
        const std::string& scene = _playerLocaltionData.CurrentScene;
        if (SceneManager::SceneExists(scene)) {
            SceneManager::LoadScene(scene);
            return;
        }
        // A save naming no scene of this game cannot be entered; the current scene is safer.
        Log::Warning("Saved scene '{}' does not exist; reloading the current scene", scene);
    } else {
        Log::Warning("Не найдено сцены для загрузки, перезагружаем текущую");
    }
    if (TimeSystem* clock = Clock()) clock->ClearTime();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

void SaveSystem::ReadyToLoadGame() {
    ClearInstances();
    if (!CheckHavingSave()) return;
    LoadOwnRecords();
    TransitionData.From = SceneManager::ActiveSceneName();
    TransitionData.To = _playerLocaltionData.CurrentScene;
}

void SaveSystem::ClearInstances() {
    GameController::DeinitializeEvents();
    for (const std::string& name : SceneInstanceNames()) {
        auto it = SceneSlots().find(name);
        if (it != SceneSlots().end()) it->second();
    }
}

// The coin events of the subsystems built so far; the shop's, the containers' and the
// pick-ups' join here as those are built.
void SaveSystem::SetEvents() {
    InventoryManager::OnGettingMoney.Attach(this, &SaveSystem::AddContainerMoney);
    GameOverUI::OnRemoveMoney.Attach(this, &SaveSystem::DecreaseMoney);
    GameOverUI::OnAddInAppMoney.Attach(this, &SaveSystem::AddInAppMoney);
    TaskRewardWindow::AddTaskRewardMoney.Attach(this, &SaveSystem::AddTaskMoney);
    TaskRewardWindow::AddTaskRewardRVMoney.Attach(this, &SaveSystem::AddTaskMoney);
    LevelUpWindow::AddPlayerLevelRewardWindow.Attach(this, &SaveSystem::AddLevelUpMoney);
}

void SaveSystem::ClearEvents() {
    InventoryManager::OnGettingMoney.Detach(this, &SaveSystem::AddContainerMoney);
    GameOverUI::OnRemoveMoney.Detach(this, &SaveSystem::DecreaseMoney);
    GameOverUI::OnAddInAppMoney.Detach(this, &SaveSystem::AddInAppMoney);
    TaskRewardWindow::AddTaskRewardMoney.Detach(this, &SaveSystem::AddTaskMoney);
    TaskRewardWindow::AddTaskRewardRVMoney.Detach(this, &SaveSystem::AddTaskMoney);
    LevelUpWindow::AddPlayerLevelRewardWindow.Detach(this, &SaveSystem::AddLevelUpMoney);
}

} // namespace fp
