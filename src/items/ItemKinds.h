// Frostpath: the nine kinds of item. Each answers its own kind accessor and refuses the others.
#pragma once

#include "items/Item.h"

#include <type_traits>

namespace fp {

// Declared outside Weapon so IWeapon can name it; Weapon::WeaponTypes is the same type.
enum class WeaponTypes : int { Knife = 0, Bow = 1, Pistol = 2, Rifle = 3, None = 4 };

// The damage side of a tool or weapon.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    virtual float GetDamage() const = 0;
    virtual float GetClothDamage() const = 0;
    virtual WeaponTypes GetWeaponType() const = 0;
};

// Implements the ten accessors once for every kind.
template <class K>
class ItemKind : public Item {
public:
    Item* GetItem() override { return this; }
    Tool* GetTool() override { return Answer<Tool>("GetTool"); }
    Misc* GetMisc() override { return Answer<Misc>("GetMisc"); }
    Consumable* GetConsumable() override { return Answer<Consumable>("GetConsumable"); }
    Food* GetFood() override { return Answer<Food>("GetFood"); }
    Cloth* GetCloth() override { return Answer<Cloth>("GetCloth"); }
    Weapon* GetWeapon() override { return Answer<Weapon>("GetWeapon"); }
    Repair* GetRepair() override { return Answer<Repair>("GetRepair"); }
    Money* GetMoney() override { return Answer<Money>("GetMoney"); }
    Item* GetQuest() override { return Answer<QuestItem>("GetQuest"); }

private:
    template <class Wanted> Wanted* Answer(const char* accessor) {
        if constexpr (std::is_same_v<Wanted, K>) return static_cast<K*>(this);
        else NotThisKind(accessor);
    }
};

class Food : public ItemKind<Food> {
    FP_TYPE(Food, Item)
public:
    enum class FoodTypes : int {
        Water, Lemonade, Meat, Beans, CannedFish, Berries, Stew, Bread, ChocoBar, Soup, BerryTea, ForestTea,
        Coffee, FirstAidKit, FruitDrink, Mocha, Mineral, Tarhun, SukhPai, Pate, CranberryInSugar, DriedFish, Salo,
        BoiledBuckwheat,
    };
    // The designer field "Type"; Type() is the registry's own type query.
    FoodTypes FoodType = FoodTypes::Water;
    float Hunger = 0, Thirst = 0, Energy = 0, Temperature = 0, Health = 0;
    std::string ConsumeSound;

    // The restore values, scaled by the scene's remote difficulty factor at each call.
    float HungerValue() const { return Hunger * Difficulty(); }
    float ThirstValue() const { return Thirst * Difficulty(); }
    float EnergyValue() const { return Energy * Difficulty(); }
    float TemperatureValue() const { return Temperature * Difficulty(); }
    float HealthValue() const { return Health * Difficulty(); }
    float GetHealthValue() const { return HealthValue(); }
    // Temperature, Energy, Thirst or Hunger for the need; 0 for a value that names no need.
    float GetValue(NeedType need) const;

    // The factor: GameController's DifficultyKoef in a game scene, 1 where no controller runs.
    static float Difficulty();

    static void Describe(TypeBuilder<Food>& t);
};

class Misc : public ItemKind<Misc> {
    FP_TYPE(Misc, Item)
public:
    enum class MiscTypes : int { Key = 0, Light = 1, Battery = 2, CipherNote = 3, Winch = 4 };
    MiscTypes MiscType = MiscTypes::Key; // designer field "Type"
    static void Describe(TypeBuilder<Misc>& t);
};

class Money : public ItemKind<Money> {
    FP_TYPE(Money, Item)
public:
    static void Describe(TypeBuilder<Money>&) {}
};

class QuestItem : public ItemKind<QuestItem> {
    FP_TYPE(QuestItem, Item)
public:
    enum class QuestItemsTypes : int { FathersNote = 0, NoteOnStation03 = 1, NoteOnKPP = 2 };
    QuestItemsTypes QuestType = QuestItemsTypes::FathersNote;
    std::string LocalHeaderCode;
    std::string LocalDescCode;
    std::string ItemIcon;
    static void Describe(TypeBuilder<QuestItem>& t);
};

