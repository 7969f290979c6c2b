/*
 * Runs the save cycle around three records kept in memory: location, money and tutorial. AfterInit
 * reads the last two at boot, and SetEvents connects the money sources to the money record.
 * OnLoadScene then restores a saved game or starts a first visit, and Save writes everything as
 * one batch. Saving, restoring, first visits and the new-game wipe all go through Walk, which
 * merges the save system's own steps with the declared participants and runs one kind of step in
 * save order.
 */
#include "foundation/SaveSystem.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runner/Services.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/MoneySource.h"
#include "foundation/RecordEncryption.h"
#include "foundation/SaveParticipant.h"
#include "foundation/TimeSystem.h"
#include "foundation/TransitionManager.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace fp {

FP_REGISTER(SaveSystem);

namespace {
// Every record store of the process (the game's, --print-record's, test fixtures') reads and
// writes the game's encrypted form.
const bool encodingRegistered = [] {
    // The password is looked up when a store asks for its encoder, not when the factory is
    // registered during static initialisation.
    Services::SetRecordEncoderFactory([] { return std::make_shared<EncryptedRecordEncoder>(SaveSystem::RecordPassword()); });
    return true;
}();
} // namespace

// The names tie the fields to stored records: under a changed name, the value in an existing
// record would no longer be found.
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
// Created on first use, because SceneInstance objects at namespace scope in other .cpp files fill
// it during static initialisation.
std::map<std::string, std::function<void()>, std::less<>>& SceneSlots() {
    static std::map<std::string, std::function<void()>, std::less<>> slots;
    return slots;
}

bool IsTestBuild() { return Initializer::CurrentBuildType() == Initializer::BuildTypes::Test; }
} // namespace

// Assigned by name, so a second registration under the same name replaces the first.
SaveSystem::SceneInstance::SceneInstance(std::string typeName, std::function<void()> clearInstance) {
    SceneSlots()[std::move(typeName)] = std::move(clearInstance);
}

// Fixes which slots ClearInstances empties and in what order. Registering a slot is not enough: a
// type missing from this list keeps its instance.
const std::vector<std::string>& SaveSystem::SceneInstanceNames() {
    static const std::vector<std::string> names = {
        "PlayerManager", "CollisionHandler", "TimeSkipUI", "ItemsList", "BlackoutUI", "GameController", "CombatActorRegistry",
        "TaskSystem", "QuestSystem", "BonfireSaveSystem", "ShelterSaveSystem", "AISpawnSystem", "RouteAssigner", "QualitySystem",
        "SkillSystem"};
    return names;
}

// --- Boot ---------------------------------------------------------------------------------

std::string SaveSystem::RecordPassword() {
    const char* value = std::getenv(RecordPasswordVariable);
    // A variable that is set but empty counts as unset.
    if (value && *value) return value;
    return EncryptedRecordEncoder::DefaultPassword;
}

// The records go back to defaults first, so a missing one leaves a fresh record rather than old
// values. The location record is not read here; LoadOwnRecords fetches it once a saved game is
// entered.
void SaveSystem::AfterInit() {
    if (!Services::Installed()) {
        Log::Error("Save system started without a record store; nothing will be saved");
        return;
    }
    // Set ahead of the loads below, since the stored records are in the encrypted form.
    Services::Records().SetEncoder(std::make_shared<EncryptedRecordEncoder>(RecordPassword()));
    _playerLocaltionData = PlayerLocationData{};
    _playerProgressData = PlayerProgressData{};
    _tutorialData = TutorialData{};
    if (GameRecords::Exists(TutorialDataFilename)) _tutorialData = GameRecords::Load<TutorialData>(TutorialDataFilename);
    if (GameRecords::Exists(PlayerProgressDataFilename)) _playerProgressData = GameRecords::Load<PlayerProgressData>(PlayerProgressDataFilename);
}

