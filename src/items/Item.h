// Frostpath: the item vocabulary. An Item is a read-only designer asset of one of nine kinds;
// all run-time state (quantity, wear) lives in the cells that hold it (Slot.h).
#pragma once

#include "engine/core/Asset.h"
#include "foundation/LocalizationIDs.h"
#include "items/PickupLook.h"
#include "player/NeedType.h"

#include <stdexcept>
#include <string>

namespace fp {

class Tool;
class Misc;
class Consumable;
class Food;
class Cloth;
class Weapon;
class Repair;
class Money;
class QuestItem;

enum class ItemFilterType : int {
    Instrument = 0, Weapon = 1, Ammunition = 2, Food = 3, Aid = 4, Cloth = 5, Repair = 6,
    ClothesMaterials = 7, QuestItems = 8, Other = 9, Money = 10, Note = 11, None = 2147483647,
};

// Raised when code asks an item for a kind it is not: a caller fault, not a player one.
class ItemKindError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Item : public Asset {
    FP_TYPE(Item, Asset)
public:
    ItemFilterType ItemType = ItemFilterType::Other;
    LocalizationIDs LocalName{};
    LocalizationIDs LocalDesc{};
    std::string Icon;     // sprite name; the drawing backend shows a placeholder when no file has it
    // How a pick-up of this item is drawn in the world (see BuildPickupLook).
    PickupShape PickupLook = PickupShape::Box;
    Color PickupColor{0.55f, 0.45f, 0.35f};
    float Weight = 0;     // of one unit, in kilograms
    bool IsStackable = false;
    bool HasCondition = false;
    bool IsQuestItem = false;
    bool IsThrowable = false;
    bool IsHotbarPlaceable = false;
    bool IsHandable = false;
    int ExperienceOnUse = 0;

    // The kind accessors: the item's own kind answers itself, every other raises ItemKindError.
    // Callers test ItemType or the exact kind first.
    virtual Item* GetItem() = 0;
    virtual Tool* GetTool() = 0;
    virtual Misc* GetMisc() = 0;
    virtual Consumable* GetConsumable() = 0;
    virtual Food* GetFood() = 0;
    virtual Cloth* GetCloth() = 0;
    virtual Weapon* GetWeapon() = 0;
    virtual Repair* GetRepair() = 0;
    virtual Money* GetMoney() = 0;
    virtual Item* GetQuest() = 0;

    // The exact kind, for the tests the game makes before asking for one.
    template <class K> bool Is() const { return &Type() == &K::StaticType(); }

    static void Describe(TypeBuilder<Item>& t);

protected:
    [[noreturn]] void NotThisKind(const char* accessor) const;
};

} // namespace fp

FP_ENUM_NAMES(fp::ItemFilterType, Instrument, Weapon, Ammunition, Food, Aid, Cloth, Repair, ClothesMaterials,
              QuestItems, Other, Money, Note, None)