class Repair : public ItemKind<Repair> {
    FP_TYPE(Repair, Item)
public:
    ItemFilterType WhatICanRepair = ItemFilterType::Instrument;
    int RepairSize = 0;
    int LossPerUse = 0;
    static void Describe(TypeBuilder<Repair>& t);
};

class Consumable : public ItemKind<Consumable> {
    FP_TYPE(Consumable, Item)
public:
    enum class ConsumableTypes : int {
        Wood, Branch, Stone, Iron, Skin, RawMeat, QuestItem, Feather, TinderFungus, DryBuckwheat, Coal,
    };
    ConsumableTypes ConsumableType = ConsumableTypes::Wood; // designer field "Type"
    static void Describe(TypeBuilder<Consumable>& t);
};

enum class ClothTypes : int { Head = 0, Body = 1, Legs = 2, Shoes = 3 };

class Cloth : public ItemKind<Cloth> {
    FP_TYPE(Cloth, Item)
public:
    ClothTypes ClothType = ClothTypes::Head; // designer field "Type": the body place
    float Temperature = 0;              // warmth when new
    int LossPerNHours = 4;              // wear interval in game hours
    // A body place outside the four is reported; such a cloth is never worn.
    void OnLoaded() override;
    bool HasBodyPlace() const;
    static void Describe(TypeBuilder<Cloth>& t);
};

class Weapon : public ItemKind<Weapon>, public IWeapon {
    FP_TYPE(Weapon, Item)
public:
    using WeaponTypes = fp::WeaponTypes;
    WeaponTypes WeaponType = WeaponTypes::Knife;
    Item* Bullet = nullptr; // the ammunition it uses
    int ConditionLossPerShot = 0;
    float Damage = 0;
    float ClothDamage = 0;

    float GetDamage() const override { return Damage; }
    float GetClothDamage() const override { return ClothDamage; }
    WeaponTypes GetWeaponType() const override { return WeaponType; }
    static void Describe(TypeBuilder<Weapon>& t);
};

class Tool : public ItemKind<Tool>, public IWeapon {
    FP_TYPE(Tool, Item)
public:
    enum class ToolTypes : int { Axe = 0, Pickaxe = 1, Torch = 2 };
    ToolTypes ToolType = ToolTypes::Axe;
    float _weaponDamage = 0;

    float GetDamage() const override { return _weaponDamage; }
    float GetClothDamage() const override { return 0; }
    WeaponTypes GetWeaponType() const override { return WeaponTypes::None; }
    static void Describe(TypeBuilder<Tool>& t);
};

} // namespace fp

FP_ENUM_NAMES(fp::Food::FoodTypes, Water, Lemonade, Meat, Beans, CannedFish, Berries, Stew, Bread, ChocoBar, Soup,
              BerryTea, ForestTea, Coffee, FirstAidKit, FruitDrink, Mocha, Mineral, Tarhun, SukhPai, Pate,
              CranberryInSugar, DriedFish, Salo, BoiledBuckwheat)
FP_ENUM_NAMES(fp::Misc::MiscTypes, Key, Light, Battery, CipherNote, Winch)
FP_ENUM_NAMES(fp::QuestItem::QuestItemsTypes, FathersNote, NoteOnStation03, NoteOnKPP)
FP_ENUM_NAMES(fp::Consumable::ConsumableTypes, Wood, Branch, Stone, Iron, Skin, RawMeat, QuestItem, Feather,
              TinderFungus, DryBuckwheat, Coal)
FP_ENUM_NAMES(fp::ClothTypes, Head, Body, Legs, Shoes)
FP_ENUM_NAMES(fp::WeaponTypes, Knife, Bow, Pistol, Rifle, None)
FP_ENUM_NAMES(fp::Tool::ToolTypes, Axe, Pickaxe, Torch)
