// Frostpath: the scene's story quest chain: which quest runs, its saved progress, the compass
// markers of its points and pick-ups, and the events the rest of the game follows the chain by.
// Exactly one quest is current; its kind says which game events count toward its total, and
// reaching the total exactly completes it.
#pragma once

#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"
#include "progression/Quest.h"

#include <array>
#include <string>
#include <vector>

namespace fp {

class CollectableResource;
class Compass;
class Item;
class JournalUI;
class Marker;
class QuestCompleteUI;

struct QuestSystemPlayerData {
    FP_RECORD(QuestSystemPlayerData)
    static constexpr int MaxMarkersSize = 16;
    int CurrentQuestNumber = 0; // equal to or past the list's length once every quest is done
    int CurrentQuestCounter = 0;
    int CurrentQuestTotalCounter = 0;
    std::array<bool, MaxMarkersSize> CurrentFinishedPoints{}; // per point or quest object: counted
    std::array<int, MaxMarkersSize> CurrentQuestPoints;        // per quest object: its spot, -1 = none yet
    QuestSystemPlayerData() { CurrentQuestPoints.fill(-1); }
    // A fresh quest's progress: nothing counted, no spot chosen.
    void ResetProgress();
    static void Describe(TypeBuilder<QuestSystemPlayerData>& t);
};

class QuestSystem : public SingletonBehaviour<QuestSystem>, public IEventable, public ITutoriable {
    FP_TYPE(QuestSystem, Component)
public:
    static constexpr const char* PlayerDataKey = "QuestSystemPlayerData";
    static constexpr const char* ServiceDataKey = "QuestSystemServiceData";
    static constexpr int MaxMarkersSize = QuestSystemPlayerData::MaxMarkersSize;
    static constexpr float InitializeDelay = 2.0f;
    static constexpr float NextQuestDelay = 0.8f;
    static constexpr float AdvertDelay = 0.5f;
    static constexpr float FirstThoughtDelay = 5.0f;
    static constexpr float SecondThoughtDelay = 20.0f;
    static constexpr float CraftThoughtDelay = 2.0f;

    static inline Event<Quest*, int> OnNewQuest;
    static inline Event<int, int> OnUpdateQuest; // counter, total
    static inline Event<Quest*, int> OnCompleteQuest;
    static inline Event<Quest*, int> OnLoadQuestSystem;
    static inline Event<Quest*> OnLeftLocation;
    static inline Event<> OnCompleteAllQuests;

    std::vector<Quest*> _quests; // the chain, in order; the same list in every scene
    bool _isTestMode = false;    // developer switch: runs without the base tutorial
    int _testStartQuestNumber = 0;
    Handle<JournalUI> _journalUI;
    Handle<QuestCompleteUI> _questCompleteUI;
    std::string _questUITemplate;  // built at start when the scene places no journal of its own
    std::string _lessonUITemplate; // the lesson card and the context lessons, likewise

    // The faults of one quest's data that would keep it from ever completing or would overrun the
    // marker slots, each naming the quest; none for sound data. The scene checks add what only
    // the quest's own scene can tell (its spot holder, its heatable object).
    static std::vector<std::string> CheckQuest(const Quest& quest, int number);

    // Reads the progress record (a fresh one when none is stored) and sets the current quest up 2 s later.
    void Load();
    void Save();
    // Sets the current quest up; a delayed call by name.
    void Initialize();
    void CheckQuestIsCompleted();
    void OnQuestComplete();
    void OnCompleteQuestAd();

    // Progress handlers.
    void OnMoving(Vector3 position);
    void OnCollect(CollectableResource* collectable);
    void OnCompleteMiniGame(QuestActionTypes kind);
    void OnCraftItem(Item* item, int count);
    void OnShootTarget();
    void OnUpdateHeatTime(int last, int total);
    void OnBuildComplete();

    void FirstQuestHelpingThought();
    void SecondQuestHelpingThought();
    void ThoughtAboutCollectResourcesToCraftKnife();

    bool IsActive() const { return _isActive; }
    const std::vector<Quest*>& QuestList() const { return _quests; }
    // The number of the quest whose quest objects include `pickup` in this scene, or -1: a story
    // object that hands over a pick-up follows the quest that collects it.
    int QuestCollecting(const GameObject& pickup) const;
    const QuestSystemPlayerData& Data() const { return _data; }
    QuestSystemPlayerData& Data() { return _data; }
    Quest* CurrentQuest() const { return _currentQuest; }
    int TotalCounter() const { return _totalCounter; }
    // The marker held for a point or quest object, if any.
    Marker* MarkerAt(int slot) const;

    void SetEvents() override;
    void ClearEvents() override;
    void OnStartTutorial() override { _isActive = false; }
    void OnUpdateTutorialState(const TutorialStateSetting&) override { _isActive = false; }
    void OnFinishTutorial() override;

    void Start() override;
    static void Describe(TypeBuilder<QuestSystem>& t);

private:
    // The quest's data checked in its own scene; false when it must not be set up as written.
    bool CheckInScene(const Quest& quest, int number) const;
    int PointCount(const Quest& quest) const;
    int ObjectCount(const Quest& quest) const;
    GameObject* Resolve(const std::string& path) const;
    CollectableResource* QuestObject(const Quest& quest, int index) const;
    void SetUpByKind(Quest& quest);
    void MarkPoints(const Quest& quest);
    void RemovePointMarkers(const Quest& quest);
    void PlaceQuestObjects(const Quest& quest);
    void ShowQuestObjects(const Quest& quest);
    void PutMarker(int slot, MarkerTypes type, GameObject* target);
    void RemoveMarker(int slot);
    void ShowThoughtKey(const std::string& key);
    bool ShouldBeCurrent(QuestActionTypes kind) const;
    using SingletonBehaviour<QuestSystem>::Update; // the frame's Update stays the component's own
    void Update(int counter);
    bool InCurrentScene(const Quest& quest) const;
    void SwitchTransition(const std::string& path, bool on);

    QuestSystemPlayerData _data;
    Quest* _currentQuest = nullptr;
    int _totalCounter = 0;
    bool _isActive = false;
    Handle<Compass> _compass;
    std::array<Handle<Marker>, MaxMarkersSize> _activeMarkers;
    EventConnections _wiring;
};

} // namespace fp
