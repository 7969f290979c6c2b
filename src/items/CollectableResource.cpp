/*
 * Switches a pick-up between lying in the world and taken, and builds its look when it awakes.
 * OnCollect hides it and stamps its state with the game hour; CheckToRestore later compares that
 * hour with the clock and either shows the pick-up or keeps it hidden. The state sits in _data,
 * which InitializeData exchanges for a loaded entry.
 */
#include "items/CollectableResource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/TimeSystem.h"
#include "items/Item.h"
#include "player/Outline.h"

namespace fp {

FP_REGISTER(CollectableResource);

void CollectableResource::Describe(TypeBuilder<CollectableResource>& t) {
    t.Field("CollectableItem", &CollectableResource::CollectableItem).Field("Quantity", &CollectableResource::Quantity)
        .Field("_collider", &CollectableResource::_collider)
        .Field("_dissapearOnCollectObject", &CollectableResource::_dissapearOnCollectObject)
        .Field("_hasIndividualCollectSound", &CollectableResource::_hasIndividualCollectSound)
        .Field("_collectSound", &CollectableResource::_collectSound)
        .Field("_hoursToRestore", &CollectableResource::_hoursToRestore).Field("_isReusable", &CollectableResource::_isReusable);
}

// The state exists from construction and InitializeData refuses null, so the other methods use
// _data without a check.
CollectableResource::CollectableResource() : _data(std::make_shared<CollectableObjectData>()) {}

void CollectableResource::Awake() {
    BuildLook();
    FindOutline();
}

void CollectableResource::BuildLook() {
    // A pick-up with a model of its own keeps it; the plain one gets its item's look.
    for (Transform* child : GetTransform().Children())
        if (child->GetGameObject().GetComponentInChildren<Renderer>(true)) return;
    if (!CollectableItem) {
        Log::Warning("Pick-up '{}' names no item; it is drawn as a plain box", GetGameObject().Name());
        return;
    }
    // The look takes its size from the assigned collider if that is a box, then from a BoxCollider
    // on this object, and otherwise from a unit box at the origin.
    auto* box = dynamic_cast<BoxCollider*>(_collider.Get());
    if (!box) box = GetComponent<BoxCollider>();
    const Vector3 size = box ? box->Size() : Vector3(1.0f);
    const Vector3 center = box ? box->Center() : Vector3(0.0f);
    // The object's own primitive is switched off so that it is not drawn along with the built
    // look.
    if (auto* own = GetComponent<MeshRenderer>()) own->SetPrimitive(PrimitiveShape::None);
    BuildPickupLook(GetGameObject(), CollectableItem->PickupLook, CollectableItem->PickupColor, size, center);
}

Outline* CollectableResource::FindOutline() {
    // A found outline is kept; while there is none, each call searches again.
    if (!_collectedOutline) _collectedOutline = Handle<Outline>(GetComponent<Outline>());
    return _collectedOutline.Get();
}

static int HoursSinceStart() {
    TimeSystem* clock = TimeSystem::Instance();
    return clock ? clock->GetHoursSinceStart() : 0;
}

void CollectableResource::HideCollected() {
    if (_dissapearOnCollectObject) _dissapearOnCollectObject->SetActive(false);
    if (_collider) _collider->SetEnabled(false);
}

void CollectableResource::OnCollect(int count) {
    // Listeners run before the state changes, so inside them a pick-up taken for the first time
    // still reads as not collected.
    OnCollectItem.Raise(CollectableItem, count);
    OnCollectSound.Raise(_hasIndividualCollectSound, _collectSound);
    HideCollected();
    _data->IsCollected = true;
    _data->HourOfCollect = HoursSinceStart();
    if (!_isReusable)
        if (Outline* o = FindOutline()) o->DisableOutline();
}

void CollectableResource::EnableCollectableState() {
    _data->IsCollected = false;
    if (_dissapearOnCollectObject) _dissapearOnCollectObject->SetActive(true);
    if (_collider) _collider->SetEnabled(true);
    if (Outline* o = FindOutline()) o->DisableOutline();
}

// The step CheckToRestore takes when the hours have passed; a subclass overrides it to change how
// its pick-up returns.
void CollectableResource::OnLoadRestored() { EnableCollectableState(); }

void CollectableResource::CheckToRestore() {
    if (!_data->IsCollected) return;
    // Taken at hour 10 with 48 hours to restore, it is still hidden at hour 57 and returns at 58.
    if (HoursSinceStart() - _data->HourOfCollect < _hoursToRestore) {
        // Hidden again because a freshly loaded scene may show an object that its record says was
        // taken.
        HideCollected();
        return;
    }
    OnLoadRestored();
}

void CollectableResource::InitializeData(DataPtr data) {
    if (!data) return; // keeps its own state: a record without this entry changes nothing
    _data = std::move(data);
    // Applies a taken entry to the scene at once. For an uncollected entry the check returns
    // immediately and leaves the object as it is shown.
    CheckToRestore();
}

} // namespace fp
