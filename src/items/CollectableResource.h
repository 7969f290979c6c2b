// Frostpath: a pick-up lying in the world. The look-ray hands its items over and then calls
// OnCollect; a taken pick-up hides and comes back after its restore hours, at the next time
// skip or scene entry.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace fp {

class Collider;
class Item;
class Outline;

class CollectableResource : public Component {
    FP_TYPE(CollectableResource, Component)
public:
    // The saved state of one pick-up. The scene's record and the pick-up share the same entry.
    struct CollectableObjectData {
        FP_RECORD(CollectableObjectData)
        int HourOfCollect = 0; // game hours since the start of the game
        bool IsCollected = false;
        static void Describe(TypeBuilder<CollectableObjectData>& t) {
            t.Field("HourOfCollect", &CollectableObjectData::HourOfCollect).Field("IsCollected", &CollectableObjectData::IsCollected);
        }
    };
    using DataPtr = std::shared_ptr<CollectableObjectData>;

    CollectableResource();

    // The pick-up was taken (after the look-ray gave the items or the coins).
    void OnCollect(int count);
    // Shown, collider on, highlight off, not collected.
    void EnableCollectableState();
    virtual void OnLoadRestored();
    // Brings a taken pick-up back once its restore hours have passed; keeps it hidden otherwise.
    void CheckToRestore();
    // Takes the very record entry as its state.
    void InitializeData(DataPtr data);

    int HoursToRestore() const { return _hoursToRestore; }
    bool IsCollected() const { return _data->IsCollected; }
    const DataPtr& Data() const { return _data; }

    // A pick-up was taken: its item and the count.
    static inline Event<Item*, int> OnCollectItem;
    // Whether the pick-up has its own sound, and that sound.
    static inline Event<bool, const AudioClip&> OnCollectSound;

    // Designer data.
    Item* CollectableItem = nullptr;
    int Quantity = 1;
    Handle<Collider> _collider;
    Handle<GameObject> _dissapearOnCollectObject;
    bool _hasIndividualCollectSound = false;
    AudioClip _collectSound;
    int _hoursToRestore = 48;
    bool _isReusable = false;

    void Awake() override;
    static void Describe(TypeBuilder<CollectableResource>& t);

private:
    void HideCollected();
    // Draws the pick-up from its item's shape class and colour at its collider's size.
    void BuildLook();
    Outline* FindOutline();

    Handle<Outline> _collectedOutline;
    DataPtr _data;
};

} // namespace fp
