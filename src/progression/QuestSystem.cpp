/*
 * Runs the quests as a chain in which one is current at a time. Load restores the saved record and
 * schedules Initialize, which prepares the scene for the current quest and opens it to progress.
 * Game events then reach the On... handlers, which advance the counter in _data and call
 * CheckQuestIsCompleted; when the counter equals the total, OnQuestComplete moves the chain on,
 * schedules the next Initialize or opens the way to another scene, and saves. _isActive gates the
 * handlers, so events between two quests are not counted.
 */
#include "progression/QuestSystem.h"

#include "economy/AdsSystem.h"
#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"
#include "foundation/SaveableBehaviour.h"
#include "foundation/TransitionManager.h"
#include "items/CollectableResource.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "items/ResourceCountHandler.h"
#include "player/Compass.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"
#include "player/Vision.h"
#include "progression/JournalUI.h"
#include "progression/LessonWindow.h"
#include "progression/QuestCompleteUI.h"
#include "world/BuildableObject.h"
#include "world/DestroyableDamageTaker.h"
#include "world/MiniGame.h"
#include "world/StoryObjects.h"
#include "world/TransitionObject.h"

#include <algorithm>

namespace fp {

FP_REGISTER(Quest);
FP_REGISTER(QuestSystem);
static const SaveSystem::SceneInstance questSlot{"QuestSystem", &QuestSystem::ClearInstance};

// The service record is the quest chain's own bookkeeping, gone with a new game.
static const SaveParticipant questRecords{SingletonSteps<QuestSystem>(QuestSystem::PlayerDataKey, SaveOrder::Quests, OnFirstVisit::Restore, [] {
    GameRecords::DeleteIfExists(QuestSystem::PlayerDataKey);
    GameRecords::DeleteIfExists(QuestSystem::ServiceDataKey);
})};

// Story objects are active during their quest: they follow the chain's events.
static const bool storyObjectsFollowQuests = [] {
    // The bool exists so that this lambda runs once during static initialisation.
    SaveableBehaviour::Quests = {&QuestSystem::OnNewQuest, &QuestSystem::OnLoadQuestSystem, &QuestSystem::OnCompleteAllQuests};
    return true;
}();

// Clears what belongs to a single quest. The quest number stays, and so does the total, which
// SetUpByKind rewrites for the next quest. A -1 means no spot has been drawn yet, and
// PlaceQuestObjects relies on it to know that it may draw.
void QuestSystemPlayerData::ResetProgress() {
    CurrentQuestCounter = 0;
    CurrentFinishedPoints.fill(false);
    CurrentQuestPoints.fill(-1);
}

void QuestSystemPlayerData::Describe(TypeBuilder<QuestSystemPlayerData>& t) {
    t.Field("CurrentQuestNumber", &QuestSystemPlayerData::CurrentQuestNumber)
        .Field("CurrentQuestCounter", &QuestSystemPlayerData::CurrentQuestCounter)
        .Field("CurrentQuestTotalCounter", &QuestSystemPlayerData::CurrentQuestTotalCounter)
        .Field("CurrentFinishedPoints", &QuestSystemPlayerData::CurrentFinishedPoints)
        .Field("CurrentQuestPoints", &QuestSystemPlayerData::CurrentQuestPoints);
}

void QuestSystem::Describe(TypeBuilder<QuestSystem>& t) {
    // The record is registered as "_currentQuestData" although the member is _data, so a search
    // for one name misses the other.
    t.Field("_isTestMode", &QuestSystem::_isTestMode).Field("_testStartQuestNumber", &QuestSystem::_testStartQuestNumber)
        .Field("_quests", &QuestSystem::_quests).Field("_journalUI", &QuestSystem::_journalUI)
        .Field("_questCompleteUI", &QuestSystem::_questCompleteUI).Field("_questUITemplate", &QuestSystem::_questUITemplate)
        .Field("_lessonUITemplate", &QuestSystem::_lessonUITemplate).Field("_isActive", &QuestSystem::_isActive)
        .Field("_totalCounter", &QuestSystem::_totalCounter).Field("_currentQuestData", &QuestSystem::_data);
    // These five methods are started through Invoke by their names as strings; a renamed method
    // needs the same change here and in its Invoke calls.
    t.Method("Initialize", &QuestSystem::Initialize);
    t.Method("OnCompleteQuestAd", &QuestSystem::OnCompleteQuestAd);
    t.Method("FirstQuestHelpingThought", &QuestSystem::FirstQuestHelpingThought);
    t.Method("SecondQuestHelpingThought", &QuestSystem::SecondQuestHelpingThought);
    t.Method("ThoughtAboutCollectResourcesToCraftKnife", &QuestSystem::ThoughtAboutCollectResourcesToCraftKnife);
}

// --- Data checks ----------------------------------------------------------------------------

namespace {
// The kinds whose total is the quest's own Counter, as set in SetUpByKind, and not a number of
// points or objects.
bool CountsBySteps(QuestActionTypes kind) {
    return kind == QuestActionTypes::Build || kind == QuestActionTypes::WarmingBonfire || kind == QuestActionTypes::ShootTargets;
}
bool IsPuzzle(QuestActionTypes kind) {
    return kind == QuestActionTypes::InsertItems || kind == QuestActionTypes::ConnectCabels || kind == QuestActionTypes::EnterCode ||
           kind == QuestActionTypes::Lockpicking;
}
} // namespace

// Looks only at the quest's own data, so it needs no loaded scene; what depends on scene objects
// is checked in CheckInScene. It gathers the faults instead of stopping at the first, and an empty
// result means none was found. Logging is left to the caller.
std::vector<std::string> QuestSystem::CheckQuest(const Quest& quest, int number) {
    std::vector<std::string> faults;
    const auto fault = [&](std::string what) { faults.push_back(fmt::format("quest {} '{}': {}", number, quest.Name(), what)); };
    const int points = static_cast<int>(quest.Points.Points.size());
    const int objects = static_cast<int>(quest.QuestObjects.Items.size());
    if (points > MaxMarkersSize) fault(fmt::format("{} points, at most {}", points, MaxMarkersSize));
    if (objects > MaxMarkersSize) fault(fmt::format("{} quest objects, at most {}", objects, MaxMarkersSize));
    switch (quest.Kind) {
    case QuestActionTypes::Walk:
        if (points == 0) fault("a walk quest without points never completes");
        break;
    case QuestActionTypes::CollectResources:
    case QuestActionTypes::CollectQuestItems:
        if (objects == 0) fault("a collect quest without quest objects never completes");
        // PlaceQuestObjects draws its spots from the children of this holder.
        if (quest.Kind == QuestActionTypes::CollectQuestItems && quest.QuestObjects.ItemsRandomPointsHolder.empty())
            fault("its quest objects have no spot holder");
        break;
    case QuestActionTypes::CraftItem:
        if (!quest.ItemToCraft) fault("a craft quest names no item to craft");
        break;
    default: break;
    }
    // The counter starts at 0 and must equal the total right after a step. With a Counter of 0 the
    // first step already gives 1, and the two never meet.
    if (CountsBySteps(quest.Kind) && quest.Counter < 1) fault(fmt::format("counter {} can never be reached by single steps", quest.Counter));
    if (IsPuzzle(quest.Kind) && quest.EnabledMiniGame.empty()) fault("a puzzle quest names no puzzle");
    if (quest.ShortDescCode.empty()) fault("no short text key");
    return faults;
}

// Entries past MaxMarkersSize are ignored throughout: they get no marker and do not enter the
// total, so a walk quest can still be finished without them. The clamp also keeps the indices
// within the marker slots.
int QuestSystem::PointCount(const Quest& quest) const {
    return std::min(static_cast<int>(quest.Points.Points.size()), MaxMarkersSize);
}
int QuestSystem::ObjectCount(const Quest& quest) const {
    return std::min(static_cast<int>(quest.QuestObjects.Items.size()), MaxMarkersSize);
}

// Gives null for an empty path, without a running engine, or when nothing is found. Optional paths
// in the quest data depend on this, so callers test the result.
GameObject* QuestSystem::Resolve(const std::string& path) const {
    if (path.empty() || !Engine::TryCurrent()) return nullptr;
    return Engine::Current().FindByPath(path, true);
}

// The index must lie within the quest's item list; it is not checked here. Null means that the
// path leads to no object or that the object is not a CollectableResource.
CollectableResource* QuestSystem::QuestObject(const Quest& quest, int index) const {
    GameObject* object = Resolve(quest.QuestObjects.Items[static_cast<size_t>(index)]);
    return object ? object->GetComponent<CollectableResource>() : nullptr;
}

// Searches the whole chain, not just the current quest, and returns the index of the first quest
// that lists this very object, or -1. Paths are resolved again on each call, so the cost grows
// with all the quests' items.
int QuestSystem::QuestCollecting(const GameObject& pickup) const {
    for (size_t n = 0; n < _quests.size(); ++n) {
        if (!_quests[n]) continue;
        for (const std::string& path : _quests[n]->QuestObjects.Items)
            if (Resolve(path) == &pickup) return static_cast<int>(n);
    }
    return -1;
}

// Logs what does not fit and returns false, but stops nothing: Initialize sets the quest up either
// way.
bool QuestSystem::CheckInScene(const Quest& quest, int number) const {
    bool sound = true;
    const auto fault = [&](std::string what) {
        Log::Error("QuestSystem: quest {} '{}': {}", number, quest.Name(), what);
        sound = false;
    };
    if (quest.Kind == QuestActionTypes::CollectQuestItems) {
        GameObject* holder = Resolve(quest.QuestObjects.ItemsRandomPointsHolder);
        // A missing holder counts as zero spots, so it is reported like a holder with too few
        // children.
        const int spots = holder ? static_cast<int>(holder->GetTransform().Children().size()) : 0;
        if (spots < ObjectCount(quest)) fault(fmt::format("{} quest objects but {} spots to place them on", ObjectCount(quest), spots));
    }
    if (quest.Kind == QuestActionTypes::WarmingBonfire) {
        // The heat updates set the counter to the object's own hours; any other total is passed over.
        auto* heatable = match::FindFirst<HeatableObject>(true);
        if (heatable && heatable->HoursToHeat() != quest.Counter)
            fault(fmt::format("counter {} differs from the {} hours its object takes to heat", quest.Counter, heatable->HoursToHeat()));
    }
    return sound;
}

// --- Lifecycle ------------------------------------------------------------------------------

void QuestSystem::Start() {
    // A gap in the chain is logged and passed over, so the quests after it are still checked and
    // keep their numbers.
    for (size_t i = 0; i < _quests.size(); ++i) {
        if (!_quests[i]) {
            Log::Error("QuestSystem: quest {} of the chain is missing", i);
            continue;
        }
        for (const std::string& fault : CheckQuest(*_quests[i], static_cast<int>(i))) Log::Error("QuestSystem: {}", fault);
    }
    if (!_compass) _compass = Handle<Compass>(match::FindFirst<Compass>(true));
    // The journal, the HUD quest panel and the popup come as one screen every game scene shares.
    if (!_journalUI && !_questUITemplate.empty())
        if (GameObject* screen = Engine::Current().Instantiate(_questUITemplate)) {
            _journalUI = Handle<JournalUI>(screen->GetComponentInChildren<JournalUI>(true));
            _questCompleteUI = Handle<QuestCompleteUI>(screen->GetComponentInChildren<QuestCompleteUI>(true));
        }
    // The search keeps a second lesson window from being created when the scene already has one.
    if (!_lessonUITemplate.empty() && !match::FindFirst<LessonWindow>(true)) Engine::Current().Instantiate(_lessonUITemplate);
}

// Restores the record, or starts from defaults when there is none, and leaves the scene setup to
// the delayed Initialize. OnFinishTutorial calls it again, so it must bear being run twice.
void QuestSystem::Load() {
    const bool stored = GameRecords::Exists(PlayerDataKey);
    _data = stored ? GameRecords::Load<QuestSystemPlayerData>(PlayerDataKey) : QuestSystemPlayerData{};
    // Comes after the record is read, so the test number wins over the stored one while the rest
    // of the stored progress remains.
    if (_isTestMode) _data.CurrentQuestNumber = _testStartQuestNumber;
    if (stored) {
        // Only puzzles of quests already passed are restored as open. With a current number of 3
        // these are quests 0, 1 and 2; the puzzle of quest 3 is enabled later, in Initialize. The
        // minimum keeps the loop inside the chain once all quests are done.
        const int count = std::min(_data.CurrentQuestNumber, static_cast<int>(_quests.size()));
        for (int i = 0; i < count; ++i) {
            Quest* quest = _quests[static_cast<size_t>(i)];
            if (!quest) continue;
            if (GameObject* object = Resolve(quest->EnabledMiniGame))
                if (auto* puzzle = object->GetComponent<MiniGame>()) puzzle->LoadOpenState();
        }
        const int index = _data.CurrentQuestNumber;
        // A finished chain has a number equal to its size, so no quest is announced then;
        // Initialize raises OnCompleteAllQuests instead.
        if (index >= 0 && index < static_cast<int>(_quests.size())) OnLoadQuestSystem.Raise(_quests[static_cast<size_t>(index)], index);
    }
    Invoke("Initialize", InitializeDelay);
}

void QuestSystem::Save() { GameRecords::Save(PlayerDataKey, _data); }

// Without a GameController or a transition manager the answer is false, the same as being in
// another scene.
bool QuestSystem::InCurrentScene(const Quest& quest) const {
    GameController* game = GameController::Instance();
    TransitionManager* transitions = game ? game->TransitionManagerOf() : nullptr;
    return transitions && transitions->CurrentScene() == quest.QuestScene;
}

// An empty path means the quest switches no zone and passes silently; a path that is set but leads
// to no zone gets a warning.
void QuestSystem::SwitchTransition(const std::string& path, bool on) {
    GameObject* object = Resolve(path);
    auto* zone = object ? object->GetComponent<TransitionObject>() : nullptr;
    if (!zone) {
        if (!path.empty()) Log::Warning("QuestSystem: no travel zone at '{}'", path);
        return;
    }
    if (on) zone->Enable();
    else zone->Disable();
}

// Prepares the scene for the current quest, whether it is new or restored, by reading all progress
// from _data. It returns early while the tutorial is not passed, when the chain is over, or when
// the quest belongs to another scene. The order matters: the quest, its objects and its totals
// must be ready before _isActive lets the handlers count and before listeners hear of the quest.
void QuestSystem::Initialize() {
    SaveSystem* saves = SaveSystem::Instance();
    // Nothing is scheduled again from here; after the tutorial OnFinishTutorial calls Load, which
    // leads back to this method.
    if (!_isTestMode && !(saves && saves->Tutorial().IsBaseTutorialPassed)) return;
    const int number = _data.CurrentQuestNumber;
    if (number < 0 || number >= static_cast<int>(_quests.size())) {
        OnCompleteAllQuests.Raise();
        return;
    }
    if (!GameController::Instance()) return;
    Quest* quest = _quests[static_cast<size_t>(number)];
    if (!quest) return;
    if (!InCurrentScene(*quest)) {
        // Back in a scene whose quests are done: the way on must open again, since the zones
        // start closed and the completion that opened it is not replayed.
        if (GameObject* zone = Resolve(quest->EnabledTransition))
            if (auto* transition = zone->GetComponent<TransitionObject>()) transition->Enable();
        OnLeftLocation.Raise(quest);
        return;
    }
    if (!_compass) _compass = Handle<Compass>(match::FindFirst<Compass>(true));
    if (!_compass)
        if (PlayerManager* player = PlayerManager::Instance()) _compass = Handle<Compass>(player->Compass());
    // Markers cannot be made without a compass, so the whole setup is tried again after the delay,
    // as often as needed. Up to this point no quest state has changed, which makes the repeat
    // harmless.
    if (!_compass) {
        Invoke("Initialize", InitializeDelay);
        OutsideServices::Analytics().ErrorEvent(AnalyticsSeverity::Warning, "PlayerManager.Instance.Compass не сработал");
        return;
    }
    _currentQuest = quest;
    // Runs before SetUpByKind, which switches the current quest's own objects on. In the opposite
    // order an object listed by two quests would end up hidden.
    for (Quest* other : _quests) {
        if (!other || other == quest) continue;
        for (int i = 0; i < ObjectCount(*other); ++i)
            if (CollectableResource* object = QuestObject(*other, i)) object->GetGameObject().SetActive(false);
    }
    if (GameObject* object = Resolve(quest->EnabledMiniGame))
        if (auto* puzzle = object->GetComponent<MiniGame>()) puzzle->EnableMiniGame();
    // Closing comes before opening, so a zone named in both fields ends up open.
    SwitchTransition(quest->DisabledTransition, false);
    SwitchTransition(quest->EnabledTransition, true);
    if (GameObject* look = Resolve(quest->ObjectToLookOnFinishPath)) quest->ObjectToLookOnFinish = Handle<Transform>(&look->GetTransform());
    const bool sound = CheckInScene(*quest, number);
    SetUpByKind(*quest);
    if (!sound && quest->Kind == QuestActionTypes::CollectQuestItems) Log::Error("QuestSystem: quest {} keeps its objects where they lie", number);
    // Set before the events are raised, so that progress reported by a listener in response is
    // already accepted.
    _isActive = true;
    OnNewQuest.Raise(quest, number);
    // Shows restored progress at once: with 2 of 5 objects collected before the save, listeners
    // get (2, 5).
    OnUpdateQuest.Raise(_data.CurrentQuestCounter, _totalCounter);
}

// A slot is the index of a point or of a quest object, so the handlers can remove a marker knowing
// only that index. The old marker in the slot is deleted first, since overwriting its handle would
// leave it on the compass with nothing here to remove it.
void QuestSystem::PutMarker(int slot, MarkerTypes type, GameObject* target) {
    if (slot < 0 || slot >= MaxMarkersSize || !_compass || !target) return;
    RemoveMarker(slot);
    _activeMarkers[static_cast<size_t>(slot)] = Handle<Marker>(_compass->CreateMarker(type, &target->GetTransform()));
}

// An empty slot or one out of range is ignored, so callers may clear slots without knowing whether
// they were used. The handle is reset even when the compass is gone.
void QuestSystem::RemoveMarker(int slot) {
    if (slot < 0 || slot >= MaxMarkersSize) return;
    Handle<Marker>& marker = _activeMarkers[static_cast<size_t>(slot)];
    if (marker && _compass) _compass->DeleteQuestMarker(marker.Get());
    marker.Reset();
}

Marker* QuestSystem::MarkerAt(int slot) const {
    return slot >= 0 && slot < MaxMarkersSize ? _activeMarkers[static_cast<size_t>(slot)].Get() : nullptr;
}

// The list of types may be shorter than the list of points: with 3 points and 1 type, the second
// and third get the QuestPoint marker. Finished points are not skipped here, which is why walk
// quests mark theirs in SetUpByKind.
void QuestSystem::MarkPoints(const Quest& quest) {
    if (!quest.Points.UseCompass) return;
    for (int i = 0; i < PointCount(quest); ++i) {
        const auto index = static_cast<size_t>(i);
        const MarkerTypes type = index < quest.Points.Types.size() ? quest.Points.Types[index] : MarkerTypes::QuestPoint;
        PutMarker(i, type, Resolve(quest.Points.Points[index]));
    }
}

void QuestSystem::RemovePointMarkers(const Quest& quest) {
    if (!quest.Points.UseCompass) return;
    for (int i = 0; i < PointCount(quest); ++i) RemoveMarker(i);
}

// Gives each object a different spot among the holder's children and keeps the drawn numbers in
// _data, so that a reload puts the objects back in the same places.
void QuestSystem::PlaceQuestObjects(const Quest& quest) {
    const int count = ObjectCount(quest);
    GameObject* holder = Resolve(quest.QuestObjects.ItemsRandomPointsHolder);
    const int spots = holder ? static_cast<int>(holder->GetTransform().Children().size()) : 0;
    // Too few spots would draw forever: the objects then stay where the scene put them.
    if (spots < count) return;
    bool anyStored = false;
    for (int i = 0; i < count; ++i) anyStored = anyStored || _data.CurrentQuestPoints[static_cast<size_t>(i)] >= 0;
    // Draws only when no spot is stored for this quest; otherwise a reload would move the objects.
    if (!anyStored && _data.CurrentQuestPoints[0] == -1) {
        for (int i = 0; i < count; ++i) {
            int spot = 0;
            const auto taken = [&](int s) {
                return std::find(_data.CurrentQuestPoints.begin(), _data.CurrentQuestPoints.begin() + i, s) != _data.CurrentQuestPoints.begin() + i;
            };
            // Draws again until the spot differs from those of objects 0 to i-1. This ends because
            // spots is at least count: with 5 spots and 3 objects, the last object still has 3
            // free ones.
            do spot = static_cast<int>(Random::Run().Index(static_cast<std::size_t>(spots)));
            while (taken(spot));
            _data.CurrentQuestPoints[static_cast<size_t>(i)] = spot;
        }
    }
    for (int i = 0; i < count; ++i) {
        const int spot = _data.CurrentQuestPoints[static_cast<size_t>(i)];
        CollectableResource* object = QuestObject(quest, i);
        // A stored number that no longer fits the holder's children leaves just that object in its
        // place.
        if (!object || spot < 0 || spot >= spots) continue;
        const Transform* place = holder->GetTransform().GetChild(spot);
        object->GetTransform().SetPositionAndRotation(place->Position(), place->Rotation());
    }
}

// The objects were hidden while other quests ran; the ones still to collect come back, marked.
void QuestSystem::ShowQuestObjects(const Quest& quest) {
    for (int i = 0; i < ObjectCount(quest); ++i) {
        CollectableResource* object = QuestObject(quest, i);
        if (!object) continue;
        const bool counted = _data.CurrentFinishedPoints[static_cast<size_t>(i)];
        object->GetGameObject().SetActive(!counted);
        // The marker takes slot i, the one OnCollect clears when this object is picked up.
        if (!counted && quest.QuestObjects.UseCompass) PutMarker(i, quest.QuestObjects.MarkerType, &object->GetGameObject());
    }
}

// Sets the markers, objects and total for the quest's kind. The total stays 1 for puzzles and
// crafting, which finish in a single act; other kinds take the number of points or objects, or the
// quest's Counter.
void QuestSystem::SetUpByKind(Quest& quest) {
    int total = 1;
    switch (quest.Kind) {
    case QuestActionTypes::Walk: {
        total = PointCount(quest);
        bool uncounted = false;
        for (int i = 0; i < total; ++i) {
            GameObject* point = Resolve(quest.Points.Points[static_cast<size_t>(i)]);
            // A point reached before the save is switched off again, since the scene loads with
            // its own state and not with the quest's.
            if (_data.CurrentFinishedPoints[static_cast<size_t>(i)]) {
                if (point) point->SetActive(false);
                continue;
            }
            uncounted = true;
            if (quest.Points.UseCompass) {
                const auto index = static_cast<size_t>(i);
                PutMarker(i, index < quest.Points.Types.size() ? quest.Points.Types[index] : MarkerTypes::QuestPoint, point);
            }
        }
        // The two opening hints belong to quest 0 alone, and only while it has a point left to
        // reach.
        if (_data.CurrentQuestNumber == 0 && quest.Points.UseCompass && uncounted) {
            Invoke("FirstQuestHelpingThought", FirstThoughtDelay);
            Invoke("SecondQuestHelpingThought", SecondThoughtDelay);
        }
        break;
    }
    case QuestActionTypes::CollectResources:
        ShowQuestObjects(quest);
        total = ObjectCount(quest);
        break;
    case QuestActionTypes::CollectQuestItems:
        PlaceQuestObjects(quest);
        ShowQuestObjects(quest);
        total = ObjectCount(quest);
        // Saves right after the draw, so that quitting before the next save does not lead to new
        // spots. Test builds skip this.
        if (Initializer::CurrentBuildType() != Initializer::BuildTypes::Test) Save();
        break;
    case QuestActionTypes::InsertItems:
    case QuestActionTypes::Lockpicking: MarkPoints(quest); break;
    case QuestActionTypes::ConnectCabels:
    case QuestActionTypes::EnterCode: break;
    case QuestActionTypes::CraftItem:
        MarkPoints(quest);
        Invoke("ThoughtAboutCollectResourcesToCraftKnife", CraftThoughtDelay);
        break;
    case QuestActionTypes::Build:
    case QuestActionTypes::WarmingBonfire: total = quest.Counter; break;
    case QuestActionTypes::ShootTargets:
        total = quest.Counter;
        MarkPoints(quest);
        break;
    }
    // The two copies serve different readers: _totalCounter goes out with the progress events,
    // while the one in _data decides completion. They must be set together.
    _totalCounter = total;
    _data.CurrentQuestTotalCounter = total;
}

// --- Progress -------------------------------------------------------------------------------

bool QuestSystem::ShouldBeCurrent(QuestActionTypes kind) const { return _isActive && _currentQuest && _currentQuest->Kind == kind; }

// Only announces progress; the caller has already stored the new counter in _data.
void QuestSystem::Update(int counter) { OnUpdateQuest.Raise(counter, _totalCounter); }

// Checks the position of a footstep against each unfinished point, and one step may reach several.
// The loop also tests _isActive because completing the quest clears the finished flags; going on
// would count the same points again, this time for the next quest.
void QuestSystem::OnMoving(Vector3 position) {
    if (!ShouldBeCurrent(QuestActionTypes::Walk)) return;
    Quest& quest = *_currentQuest;
    for (int i = 0; i < PointCount(quest) && _isActive; ++i) {
        const auto index = static_cast<size_t>(i);
        if (_data.CurrentFinishedPoints[index]) continue;
        GameObject* point = Resolve(quest.Points.Points[index]);
        if (!point) continue;
        const Vector3 d = point->GetTransform().Position() - position;
        // The squared distance is compared with TargetDistance directly, so a value of 9 means a
        // reach of 3 units.
        if (glm::dot(d, d) >= quest.TargetDistance) continue;
        auto* needed = dynamic_cast<Item*>(quest.ReqItemToFinish);
        PlayerManager* player = PlayerManager::Instance();
        InventoryManager* inventory = player ? player->Inventory() : nullptr;
        // Without the required item the point stays unfinished and the player gets a hint; a later
        // footstep tries again. A missing inventory counts as not having the item.
        if (needed && (!inventory || inventory->GetItemCount(needed) == 0)) {
            ShowThoughtKey(quest.ThoughtCodeOnNullItem);
            return;
        }
        ++_data.CurrentQuestCounter;
        _data.CurrentFinishedPoints[index] = true;
        if (quest.Points.UseCompass) RemoveMarker(i);
        point->SetActive(false);
        Update(_data.CurrentQuestCounter);
        CheckQuestIsCompleted();
    }
}

// Matches the pickup by object identity against the quest's list and returns after the first
// match, so one pickup adds at most one. Objects already counted are skipped.
void QuestSystem::OnCollect(CollectableResource* collectable) {
    if (!_isActive || !_currentQuest || !collectable) return;
    Quest& quest = *_currentQuest;
    if (quest.Kind != QuestActionTypes::CollectResources && quest.Kind != QuestActionTypes::CollectQuestItems) return;
    for (int i = 0; i < ObjectCount(quest); ++i) {
        const auto index = static_cast<size_t>(i);
        if (_data.CurrentFinishedPoints[index] || QuestObject(quest, i) != collectable) continue;
        ++_data.CurrentQuestCounter;
        if (quest.QuestObjects.UseCompass) RemoveMarker(i);
        Update(_data.CurrentQuestCounter);
        // Must be set before the completion check, which may clear the flags for the next quest;
        // set afterwards, it would mark one of that quest's objects as collected.
        _data.CurrentFinishedPoints[index] = true;
        CheckQuestIsCompleted();
        return;
    }
}

// Compares only the kind of puzzle, not which puzzle was solved. The counter jumps straight to the
// total, so the check below completes the quest.
void QuestSystem::OnCompleteMiniGame(QuestActionTypes kind) {
    if (!ShouldBeCurrent(kind)) return;
    RemovePointMarkers(*_currentQuest);
    _data.CurrentQuestCounter = _data.CurrentQuestTotalCounter;
    OnUpdateQuest.Raise(1, 1);
    CheckQuestIsCompleted();
}

// Goes by the item and not by the quest's kind. The null test matters: without it a null item
// would match a quest that names no item to craft.
void QuestSystem::OnCraftItem(Item* item, int) {
    if (!_isActive || !_currentQuest || !item || _currentQuest->ItemToCraft != item) return;
    // The craft normally put the unit in the backpack already; only a craft that could not
    // (a full backpack) gets it here, so the quest's item is never doubled.
    if (PlayerManager* player = PlayerManager::Instance())
        if (InventoryManager* inventory = player->Inventory(); inventory && inventory->GetItemCount(item) == 0)
            inventory->Add(item, 1, 100);
    _data.CurrentQuestCounter = _data.CurrentQuestTotalCounter;
    OnUpdateQuest.Raise(1, 1);
    for (int i = 0; i < PointCount(*_currentQuest); ++i) RemoveMarker(i);
    CheckQuestIsCompleted();
}

// The first hit already removes the point markers, and on later hits the slots are simply empty. A
// Counter of 3 takes three calls.
void QuestSystem::OnShootTarget() {
    if (!ShouldBeCurrent(QuestActionTypes::ShootTargets)) return;
    RemovePointMarkers(*_currentQuest);
    ++_data.CurrentQuestCounter;
    Update(_data.CurrentQuestCounter);
    CheckQuestIsCompleted();
}

// The counter is computed from the time left and not added up, so a missed update does no harm.
// With a total of 6 hours and 2 left it is 4; at 0 left it reaches 6 and completes a quest whose
// Counter is 6.
void QuestSystem::OnUpdateHeatTime(int last, int total) {
    if (!ShouldBeCurrent(QuestActionTypes::WarmingBonfire)) return;
    _data.CurrentQuestCounter = total - last;
    Update(_data.CurrentQuestCounter);
    CheckQuestIsCompleted();
}

void QuestSystem::OnBuildComplete() {
    if (!ShouldBeCurrent(QuestActionTypes::Build)) return;
    ++_data.CurrentQuestCounter;
    Update(_data.CurrentQuestCounter);
    CheckQuestIsCompleted();
}

void QuestSystem::CheckQuestIsCompleted() {
    if (!_isActive || !_currentQuest) return;
    const QuestResources& remove = _currentQuest->QuestRemoveItems;
    PlayerManager* player = PlayerManager::Instance();
    if (InventoryManager* inventory = player ? player->Inventory() : nullptr)
        for (size_t i = 0; i < remove.Items.size(); ++i)
            if (auto* item = dynamic_cast<Item*>(remove.Items[i])) inventory->Remove(item, i < remove.Counts.size() ? remove.Counts[i] : 1, true);
    // The test is for equality, so a counter that jumps past the total does not complete the
    // quest.
    if (_data.CurrentQuestCounter == _data.CurrentQuestTotalCounter) OnQuestComplete();
}

// Moves the chain to the next quest. The finished quest is fetched before the number goes up, and
// _isActive is dropped first so that late events do not count toward the cleared progress.
void QuestSystem::OnQuestComplete() {
    Log::Info("OnQuestComplete");
    if (_data.CurrentQuestNumber >= static_cast<int>(_quests.size())) return; // the developer button past the end
    Quest* completed = _data.CurrentQuestNumber >= 0 ? _quests[static_cast<size_t>(_data.CurrentQuestNumber)] : nullptr;
    _isActive = false;
    ++_data.CurrentQuestNumber;
    _data.ResetProgress();
    for (int i = 0; i < MaxMarkersSize; ++i) RemoveMarker(i);
    const int number = _data.CurrentQuestNumber;
    if (number < static_cast<int>(_quests.size())) {
        Quest* next = _quests[static_cast<size_t>(number)];
        if (next && InCurrentScene(*next)) {
            Log::Info("Это не последний квест сцены, инициализируем следующий");
            // Setup of the next quest waits, and _isActive stays false until then.
            Invoke("Initialize", NextQuestDelay);
            const bool look = completed && completed->IsLookOnSmwOnFinish;
            // When the camera turns to something at the end, the advert waits for that too: a
            // LookingTime of 3 gives 3 plus AdvertDelay.
            Invoke("OnCompleteQuestAd", look ? completed->LookingTime + AdvertDelay : AdvertDelay);
        } else {
            Log::Info("Это последний квест сцены, пробуем включить зону перехода");
            // The zone comes from the next quest's data, not from the finished one. Initialize
            // opens the same zone when the player returns to this scene.
            if (next && !next->EnabledTransition.empty()) {
                Log::Info("Включаем зону перехода");
                SwitchTransition(next->EnabledTransition, true);
            }
        }
    } else {
        Log::Info("Квесты закончились!");
        OnCompleteAllQuests.Raise();
    }
    // The number has already gone up, so one is taken off: finishing quest 4 leaves 5 in _data and
    // sends 4 to the listeners.
    OnCompleteQuest.Raise(completed, number - 1);
    // Comes last, when _data already holds the next quest's number and cleared progress.
    if (SaveSystem* saves = SaveSystem::Instance()) saves->Save(false, false);
}

// Readiness is asked when the delay is over, and an advert that is not ready is dropped, not put
// off.
void QuestSystem::OnCompleteQuestAd() {
    AdsSystem* ads = AdsSystem::Instance();
    if (ads && ads->IsReadyToShowInterstitial()) ads->TryToShowInterstitial(InterstitialPlacementTypes::OnQuestComplete);
}

// --- Thoughts -------------------------------------------------------------------------------

void QuestSystem::ShowThoughtKey(const std::string& key) {
    // Hint keys are optional in the quest data; an empty one shows nothing.
    if (key.empty()) return;
    if (PlayerManager* player = PlayerManager::Instance()) player->Thought(Services::Localization().Get(key));
}

void QuestSystem::FirstQuestHelpingThought() { ShowThoughtKey("Thought_OnStartQuestSystem"); }
void QuestSystem::SecondQuestHelpingThought() { ShowThoughtKey("Thought_WhileFirstQuestActive"); }
void QuestSystem::ThoughtAboutCollectResourcesToCraftKnife() { ShowThoughtKey("Thought_AfterSafeAboutResources"); }

// --- Wiring ---------------------------------------------------------------------------------

void QuestSystem::SetEvents() {
    // Dropping the old connections first keeps a repeated call from subscribing twice, which would
    // count each event double.
    _wiring.Reset();
    _wiring.Add(RigidbodyFirstPersonController::OnFootstep, this, &QuestSystem::OnMoving);
    _wiring.Add(Vision::OnCollect, this, &QuestSystem::OnCollect);
    _wiring.Add(MiniGame::OnCompleteMiniGame, this, &QuestSystem::OnCompleteMiniGame);
    _wiring.Add(CraftWindow::OnCraftItem, this, &QuestSystem::OnCraftItem);
    _wiring.Add(HeatableObject::OnUpdateHeatTime, this, &QuestSystem::OnUpdateHeatTime);
    _wiring.Add(BuildableObject::OnBuildComplete, this, &QuestSystem::OnBuildComplete);
    // The handler takes no argument, so while a shooting quest is active any raise of this event
    // counts as one target.
    _wiring.Add(DestroyableDamageTaker::OnDestroyObject, this, &QuestSystem::OnShootTarget);
    if (_journalUI) _journalUI->SetEvents();
    if (_questCompleteUI) _questCompleteUI->SetEvents();
}

void QuestSystem::ClearEvents() {
    _wiring.Reset();
    if (_journalUI) _journalUI->ClearEvents();
    if (_questCompleteUI) _questCompleteUI->ClearEvents();
    OnCompleteQuest.Clear();
}

// Starts the chain once the tutorial is passed. The Initialize scheduled at the first Load may
// have returned at the tutorial test, so Load is run again to schedule another.
void QuestSystem::OnFinishTutorial() {
    SaveSystem* saves = SaveSystem::Instance();
    if (!saves || !saves->Tutorial().IsBaseTutorialPassed) return;
    _isActive = true;
    if (!_compass) _compass = Handle<Compass>(match::FindFirst<Compass>(true));
    Load();
}

} // namespace fp
