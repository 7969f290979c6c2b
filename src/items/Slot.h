// Frostpath: one stack cell. Every item store hands items over as cells. Backpack cells own their
// items; hotbar, clothes and in-hand cells mirror a backpack cell through their link, so weight
// and wear always live in the backpack cell.
//
// Cells are shared objects (SlotPtr): arrays of cells are reordered, and a link must keep
// pointing at the very cell it mirrors.
#pragma once

#include "engine/core/TypeInfo.h"
#include "items/ItemKinds.h"

#include <memory>

namespace fp {

class Slot;
using SlotPtr = std::shared_ptr<Slot>;

class Slot {
    FP_RECORD(Slot)
public:
    static constexpr int FullCondition = 100;

    Slot() = default;
    // Item, quantity, condition and link of the source; the copy is not marked IsLinkedSlot.
    Slot(const Slot& source);
    Slot(Item* item, int quantity, int condition = FullCondition);
    Slot& operator=(const Slot&) = default;
    virtual ~Slot() = default;

    Item* GetItem() const { return _item; }
    int Quantity() const { return _quantity; }
    int Condition() const { return _condition; }
    const SlotPtr& LinkedSlot() const { return _linkedSlot; }
    bool HasItem() const { return _item != nullptr; }
    float Weight() const { return _item ? _item->Weight * static_cast<float>(_quantity) : 0.0f; }
    // The cell must hold an item.
    bool IsHandable() const;
    bool IsHotbarPlaceable() const;

    // Set on a backpack cell while a hotbar or clothes cell shows it.
    bool IsLinkedSlot = false;

    void AddQuantity(int n) { _quantity += n; }
    // Exactly 0 clears the cell; below 0 is a caller fault ("Quantity is less than zero!").
    void SubQuantity(int n);
    // Keeps IsLinkedSlot: the inventory resets it itself when it unlinks cells.
    void Clear();
    void AddItem(Item* item, int quantity, int condition);
    void AddLinkedItem(Item* item, int quantity, int condition, const SlotPtr& linked);
    void AddLinkedSlot(const SlotPtr& linked);
    // Negative deltas wear, positive ones repair; the condition stays within 0..100.
    virtual void ChangeCondition(int delta);
    void UpdateConditionFromLinkedSlot();
    void UpdateQuantityFromLinkedSlot();
    float GetRestoreValue(NeedType need) const;
    float GetRestoreHealthValue() const;

    static void Describe(TypeBuilder<Slot>& t);

protected:
    void SetLink(const SlotPtr& target);

    Item* _item = nullptr;
    int _quantity = 0;
    SlotPtr _linkedSlot;
    int _condition = FullCondition;
};

// The source's link target when it has one, else the source itself.
class HotbarSlot : public Slot {
public:
    HotbarSlot() = default;
    explicit HotbarSlot(const SlotPtr& source);
    HotbarSlot(Item* item, int quantity, int condition) : Slot(item, quantity, condition) {}
};

// A body place. Wear goes to the backpack cell it mirrors, and badly worn clothes warn the player
// at most every DelayBetweenClothesMessages seconds of real time.
class ClothSlot : public Slot {
public:
    static constexpr int ConditionToShowThoughtAboutBrokenClothes = 25;
    static constexpr float DelayBetweenClothesMessages = 20.0f;

    ClothSlot() = default;
    explicit ClothSlot(const SlotPtr& source);
    ClothSlot(Item* item, int quantity, int condition) : Slot(item, quantity, condition) {}
    void ChangeCondition(int delta) override;

protected:
    // Item, quantity and condition of the source, no link.
    struct Unlinked {};
    ClothSlot(const Slot& source, Unlinked);

private:
    float _lastShowTime = 0;
};

#define FP_CLOTH_PLACE(Name)                                                          \
    class Name : public ClothSlot {                                                   \
    public:                                                                           \
        Name() = default;                                                             \
        explicit Name(const Slot& source) : ClothSlot(source, Unlinked{}) {}          \
        Name(Item* item, int quantity) : ClothSlot(item, quantity, FullCondition) {}  \
    };
FP_CLOTH_PLACE(HeadClothSlot)
FP_CLOTH_PLACE(BodyClothSlot)
FP_CLOTH_PLACE(LegsClothSlot)
FP_CLOTH_PLACE(FeetClothSlot)
#undef FP_CLOTH_PLACE

// A drop target: whatever it takes comes back as new.
class TrashSlot : public Slot {
public:
    TrashSlot() = default;
    explicit TrashSlot(const Slot& source) : Slot(source.GetItem(), source.Quantity(), FullCondition) {}
    TrashSlot(Item* item, int quantity) : Slot(item, quantity, FullCondition) {}
};

class ContainerSlot : public Slot {
public:
    ContainerSlot() = default;
    explicit ContainerSlot(const Slot& source) : Slot(source.GetItem(), source.Quantity(), source.Condition()) {}
    ContainerSlot(Item* item, int quantity, int condition) : Slot(item, quantity, condition) {}
};

} // namespace fp