// Replaces all three records in memory. The callers here first check that a saved game exists.
void SaveSystem::LoadOwnRecords() {
    _playerLocaltionData = GameRecords::Load<PlayerLocationData>(PlayerLocationDataFilename);
    _playerProgressData = GameRecords::Load<PlayerProgressData>(PlayerProgressDataFilename);
    _tutorialData = GameRecords::Load<TutorialData>(TutorialDataFilename);
}

// Runs in the last place of the save order, after TakePlayerPose has filled the location record.
// Writing that record is also what makes CheckHavingSave report a saved game from then on.
void SaveSystem::WriteOwnRecords() {
    GameRecords::Save(PlayerLocationDataFilename, _playerLocaltionData);
    GameRecords::Save(PlayerProgressDataFilename, _playerProgressData);
    GameRecords::Save(TutorialDataFilename, _tutorialData);
}

// Writes the money record by itself, with no walk over the participants and no OnSave.
void SaveSystem::PlayerProgressSave() { GameRecords::Save(PlayerProgressDataFilename, _playerProgressData); }

// --- The save order -------------------------------------------------------------------------

// The save system's own parts take their places among the declared participants.
std::vector<SaveSteps> SaveSystem::OwnSteps() {
    // The raw pointer is handed out only while the component kept beside it still tests true;
    // otherwise the inventory steps do nothing.
    auto inventory = [this]() -> IInventoryRecords* { return _inventoryComponent ? _inventory : nullptr; };
    // Makes a step that calls one given method on each listed asset, passing over empty entries.
    auto assets = [this](void (SavedDataAsset::*step)()) {
        return [this, step] {
            for (SavedDataAsset* asset : _objectWithSaveList)
                if (asset) (asset->*step)();
        };
    };
    std::vector<SaveSteps> own;
    own.push_back({.key = "Inventory",
                   .order = SaveOrder::Inventory,
                   .save = [inventory] { if (IInventoryRecords* i = inventory()) i->SaveInventoryData(); },
                   .load = [inventory] { if (IInventoryRecords* i = inventory()) i->LoadInventoryData(); }});
    // A saved game's clock is read before anything else is restored (see OnLoadScene).
    own.push_back({.key = "Time", .order = SaveOrder::Clock, .save = [this] { if (TimeSystem* clock = Clock()) clock->SaveTime(); }});
    // Bought and level-up coins survive a new game; the next save writes the record.
    own.push_back({.key = PlayerProgressDataFilename, .order = SaveOrder::Money, .newGame = [this] {
                       _playerProgressData.MoneyFromRV = 0;
                       _playerProgressData.MoneyFromContainers = 0;
                       _playerProgressData.MoneyFromTasks = 0;
                   }});
    // A first visit and a new game both refill the assets; a saved game loads them instead.
    own.push_back({.key = "SavedDataAssets",
                   .order = SaveOrder::DataAssets,
                   .save = assets(&SavedDataAsset::Save),
                   .load = assets(&SavedDataAsset::Load),
                   .firstVisit = assets(&SavedDataAsset::Refill),
                   .newGame = assets(&SavedDataAsset::Refill)});
    // Has to come before SaveRecords, which writes the location record this step fills.
    own.push_back({.key = "PlayerPose", .order = SaveOrder::PlayerPose, .save = [this] { TakePlayerPose(); }});
    own.push_back({.key = "SaveRecords", .order = SaveOrder::SaveRecords, .save = [this] { WriteOwnRecords(); }});
    return own;
}

// Runs one kind of step, chosen by member pointer, over the own and the declared participants
// together.
void SaveSystem::Walk(std::function<void()> SaveSteps::*step) {
    const std::vector<SaveSteps> own = OwnSteps();
    // Holds pointers into `own` and into the declared participants, so `own` must stay alive and
    // unchanged until the loop ends.
    std::vector<const SaveSteps*> order;
    for (const SaveParticipant* participant : SaveParticipant::All()) order.push_back(&participant->Steps());
    for (const SaveSteps& steps : own) order.push_back(&steps);
    // Stable, so parts sharing a place keep the order they were collected in, declared ones first.
    // A participant that leaves its order at the default SaveRecords therefore still runs ahead of
    // WriteOwnRecords.
    std::stable_sort(order.begin(), order.end(), [](const SaveSteps* a, const SaveSteps* b) { return a->order < b->order; });
    // Calling an empty std::function throws, so parts without this step are passed over.
    for (const SaveSteps* steps : order)
        if (steps->*step) (steps->*step)();
}

