// Frostpath: the bridge of the fifth location, built by handing it the required items one at a
// time. Its parts appear in proportion to what was handed in, the cage that blocks it slides
// away, and the last item completes it for good.
#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/SaveableBehaviour.h"

#include <optional>
#include <vector>

namespace fp {

class AudioSource;
class BuildableView;
class Collider;
class Item;

void ClearStoryRecord(const char* key);

struct BuildingItem {
    FP_RECORD(BuildingItem)
    Item* Item_ = nullptr;
    int Count = 1;
    static void Describe(TypeBuilder<BuildingItem>& t);
};

struct BuildingData {
    FP_RECORD(BuildingData)
    std::vector<int> CurrentCounts; // handed in, per requirement
    static void Describe(TypeBuilder<BuildingData>& t) { t.Field("CurrentCounts", &BuildingData::CurrentCounts); }
};

class BuildableObject : public SaveableBehaviour {
    FP_TYPE(BuildableObject, SaveableBehaviour)
public:
    static constexpr const char* SaveFilename = "Scene05_BuildableBridge";
    static constexpr const char* RecordKey = SaveFilename;
    static void Clear() { ClearStoryRecord(RecordKey); }

    std::vector<BuildingItem> _requiriments;
    std::vector<Handle<GameObject>> _openedObjects; // the bridge parts, in the order they appear
    Handle<BuildableView> _view;
    Handle<GameObject> _blockingCage;
    Handle<Collider> _activeCollider; // what the context button aims at; on only while active
    Handle<Transform> _blockingCageStartPoint, _blockingCageFinishPoint;
    Handle<AudioSource> _audioSource;
    std::vector<AudioClip> _buildSounds;

    // Every requirement met; raised again when a finished bridge is loaded.
    static inline Event<> OnBuildComplete;

    void Load() override;
    void Save() override;
    void Initialize() override;
    void OnNewQuest(Quest* quest, int currentQuestNumber) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Only while active: counts the item toward the first unmet requirement of it.
    void AddItem(Item* item, int count);
    // The items still missing, in requirement order; none when all are met or inactive.
    std::optional<std::vector<Item*>> GetCurrentRequiredItem() const;
    const BuildingData& Data() const { return _data; }
    bool IsComplete() const { return _totalRequiredCount > 0 && _currentRequiredCount >= _totalRequiredCount; }

    // How many of `parts` bridge parts show with `current` of `total` items handed in.
    static int ShownParts(int parts, int current, int total);

    static void Describe(TypeBuilder<BuildableObject>& t);

private:
    void Recalculate();
    BuildingData _data;
    int _currentRequiredCount = 0;
    int _totalRequiredCount = 0;
};

} // namespace fp
