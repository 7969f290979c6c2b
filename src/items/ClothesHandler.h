// Frostpath: wear of the worn clothes, by the game hours and by the hits the player takes. The
// four places mirror backpack cells, so the wear lands on the backpack cell; a cloth worn to 0 is
// gone from both.
#pragma once

#include "engine/core/Event.h"
#include "items/Slot.h"

#include <array>
#include <functional>

namespace fp {

class InventoryManager;

class ClothesHandler {
public:
    using Places = std::array<SlotPtr, 4>; // head, body, legs, feet

    // The four places after each redraw (the hands' sleeves and the body warmth listen).
    static inline Event<const Places&> OnClothesChanged;
    // Share of warmth a fully worn cloth loses, and full condition (body temperature reads both).
    static constexpr float ConditionDecreaserKoef = 0.7f;
    static constexpr int MaxConditionValue = 100;
    static constexpr int DecreaseConditionPerHour = 1;

    explicit ClothesHandler(InventoryManager* inventory) : _inventory(inventory) {}

    void UpdateClothes(const SlotPtr& hat, const SlotPtr& body, const SlotPtr& legs, const SlotPtr& feet);
    const Places& Clothes() const { return _currentClothes; }

    // A cloth rests in the hours that are multiples of its interval and wears in the others.
    void OnNewHour(int hour);
    // Every worn cloth loses the damage, cut toward zero; no popup when one breaks.
    void OnClothDamage(float damage);

    // The wear rules alone.
    static bool WearsAtHour(int hour, int lossPerNHours) { return lossPerNHours == 0 || hour % lossPerNHours != 0; }
    static int DamageLoss(float damage) { return -static_cast<int>(damage); }

    // The chance draw in [0, 1) against the premium offer's wear factor (the run's generator
    // unless replaced).
    std::function<float()> Roll;

private:
    // Empties the backpack cell a worn-out place mirrors and the place itself.
    static void TakeOff(const SlotPtr& place);

    InventoryManager* _inventory;
    Places _currentClothes{};
};

} // namespace fp