// --- Full save ------------------------------------------------------------------------------

void SaveSystem::Save(bool onTransitionBwScenes, bool testButtonSave) {
    // In a test build a save goes through only with testButtonSave; any other call returns before
    // the batch opens and raises no OnSave.
    if (IsTestBuild() && !testButtonSave) return;

    // Every record below is written aside and put in place together at the end.
    GameRecords::SaveScope scope;
    // Passed through a member because the steps take no arguments; TakePlayerPose reads it during
    // the walk.
    _savingOnTransition = onTransitionBwScenes;
    Walk(&SaveSteps::save);
    // The save notice would lie about a batch that never reached the disk.
    if (!scope.Commit()) {
        Log::Error("The game could not be saved; the previous save is kept");
        return;
    }
    OnSave.Raise();
}

// With no player in the scene the pose already in the record stays, while the scene name and the
// transition flag are still updated.
void SaveSystem::TakePlayerPose() {
    if (auto* player = match::FindFirst<IPlayerRecords>()) {
        PlayerTransfrom& pose = _playerLocaltionData.CurrentPositionOnScene;
        pose.Position = player->PlayerPosition();
        pose.CharacterRotation = player->CharacterTargetRotation();
        pose.CameraRotation = player->CameraTargetRotation();
        pose.Health = player->CurrentHealth();
    }
    _playerLocaltionData.CurrentScene = SceneManager::ActiveSceneName();
    _playerLocaltionData.IsSaveOnTransitionScene = _savingOnTransition;
}

// --- Scene restore --------------------------------------------------------------------------

void SaveSystem::OnLoadScene(IInventoryRecords* inventory, TimeSystem* time) {
    // Comes before both branches below, so participants can find this scene's savers before their
    // load or firstVisit step needs them.
    Walk(&SaveSteps::enterScene);
    _inventory = inventory;
    // IInventoryRecords is not itself a Component, hence the dynamic cast. A null inventory, or
    // one that is no Component, gives null here, and the inventory steps then skip it.
    _inventoryComponent = dynamic_cast<Component*>(inventory);
    _timeSystem = time;
    _timeSystemHandle = static_cast<Component*>(time);

    if (CheckHavingSave()) {
        // The clock and the saved location come first: the participants' loads read them.
        if (TimeSystem* clock = Clock()) clock->LoadTime();
        LoadOwnRecords();
        RestorePlayer();
        Walk(&SaveSteps::load);
    } else {
        // The own records are not reloaded on this path, so the coins ClearSave left and the
        // tutorial progress in memory carry over.
        Walk(&SaveSteps::firstVisit);
    }
    if (_tutorialData.IsBaseTutorialPassed)
        if (auto* internet = LiveParticipant<InternetConnectionSystem>()) internet->SetCheckEvents();
    // Resumed after the restore has run, and before OnFinishLoading tells listeners that the scene
    // is ready.
    if (TimeSystem* clock = Clock()) clock->Resume();
    OnFinishLoading.Raise();
}

