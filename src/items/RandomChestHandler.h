// Frostpath: the daily random chest. At each new game day (and when the tutorial ends) the chest
// sinks into the snow and a second later rises at another spawn point holding another preset;
// the player can only take from it. Its place, preset and contents are one record for the whole
// game, written whenever the window closes on the chest and when it rises.
#pragma once

#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"
#include "items/Container.h"
#include "progression/ITutoriable.h"

#include <vector>

namespace fp {

class StartInventoryItemsSettings;
class ItemsContainer;

class RandomChestHandler : public Component, public IEventable, public ITutoriable {
    FP_TYPE(RandomChestHandler, Component)
public:
    static constexpr const char* RandomChestFilename = "RandomChestData";
    static constexpr float HideTime = 1.0f;
    // The record is read this long after the scene starts, when the scene's chest has started.
    static constexpr float LoadDelay = 1.0f;
    // The chest rises this long after a new day sank it.
    static constexpr float RefillDelay = 1.0f;

    struct RandomChestData {
        FP_RECORD(RandomChestData)
        int CurrentPositionNumber = 0;
        int CurrentPresetNumber = 0;
        fp::Container Container;
        static void Describe(TypeBuilder<RandomChestData>& t);
    };

    // Designer data.
    Handle<GameObject> _randomContainerObject;
    std::vector<Handle<Transform>> _spawnPoints;
    std::vector<StartInventoryItemsSettings*> _containersPresets;
    Vector3 HideOffset{0, -1, 0};

    void LoadContainer();
    void OnNewDay(int day);
    // The window closed on the chest: what is left in it is written at once.
    void OnCloseRandomContainer();

    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override {}
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override { OnNewDay(0); }

    bool IsLoaded() const { return _isLoaded; }
    const RandomChestData& ChestData() const { return _chestData; }
    int CurrentPositionNumber() const { return _chestData.CurrentPositionNumber; }
    int CurrentPresetNumber() const { return _chestData.CurrentPresetNumber; }

    void Start() override;
    static void Describe(TypeBuilder<RandomChestHandler>& t);

private:
    ItemsContainer* Chest() const;
    // A fresh index other than `current`; a list of one keeps its only entry.
    static int DrawOther(int count, int current);
    void CreateContainer();
    void SaveContainer();
    void Move(Transform& chest, Vector3 to);

    RandomChestData _chestData;
    bool _isLoaded = false;
    // A day that came before the load: its move waits for the load.
    bool _isDayWaiting = false;
    bool _isEventsSet = false;
    RoutineHandle _movement;
};

} // namespace fp
