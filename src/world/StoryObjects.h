// Frostpath: the story objects that keep one record each under a fixed key: the gate of the
// third location opened by its switch, and the object of the fifth that is thawed beside a
// burning bonfire over game hours. The new-game wipe deletes their records through Clear.
#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/SaveableBehaviour.h"
#include "world/BuildableObject.h"
#include "world/IPressable.h"

namespace fp {

class AudioSource;
class BonfireWarmZone;
class Collider;
class Light;
class MeshRenderer;

// Deletes the record of a story object when it is stored.
void ClearStoryRecord(const char* key);

struct GatesData {
    FP_RECORD(GatesData)
    bool IsOpen = false;
    static void Describe(TypeBuilder<GatesData>& t) { t.Field("IsOpen", &GatesData::IsOpen); }
};

// Opens once, by its switch, while its quest is current.
class GateKPP : public SaveableBehaviour, public IPressable {
    FP_TYPE(GateKPP, SaveableBehaviour)
public:
    static constexpr const char* SaveFilename = "Scene03_GateKPP";
    static constexpr const char* RecordKey = SaveFilename;

    Handle<Transform> _moveablePart; // the gate leaf
    Handle<Transform> _targetPoint;  // its local position is the open one
    Handle<Collider> _pressCollider; // the switch
    float _movingTime = 2.0f;
    Handle<AudioSource> _gateSource;
    Handle<Light> _light; // lit while the gate's quest is current

    void Load() override;
    void Save() override;
    void Initialize() override;
    void OnNewQuest(Quest* quest, int currentQuestNumber) override;
    void Press() override;
    void DisableSound();
    static void Clear() { ClearStoryRecord(RecordKey); }
    const GatesData& Data() const { return _data; }

    static void Describe(TypeBuilder<GateKPP>& t);

private:
    GatesData _data;
};

struct HeatableData {
    FP_RECORD(HeatableData)
    int LeftTime = 0; // game minutes of warmth still needed
    static void Describe(TypeBuilder<HeatableData>& t) { t.Field("LeftTime", &HeatableData::LeftTime); }
};

// Warms by a game minute for each minute it stands in a burning fire's zone and cools back by
// one otherwise, until the warmth it needs is reached; then it stays thawed.
class HeatableObject : public SaveableBehaviour {
    FP_TYPE(HeatableObject, SaveableBehaviour)
public:
    static constexpr const char* SaveFilename = "Scene05_Heatable";
    static constexpr const char* RecordKey = SaveFilename;

    Handle<MeshRenderer> _skinnedMesh;
    float _targetValue = 100; // blend weight of the fully thawed look
    int _keysCount = 1;       // blend shapes 0.._keysCount-1 are driven
    int _gameHoursToHeat = 1;
    Handle<Collider> _activeCollider;

    // Hours left (whole hours, counted up) and the total, whenever the hours left change.
    static inline Event<int, int> OnUpdateHeatTime;

    void Load() override;
    void Save() override;
    void Initialize() override;
    void OnNewQuest(Quest* quest, int currentQuestNumber) override;
    void SetEvents() override;
    void ClearEvents() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnNewMinute(int minute);
    static void Clear() { ClearStoryRecord(RecordKey); }

    int HoursToHeat() const { return _gameHoursToHeat; }
    int LeftTime() const { return _data.LeftTime; }
    bool IsHeatFinished() const { return _isHeatFinished; }
    // The blend weight for the minutes left: 0 untouched, the target value once thawed.
    static float BlendWeight(float targetValue, int leftTime, int totalTime);
    // Whole hours left, counted up: 59 minutes are still an hour.
    static int LeftHours(int leftTime) { return leftTime <= 0 ? 0 : (leftTime + 59) / 60; }

    static void Describe(TypeBuilder<HeatableObject>& t);

private:
    void ApplyLook();
    HeatableData _data;
    Handle<BonfireWarmZone> _currentWarmZone;
    int _totalTime = 60;
    int _leftHours = 0;
    int _lastLeftHoursValue = 0;
    bool _isHeatFinished = false;
    EventConnections _minuteWiring;
};

} // namespace fp