// Reads the location record, so it must follow LoadOwnRecords. If the record names the active
// scene, the player returns to the saved pose; if it names another, the player came by a trip and
// stands on the arrival point. The saved health is applied either way, even when no arrival point
// is found.
void SaveSystem::RestorePlayer() {
    auto* player = match::FindFirst<IPlayerRecords>();
    if (!player) return;
    const std::string active = SceneManager::ActiveSceneName();
    const PlayerTransfrom& pose = _playerLocaltionData.CurrentPositionOnScene;
    if (_playerLocaltionData.CurrentScene == active) {
        player->LoadPose(pose.Position, pose.CharacterRotation, pose.CameraRotation);
    } else {
        // Arrived on a trip: the arrival point for the scene the player came from.
        GameController* controller = LiveParticipant<GameController>();
        // Each link may be missing: no live controller, no transition manager, or no point for the
        // scene left behind. All three end in a null point and the warning below.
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

// Prefers the clock handed to OnLoadScene for as long as its handle holds, then falls back to the
// live singleton. That may be null as well, so callers test the result.
TimeSystem* SaveSystem::Clock() const {
    if (_timeSystem && _timeSystemHandle) return _timeSystem;
    return LiveParticipant<TimeSystem>();
}

// The location record alone marks a saved game; money or tutorial records may exist without one,
// for example after ClearSave.
bool SaveSystem::CheckHavingSave() const { return GameRecords::Exists(PlayerLocationDataFilename); }

// --- New game, reload, continue, scene exit -------------------------------------------------

// The numbered records of containers, bonfires and shelters stay: without their count record
// nothing reads them.
void SaveSystem::ClearSave() {
    if (TimeSystem* clock = Clock()) clock->ClearTime();
    // Outside a test build the listed singletons are cleared before the newGame walk below, so a
    // newGame step must not count on finding one.
    if (!IsTestBuild()) ClearInstances();
    // With this record gone, the next OnLoadScene takes the first-visit path. The copy in memory
    // is reset too, or a save made with no player present would write the old pose back.
    GameRecords::DeleteIfExists(PlayerLocationDataFilename);
    _playerLocaltionData = PlayerLocationData{};
    Walk(&SaveSteps::newGame);
}

// ClearSave itself does not touch the tutorial record, so starting the tutorial over takes this
// call as well.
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
    // Reached without a save and also with one that names an unknown scene; both reset the clock
    // before the active scene is loaded again.
    if (TimeSystem* clock = Clock()) clock->ClearTime();
    SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

// Fills in where the trip starts and ends but loads no scene itself. Without a save,
// TransitionData keeps its earlier values.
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
        // A listed name with no registered slot is skipped. "QualitySystem", for one, is found
        // because its own .cpp registers a slot under that name.
        auto it = SceneSlots().find(name);
        if (it != SceneSlots().end()) it->second();
    }
}

void SaveSystem::SetEvents() {
    // Dropping the old connections first keeps a repeated call from connecting a source twice,
    // which would count its coins twice.
    _wiring.Reset();
    for (const MoneySource* source : MoneySource::All()) {
        // Starts as null so that a kind the switch does not name connects nothing.
        void (SaveSystem::*add)(int) = nullptr;
        switch (source->Kind()) {
        case MoneyKind::Containers: add = &SaveSystem::AddContainerMoney; break;
        case MoneyKind::RewardedVideo: add = &SaveSystem::AddRVMoney; break;
        case MoneyKind::InApp: add = &SaveSystem::AddInAppMoney; break;
        case MoneyKind::Tasks: add = &SaveSystem::AddTaskMoney; break;
        case MoneyKind::LevelUp: add = &SaveSystem::AddLevelUpMoney; break;
        // Raising such a source runs DecreaseMoney, whose answer lands in the slot
        // MoneySource::Spend has open.
        case MoneyKind::Spent: add = &SaveSystem::DecreaseMoney; break;
        }
        if (add) _wiring.Add(source->Coins(), this, add);
    }
}

// Once disconnected, the money record no longer answers spends, so MoneySource::Spend keeps its
// initial false and the caller hands over no goods.
void SaveSystem::ClearEvents() { _wiring.Reset(); }

// The spender hands its goods over only on this answer.
void SaveSystem::DecreaseMoney(int count) { MoneySource::AnswerSpend(_playerProgressData.TryToDecreaseMoney(count)); }

} // namespace fp
