// Frostpath: the winch hanging high in the fifth location, held by ropes the player shoots. The
// last rope cut drops it, and it settles on the ground as a pick-up. The winch's quest is the one
// whose quest objects name that pick-up: its ropes can be shot while that quest runs, and once
// the chain is past it the story has the winch, which then never hangs or drops again.
#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/SaveableBehaviour.h"

#include <vector>

namespace fp {

class AudioSource;
class Collider;
class DestroyableDamageTaker;
class Item;
class Rigidbody;

void ClearStoryRecord(const char* key);

struct DestroyableData {
    FP_RECORD(DestroyableData)
    std::vector<bool> IsDestroyedPart; // per rope, in the order of the ropes
    static void Describe(TypeBuilder<DestroyableData>& t) { t.Field("IsDestroyedPart", &DestroyableData::IsDestroyedPart); }
};

class WinchHolder : public SaveableBehaviour {
    FP_TYPE(WinchHolder, SaveableBehaviour)
public:
    static constexpr const char* SaveFilename = "Scene05_WinchHolder";
    static constexpr const char* RecordKey = SaveFilename;
    static constexpr float StuckedHeight = 4.0f; // a winch settled above this local height is stuck and shaken loose
    static constexpr float FallSoundDelay = 1.15f;
    static constexpr float SettleDelay = 3.0f;
    static constexpr float RetrySettleDelay = 1.0f;
    static constexpr float RopeBundleLifetime = 10.0f;
    static void Clear() { ClearStoryRecord(RecordKey); }

    std::vector<Handle<DestroyableDamageTaker>> _damageTakers; // the ropes
    Handle<GameObject> _ropeObject;                            // the rope bundle, with a body of its own
    Item* _givenItem = nullptr;                                // the winch as an item
    int _givenCount = 1;
    Handle<Rigidbody> _collectableWhinchRb;
    Handle<Collider> _collectableCollider;
    Handle<AudioSource> _audiosource;
    AudioClip _breakSound, _fallSound;

    void Load() override;
    void Save() override;
    void Initialize() override;
    void OnNewQuest(Quest* quest, int currentQuestNumber) override;
    // A rope was shot.
    void OnHit(DestroyableDamageTaker* taker);
    void OnDestroyEvent();
    void DisablePhysicMode();
    void PlayFall();

    int Lifes() const { return _lifes; }
    const DestroyableData& Data() const { return _data; }
    bool IsTaken() const;
    // The quest that collects the dropped winch; TargetQuestNumber when no quest of the chain names it.
    int WinchQuestNumber() const;

    static void Describe(TypeBuilder<WinchHolder>& t);

private:
    void Shake();
    void HidePickup();
    DestroyableData _data;
    int _lifes = 0;
    std::vector<Handle<Collider>> _collectableColliders;
};

} // namespace fp
