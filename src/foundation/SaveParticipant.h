// Frostpath: one saved part of the game, declared by the subsystem that owns it. The save
// system walks every participant in save order inside one batch, and the scene restore, the
// first visit of a scene and the new-game wipe walk the same list, so a saved system is added
// in its own file and the save system never names it.
//
//   static const SaveParticipant containers{{
//       .key = "Container",
//       .order = SaveOrder::Containers,
//       .newGame = [] { DeleteSceneRecords("Container"); },
//   }};
//   static const SaveParticipant tasks{SingletonSteps<TaskSystem>(TaskSystem::DataKey, SaveOrder::Tasks,
//       OnFirstVisit::Restore, [] { GameRecords::DeleteIfExists(TaskSystem::DataKey); })};
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// Each participant's place. The full save runs in this order, and so do the restore of a saved
// game, the first visit and the new-game wipe, for the steps a participant has. Later parts
// of a save may read what earlier ones left (the pose is taken as late as possible), so a new
// participant takes its own place here rather than sharing one.
enum class SaveOrder {
    Inventory,    // the backpack, hotbar and clothes of the scene being played
    Clock,        // the game time
    PlayerLevel,  // level, points and action counters
    Skills,       // the skill levels the points will buy
    Money,        // the buckets a new game empties (written with the save system's records)
    DataAssets,   // the designer assets that keep state
    SpawnRules,   // the dead animals of every population
    Bonfires,
    Shelters,
    Breakables,   // the scene's saver object: breakable resources,
    Collectables, // the pick-ups that regrow,
    Containers,   // the world's item stores,
    StoryObjects, // and the story objects
    Tasks,
    Quests,
    RandomChest,
    Notes,
    PlayerPose,   // where the player stands, just before the daily reward
    DailyReward,
    SaveRecords,  // the save system's own records: location, money, tutorial
};

// What a participant does at each point of the save cycle; an empty step is skipped.
struct SaveSteps {
    std::string key{}; // names the participant in logs
    SaveOrder order = SaveOrder::SaveRecords;
    std::function<void()> enterScene{}; // a game scene's restore begins: find the scene's savers
    std::function<void()> save{};       // the full save, inside its batch
    std::function<void()> load{};       // entering a scene of a saved game
    std::function<void()> firstVisit{}; // entering a scene with no saved game: its starting state
    std::function<void()> newGame{};    // the new-game wipe
};

// Declared once at namespace scope in the owning subsystem's .cpp; lives as long as the process.
class SaveParticipant {
public:
    explicit SaveParticipant(SaveSteps steps);
    SaveParticipant(const SaveParticipant&) = delete;
    SaveParticipant& operator=(const SaveParticipant&) = delete;

    const SaveSteps& Steps() const { return _steps; }
    // Every declared participant, in the order they were declared.
    static const std::vector<const SaveParticipant*>& All();

private:
    SaveSteps _steps;
};

// A scene singleton whose scene is gone still holds its slot; only a live one takes part.
template <class T>
T* LiveParticipant() {
    T* t = T::Instance();
    return t && t->Alive() ? t : nullptr;
}

// What a scene singleton does when its scene is entered without a saved game: its starting
// state becomes its stored state, or it reads its record (a fresh one when none is stored).
enum class OnFirstVisit { Store, Restore };

// The steps of a scene singleton that saves and loads itself (T::Save, T::Load).
template <class T>
SaveSteps SingletonSteps(std::string key, SaveOrder order, OnFirstVisit firstVisit, std::function<void()> newGame) {
    std::function<void()> save = [] { if (T* t = LiveParticipant<T>()) t->Save(); };
    std::function<void()> load = [] { if (T* t = LiveParticipant<T>()) t->Load(); };
    return {.key = std::move(key),
            .order = order,
            .save = save,
            .load = load,
            .firstVisit = firstVisit == OnFirstVisit::Store ? save : load,
            .newGame = std::move(newGame)};
}

// Deletes one kind of per-scene record for every scene ("Bonfire": "SCENE_01Bonfire", ...).
void DeleteSceneRecords(std::string_view kind);

// A scene's list of world objects (bonfires, shelters) is a count under its key and one record
// per object under the key followed by a four-digit index.
std::string SceneListRecordKey(std::string_view countKey, int index);
// The stored count; none when nothing is stored, or, with an error naming `what`, when the
// stored value is not a count from 0 to maxCount.
std::optional<int> LoadSceneListCount(std::string_view countKey, int maxCount, std::string_view what);

} // namespace fp
