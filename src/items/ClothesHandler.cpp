/*
 * Wears down the four places last given to UpdateClothes, by the hour and by damage, and empties a
 * place with its mirrored backpack cell once its condition runs out. Both kinds of wear ask the
 * inventory for one redraw after the whole loop, not one for each cloth.
 */
#include "items/ClothesHandler.h"

#include "economy/InAppSystem.h"
#include "engine/core/Random.h"
#include "items/InventoryManager.h"
#include "player/PlayerManager.h"


namespace fp {

namespace {

float WearFactor() {
    // Without a store the factor is 1, which skips the chance draw.
    const InAppSystem* store = InAppSystem::Instance();
    return store ? store->OffersData.ClothesConditionKoef : 1.0f;
}

float DefaultRoll() { return Random::Run().Value(); }

bool Worn(const SlotPtr& place) { return place && place->HasItem(); }

} // namespace

void ClothesHandler::UpdateClothes(const SlotPtr& hat, const SlotPtr& body, const SlotPtr& legs, const SlotPtr& feet) {
    _currentClothes = {hat, body, legs, feet};
    OnClothesChanged.Raise(_currentClothes);
}

void ClothesHandler::TakeOff(const SlotPtr& place) {
    if (const SlotPtr& mirrored = place->LinkedSlot()) {
        mirrored->IsLinkedSlot = false;
        mirrored->Clear();
    }
    place->Clear();
}

void ClothesHandler::OnNewHour(int hour) {
    bool anyWore = false;
    const float factor = WearFactor();
    for (const SlotPtr& place : _currentClothes) {
        if (!Worn(place)) continue;
        const Item* item = place->GetItem();
        // With interval 3, hours 3 and 6 rest while 4 and 5 wear, and interval 0 wears every hour.
        // Anything that is not a Cloth gets 1, of which every hour is a multiple, so it does not
        // wear here.
        const int interval = item->Is<Cloth>() ? static_cast<const Cloth*>(item)->LossPerNHours : 1;
        if (!WearsAtHour(hour, interval)) continue;
        // With a factor of 0.6, a draw of 0.7 spares the cloth and 0.5 wears it.
        if (factor < 1.0f && (Roll ? Roll() : DefaultRoll()) > factor) continue;
        place->ChangeCondition(-DecreaseConditionPerHour);
        anyWore = true;
        if (place->Condition() > 0) continue;
        if (PlayerManager* player = PlayerManager::Instance()) player->ResourceThought(item->Icon, -1);
        TakeOff(place);
    }
    if (anyWore && _inventory) _inventory->RefreshInventoryView();
}

void ClothesHandler::OnClothDamage(float damage) {
    // The loss is already negative, as ChangeCondition takes a signed change: damage 7.9 gives -7
    // and 0.6 gives 0.
    const int loss = DamageLoss(damage);
    bool anyWorn = false;
    for (const SlotPtr& place : _currentClothes) {
        if (!Worn(place)) continue;
        anyWorn = true;
        place->ChangeCondition(loss);
        if (place->Condition() <= 0) TakeOff(place);
    }
    if (anyWorn && _inventory) _inventory->RefreshInventoryView();
}

} // namespace fp
