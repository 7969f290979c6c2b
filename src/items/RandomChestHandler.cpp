/*
 * Moves the daily chest between spawn points and keeps its place, preset and contents in one saved
 * record. Start schedules LoadContainer, which reads the record and raises the chest from it; from
 * then on OnNewDay sinks the chest, draws a new point and preset into _chestData, and a delayed
 * CreateContainer fills, places, raises and saves it. _chestData is the state these steps share,
 * so it must be loaded before a day may change it or a closing window may save it. A day that
 * comes too early is remembered and replayed at the end of the load.
 */
#include "items/RandomChestHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameRecords.h"
#include "foundation/TimeSystem.h"
#include "items/ItemsContainer.h"
#include "items/ItemsList.h"

namespace fp {

FP_REGISTER(RandomChestHandler);

void RandomChestHandler::RandomChestData::Describe(TypeBuilder<RandomChestData>& t) {
    t.Field("CurrentPositionNumber", &RandomChestData::CurrentPositionNumber)
        .Field("CurrentPresetNumber", &RandomChestData::CurrentPresetNumber)
        .Field("Container", &RandomChestData::Container);
}

void RandomChestHandler::Describe(TypeBuilder<RandomChestHandler>& t) {
    t.Field("_randomContainerObject", &RandomChestHandler::_randomContainerObject)
        .Field("_spawnPoints", &RandomChestHandler::_spawnPoints)
        .Field("_containersPresets", &RandomChestHandler::_containersPresets)
        .Field("HideOffset", &RandomChestHandler::HideOffset)
        .ReadOnly("CurrentPositionNumber", &RandomChestHandler::CurrentPositionNumber)
        .ReadOnly("CurrentPresetNumber", &RandomChestHandler::CurrentPresetNumber);
}

// Null both when the object handle is empty and when the object has no ItemsContainer, so callers
// test one result.
ItemsContainer* RandomChestHandler::Chest() const {
    GameObject* chest = _randomContainerObject.Get();
    return chest ? chest->GetComponent<ItemsContainer>() : nullptr;
}

void RandomChestHandler::Start() { Invoke("LoadContainer", LoadDelay, [this] { LoadContainer(); }); }

void RandomChestHandler::LoadContainer() {
    // Set before the waiting day is replayed below; otherwise OnNewDay would see an unloaded
    // handler and put the day off again.
    _isLoaded = true;
    if (GameRecords::Exists(RandomChestFilename)) {
        _chestData = GameRecords::Load<RandomChestData>(RandomChestFilename, RandomChestData{});
        CreateContainer();
    } else {
        // Without a record nothing is filled or raised here: the chest stays as the scene has it
        // until OnNewDay runs.
        _chestData = RandomChestData{};
    }
    if (_isDayWaiting) {
        _isDayWaiting = false;
        OnNewDay(0);
    }
}

// Redraws until the number differs from the current one. With three entries and current 1, a drawn
// 1 is thrown away and 0 or 2 ends the loop. Fewer than two entries must return early, because
// with a single entry the loop could never find another number.
int RandomChestHandler::DrawOther(int count, int current) {
    if (count < 2) return 0;
    int drawn = current;
    while (drawn == current) drawn = Random::Run().Range(0, count - 1);
    return drawn;
}

void RandomChestHandler::OnNewDay(int) {
    if (!_isLoaded) {
        // The day reached the chest before its record: the move runs once the record is read.
        _isDayWaiting = true;
        return;
    }
    // Checked before the chest sinks, so a handler without data doesn't leave its chest under the
    // snow. It also protects the preset lookup below, since DrawOther answers 0 even for an empty
    // list.
    if (_spawnPoints.empty() || _containersPresets.empty()) {
        Log::Warning("Random chest '{}' has no spawn point or no preset; it stays as it is", GetGameObject().Name());
        return;
    }
    if (GameObject* chest = _randomContainerObject.Get()) {
        Transform& place = chest->GetTransform();
        // The target is relative to where the chest stands now: with the default offset a chest at
        // height 5 sinks to 4.
        Move(place, place.Position() + HideOffset);
    }
    _chestData.CurrentPositionNumber = DrawOther(static_cast<int>(_spawnPoints.size()), _chestData.CurrentPositionNumber);
    _chestData.CurrentPresetNumber = DrawOther(static_cast<int>(_containersPresets.size()), _chestData.CurrentPresetNumber);
    std::vector<SlotPtr> contents;
    // A null preset leaves the contents empty, and the chest still moves. Each filled slot is
    // built anew, so taking items from the chest doesn't change the preset.
    if (const StartInventoryItemsSettings* preset = _containersPresets[static_cast<size_t>(_chestData.CurrentPresetNumber)])
        for (const Slot& s : preset->AddedItems)
            if (s.HasItem()) contents.push_back(std::make_shared<Slot>(s.GetItem(), s.Quantity(), s.Condition()));
    _chestData.Container = fp::Container(1000, contents, Vector3(0), Vector3(0), true);
    // The delay equals HideTime, so the chest is refilled and moved about when the sink ends. The
    // new numbers reach the record only then, through SaveContainer.
    Invoke("CreateContainer", RefillDelay, [this] { CreateContainer(); });
}

void RandomChestHandler::CreateContainer() {
    ItemsContainer* chest = Chest();
    if (!chest) {
        Log::Warning("Random chest handler '{}' has no chest to fill", GetGameObject().Name());
        return;
    }
    std::vector<Slot> stacks;
    for (const SlotPtr& cell : _chestData.Container.CreateCells<Slot>(ItemsList::Instance(), RandomChestFilename, false))
        stacks.push_back(*cell);
    // The chest must hold the new stacks before SaveContainer runs at the end, because that reads
    // the contents back from the chest and would otherwise record the old ones.
    chest->PreloadSlots(stacks);
    const int point = _chestData.CurrentPositionNumber;
    // The number may come from a record, so it is checked against the present list, and the point
    // itself may be null. On failure the chest is still filled and saved, only not moved.
    if (point >= 0 && point < static_cast<int>(_spawnPoints.size()) && _spawnPoints[static_cast<size_t>(point)]) {
        const Transform& spawn = *_spawnPoints[static_cast<size_t>(point)];
        Transform& place = chest->GetTransform();
        // The chest jumps below its new point first and then rises to it: for a point at height 5
        // it starts at 4 and ends at 5 with the default offset.
        place.SetPosition(spawn.Position() + HideOffset);
        place.SetEulerAngles(spawn.EulerAngles());
        Move(place, spawn.Position());
    } else {
        Log::Warning("'{}' names spawn point {} of {}; the chest stays where it stands", RandomChestFilename, point,
                     _spawnPoints.size());
    }
    SaveContainer();
}

// The rise must not be overwritten by the last step of the sink that came before it.
void RandomChestHandler::Move(Transform& chest, Vector3 to) {
    StopRoutine(_movement);
    _movement = StartRoutine(BraskLibrary::LinearMovement(Handle<Transform>(&chest), to, HideTime));
}

void RandomChestHandler::SaveContainer() {
    // Without a chest the contents already in _chestData are written unchanged.
    if (ItemsContainer* chest = Chest())
        _chestData.Container = fp::Container(1000, chest->ContainerSlots(), Vector3(0), Vector3(0), true);
    GameRecords::Save(RandomChestFilename, _chestData);
}

void RandomChestHandler::OnCloseRandomContainer() {
    // Before the load _chestData still holds defaults, and saving them would overwrite the record
    // that is yet to be read.
    if (_isLoaded) SaveContainer();
}

void RandomChestHandler::SetEvents() {
    // The flag keeps repeated calls from attaching twice, which would move the chest twice in one
    // day.
    if (_isEventsSet) return;
    _isEventsSet = true;
    TimeSystem::NewDay.Attach(this, &RandomChestHandler::OnNewDay);
}

void RandomChestHandler::ClearEvents() {
    if (!_isEventsSet) return;
    _isEventsSet = false;
    TimeSystem::NewDay.Detach(this, &RandomChestHandler::OnNewDay);
}

} // namespace fp
