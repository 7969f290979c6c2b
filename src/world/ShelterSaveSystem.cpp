/*
 * Carries the scene's shelters through saving and loading. The save system creates a manager on an
 * object of its own and forwards both steps to it, while shelters add and remove their own
 * records. Saving refreshes each pose and hour, then queues the records and their count. Loading
 * reads the count, makes one object from the template per record and hands the record over; the
 * shelter then puts itself on the list.
 */
#include "world/ShelterSaveSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameRecords.h"
#include "foundation/SaveParticipant.h"
#include "foundation/SaveSystem.h"
#include "foundation/TimeSystem.h"
#include "world/ShelterManager.h"

#include <algorithm>


namespace fp {

FP_REGISTER(ShelterSaveSystem);
FP_REGISTER(ShelterManager);
static const SaveSystem::SceneInstance slot{"ShelterSaveSystem", &ShelterSaveSystem::ClearInstance};

// On a scene's first visit its starting shelters become their stored state.
static const SaveParticipant shelters{SingletonSteps<ShelterSaveSystem>(ShelterManager::Suffix, SaveOrder::Shelters, OnFirstVisit::Store,
                                                                        [] { DeleteSceneRecords(ShelterManager::Suffix); })};

void ShelterSaveSystem::Describe(TypeBuilder<ShelterSaveSystem>& t) {
    t.Field("_shelterTemplate", &ShelterSaveSystem::_shelterTemplate);
}

void ShelterSaveSystem::AfterInit() {
    GameObject* holder = Engine::Current().CreateObject("Shelters Manager");
    auto* manager = holder->AddComponent<ShelterManager>();
    // In a scene named "Forest" the count is stored under "ForestShelter", so each scene keeps its
    // own list.
    manager->Init(_shelterTemplate, SceneManager::ActiveSceneName() + ShelterManager::Suffix);
    _shelterManager = manager;
}

void ShelterSaveSystem::Save() {
    if (ShelterManager* manager = _shelterManager.Get()) manager->SaveShelters();
}

void ShelterSaveSystem::Load() {
    if (ShelterManager* manager = _shelterManager.Get()) manager->LoadShelters();
}

// --- The list --------------------------------------------------------------------------

void ShelterManager::Describe(TypeBuilder<ShelterManager>& t) {
    t.Field("_shelterTemplate", &ShelterManager::_shelterTemplate)
        .Field("_saveFilename", &ShelterManager::_saveFilename)
        .ReadOnly("Count", &ShelterManager::CountForDump);
}

void ShelterManager::Init(std::string shelterTemplate, std::string saveFilename) {
    _shelterTemplate = std::move(shelterTemplate);
    _saveFilename = std::move(saveFilename);
}

std::string ShelterManager::RecordKey(const std::string& countKey, int index) { return SceneListRecordKey(countKey, index); }

void ShelterManager::Add(std::shared_ptr<Shelter::ShelterData> record, Shelter* shelter) {
    if (!record) return;
    // Records are compared by pointer, not by content: a shelter may register repeatedly, yet two
    // shelters with equal values both stay.
    if (std::none_of(_shelters.begin(), _shelters.end(), [&](const Entry& e) { return e.record == record; }))
        _shelters.push_back({std::move(record), shelter});
}

void ShelterManager::Remove(const std::shared_ptr<Shelter::ShelterData>& record) {
    std::erase_if(_shelters, [&](const Entry& e) { return e.record == record; });
}

void ShelterManager::SaveShelters() {
    // A scene's first visit saves its shelters in its first frame: the store encodes and writes
    // them on its own thread, in order.
    const TimeSystem* clock = TimeSystem::Instance();
    const int hour = clock ? clock->GetHoursSinceStart() : 0;
    for (int i = 0; i < static_cast<int>(_shelters.size()); ++i) {
        Entry& entry = _shelters[static_cast<size_t>(i)];
        // A shelter built this frame has its pose only now, after it woke.
        if (Shelter* shelter = entry.shelter.Get()) shelter->StampPose();
        // OnPreloadShelter counts the hours of absence from this value.
        entry.record->LastSavedHour = hour;
        // The index is the present place in the list, so the keys run without gaps after a
        // removal. If three shelters become two, records 0 and 1 are rewritten, the count becomes
        // 2, and loading does not reach the old record 2.
        GameRecords::SaveLater(RecordKey(_saveFilename, i), *entry.record);
    }
    // Queued last, so that the records it counts are written before it.
    GameRecords::SaveJsonLater(_saveFilename, Json(static_cast<int>(_shelters.size())));
}

void ShelterManager::LoadShelters() {
    const std::optional<int> stored = LoadSceneListCount(_saveFilename, MaxShelters, "Shelter");
    // Without a count the present list stays as it is; a stored count of 0 goes on and empties it.
    if (!stored) return;
    const int count = *stored;
    // The list is filled again by the shelters themselves, as each registers during
    // OnPreloadShelter.
    _shelters.clear();
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<Shelter::ShelterData>(GameRecords::Load<Shelter::ShelterData>(RecordKey(_saveFilename, i)));
        GameObject* g = Engine::Current().Instantiate(_shelterTemplate);
        Shelter* shelter = g ? g->GetComponent<Shelter>() : nullptr;
        if (!shelter) {
            Log::Error("Shelter template '{}' makes no shelter; saved shelter {} is skipped", _shelterTemplate, i);
            // An object without a shelter would otherwise stay in the scene as a stray.
            if (g) Object::Destroy(g);
            continue;
        }
        // Ownership is shared from here: the shelter wears the same record that the list will
        // save.
        shelter->OnPreloadShelter(std::move(record));
    }
}

} // namespace fp
