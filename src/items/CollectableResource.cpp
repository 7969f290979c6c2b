#include "items/CollectableResource.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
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

CollectableResource::CollectableResource() : _data(std::make_shared<CollectableObjectData>()) {}

void CollectableResource::Awake() { FindOutline(); }

Outline* CollectableResource::FindOutline() {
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

void CollectableResource::OnLoadRestored() { EnableCollectableState(); }

void CollectableResource::CheckToRestore() {
    if (!_data->IsCollected) return;
    if (HoursSinceStart() - _data->HourOfCollect < _hoursToRestore) {
        HideCollected();
        return;
    }
    OnLoadRestored();
}

void CollectableResource::InitializeData(DataPtr data) {
    if (!data) return; // keeps its own state: a record without this entry changes nothing
    _data = std::move(data);
    CheckToRestore();
}

} // namespace fp
