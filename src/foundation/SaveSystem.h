// Frostpath: the save cycle. The persistent system created first at boot: it switches the
// record encoding on, writes every saved part of the game (its SaveParticipant declarations) in
// save order, restores a game scene when the player enters it, wipes the saved game for a new
// game, reloads the last save, prepares the main menu's continue and forgets the scene
// singletons when a scene is left.
#pragma once

#include "engine/core/Event.h"
#include "foundation/PlayerProgressData.h"
#include "foundation/SaveHooks.h"
#include "foundation/SavedDataAsset.h"
#include "foundation/SingletonBehaviour.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace fp {

class TimeSystem;
struct SaveSteps;

// The player's pose in a save.
struct PlayerTransfrom {
    FP_RECORD(PlayerTransfrom)
    Vector3 Position{0};
    Vector3 CharacterRotation{0}; // Euler degrees of the body
    Vector3 CameraRotation{0};    // Euler degrees of the camera
    float Health = 1;             // absolute health
    static void Describe(TypeBuilder<PlayerTransfrom>& t) {
        t.Field("Position", &PlayerTransfrom::Position).Field("CharacterRotation", &PlayerTransfrom::CharacterRotation)
            .Field("CameraRotation", &PlayerTransfrom::CameraRotation).Field("Health", &PlayerTransfrom::Health);
    }
};

// Record "PlayerLocaltionData": where the game was saved. A saved game exists exactly while it does.
struct PlayerLocationData {
    FP_RECORD(PlayerLocationData)
    std::string CurrentScene;
    PlayerTransfrom CurrentPositionOnScene;
    bool IsSaveOnTransitionScene = false;
    static void Describe(TypeBuilder<PlayerLocationData>& t) {
        t.Field("CurrentScene", &PlayerLocationData::CurrentScene)
            .Field("CurrentPositionOnScene", &PlayerLocationData::CurrentPositionOnScene)
            .Field("IsSaveOnTransitionScene", &PlayerLocationData::IsSaveOnTransitionScene);
    }
};

// Record "TutorialData": callers read and change it in place; the next full save writes it.
struct TutorialData {
    FP_RECORD(TutorialData)
    bool IsBaseTutorialPassed = false;
    int CurrentTutorialNumber = 0;
    std::array<bool, 4> NeedsTutorial{}; // per need type: its low-value lesson was shown
    bool HealthTutorial = false;
    bool RandomContainerTutorial = false;
    bool IsContextTutorialPassed = false;
    bool CraftTutorial = false;
    bool NotesTutorial = false;
    bool IsCraftTutorialEnabled = true;
    bool IsFirstStageCraftTutorialShowed = false;
    bool InfoAboutCraftPanelShowed = false;
    bool InfoAboutLookAtGroundCraftShowed = false;
    bool IsShopTutorialPassed = false;
    int ShopOpeningCount = 0;
    int LoadSceneCounter = 0;
    static void Describe(TypeBuilder<TutorialData>& t);
};

// The current trip, in memory only; both names are empty until the first trip.
struct TransitionSceneData {
    std::string From;
    std::string To;
};

class SaveSystem : public SingletonBehaviour<SaveSystem>, public IEventable {
    FP_TYPE(SaveSystem, Component)
public:
    using PlayerProgressData = fp::PlayerProgressData;

    static constexpr const char* PlayerLocationDataFilename = "PlayerLocaltionData";
    static constexpr const char* PlayerProgressDataFilename = "PlayerProgressData";
    static constexpr const char* TutorialDataFilename = "TutorialData";
    // Where the record password comes from when it is not the default (never logged).
    static constexpr const char* RecordPasswordVariable = "FROSTPATH_RECORD_PASSWORD";

    static inline TransitionSceneData TransitionData;
    static inline Event<> OnFinishLoading;
    static inline Event<> OnSave;

    std::vector<SavedDataAsset*> _objectWithSaveList;

    // The full save, in save order. In a Test build only the developer panel's save
    // (testButtonSave) writes anything. Every record of one save is put in place together.
    void Save(bool onTransitionBwScenes, bool testButtonSave);
    // The scene restore, once per game scene, when the player hub starts.
    void OnLoadScene(IInventoryRecords* inventory, TimeSystem* time);
    bool CheckHavingSave() const;
    // New game: forgets the saved game; see the .cpp for what is kept.
    void ClearSave();
    void ClearTutorialSave();
    // Reloads the last save (game over, developer panel), or the current scene without one.
    void TryToLoadScene();
    // The main menu's continue: records loaded, the trip aimed at the saved scene.
    void ReadyToLoadGame();
    // Scene exit: every component unwired, the scene singletons forgotten.
    void ClearInstances();

    // Writes the money record alone (purchases).
    void PlayerProgressSave();
    int GetMoney() const { return _playerProgressData.Money(); }
    // The money record; replaced whenever it is loaded, so callers must not keep it.
    PlayerProgressData& Progress() { return _playerProgressData; }

    TutorialData& Tutorial() { return _tutorialData; }
    const PlayerLocationData& PlayerLocation() const { return _playerLocaltionData; }

    void SetEvents() override;
    void ClearEvents() override;

    // The scene singletons ClearInstances forgets, in this order. Each type registers its slot
    // (SceneInstance below); a type not built yet is skipped.
    static const std::vector<std::string>& SceneInstanceNames();
    struct SceneInstance {
        SceneInstance(std::string typeName, std::function<void()> clearInstance);
    };

    // The record password: the setting's value, else the default.
    static std::string RecordPassword();

    static void Describe(TypeBuilder<SaveSystem>& t);

protected:
    void AfterInit() override;

private:
    // The money sources forward to whichever money record is current.
    void AddContainerMoney(int count) { _playerProgressData.TryToAddContainerMoney(count); }
    void AddRVMoney(int count) { _playerProgressData.TryToAddRVMoney(count); }
    void AddInAppMoney(int count) { _playerProgressData.TryToAddInAppMoney(count); }
    void AddTaskMoney(int count) { _playerProgressData.TryToAddTaskMoney(count); }
    void AddLevelUpMoney(int count) { _playerProgressData.TryToAddLevelUpMoney(count); }
    void DecreaseMoney(int count);

    void LoadOwnRecords();
    void WriteOwnRecords();
    void RestorePlayer();
    void TakePlayerPose();
    // The declared participants and the save system's own parts, in save order; runs one step
    // of each that has it.
    void Walk(std::function<void()> SaveSteps::*step);
    std::vector<SaveSteps> OwnSteps();
    // The clock the scene restore was given, else the persistent one.
    TimeSystem* Clock() const;

    IInventoryRecords* _inventory = nullptr;
    Handle<Component> _inventoryComponent; // tells whether _inventory is still alive
    TimeSystem* _timeSystem = nullptr;
    Handle<Component> _timeSystemHandle;
    PlayerLocationData _playerLocaltionData;
    PlayerProgressData _playerProgressData;
    TutorialData _tutorialData;
    bool _savingOnTransition = false; // the save running was asked for on a trip
    EventConnections _wiring;
};

} // namespace fp
