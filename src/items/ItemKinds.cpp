/*
 * Binds the item kinds' fields to the names designer content uses, and holds the few bodies that
 * compute something: the food values and the body place check of a cloth. A food value is the
 * stored base times a factor read from GameController at the moment of the call, so no scaled
 * number is ever stored. The cloth check only logs, and the asset keeps the value it was loaded
 * with.
 */
#include "items/ItemKinds.h"

#include "engine/core/Log.h"
#include "foundation/GameController.h"

namespace fp {

FP_REGISTER(Food);
FP_REGISTER(Misc);
FP_REGISTER(Money);
FP_REGISTER(QuestItem);
FP_REGISTER(Repair);
FP_REGISTER(Consumable);
FP_REGISTER(Cloth);
FP_REGISTER(Weapon);
FP_REGISTER(Tool);

// With a DifficultyKoef of 0.5 a Hunger of 20 gives 10; without a controller the factor 1 leaves
// it at 20.
float Food::Difficulty() {
    const GameController* controller = GameController::Instance();
    return controller ? static_cast<float>(controller->DifficultyKoef) : 1.0f;
}

float Food::GetValue(NeedType need) const {
    switch (need) {
    case NeedType::Temperature: return TemperatureValue();
    case NeedType::Energy: return EnergyValue();
    case NeedType::Thirst: return ThirstValue();
    case NeedType::Hunger: return HungerValue();
    }
    // Reached by a value that matches none of the four cases. Health has no case here; it is read
    // through HealthValue.
    return 0;
}

void Food::Describe(TypeBuilder<Food>& t) {
    t.Field("Type", &Food::FoodType).Field("Hunger", &Food::Hunger).Field("Thirst", &Food::Thirst)
        .Field("Energy", &Food::Energy).Field("Temperature", &Food::Temperature).Field("Health", &Food::Health)
        .Field("ConsumeSound", &Food::ConsumeSound);
}

void Misc::Describe(TypeBuilder<Misc>& t) { t.Field("Type", &Misc::MiscType); }

void QuestItem::Describe(TypeBuilder<QuestItem>& t) {
    t.Field("QuestType", &QuestItem::QuestType).Field("LocalHeaderCode", &QuestItem::LocalHeaderCode)
        .Field("LocalDescCode", &QuestItem::LocalDescCode).Field("ItemIcon", &QuestItem::ItemIcon);
}

void Repair::Describe(TypeBuilder<Repair>& t) {
    t.Field("WhatICanRepair", &Repair::WhatICanRepair).Field("RepairSize", &Repair::RepairSize)
        .Field("LossPerUse", &Repair::LossPerUse);
}

void Consumable::Describe(TypeBuilder<Consumable>& t) { t.Field("Type", &Consumable::ConsumableType); }

void Cloth::Describe(TypeBuilder<Cloth>& t) {
    t.Field("Type", &Cloth::ClothType).Field("Temperature", &Cloth::Temperature).Field("LossPerNHours", &Cloth::LossPerNHours);
}

// Rests on the FP_ENUM_NAMES list of ClothTypes: a number without a name there, such as 4, gives
// an empty text. A new body place must be added to that list as well, or its clothes count as
// unwearable.
bool Cloth::HasBodyPlace() const { return !EnumName(ClothType).empty(); }

void Cloth::OnLoaded() {
    if (!HasBodyPlace())
        Log::Warning("{}: cloth '{}' has the body place {}, which is none of Head, Body, Legs, Shoes; it cannot be worn",
                     SourceFile(), Name(), static_cast<int>(ClothType));
}

void Weapon::Describe(TypeBuilder<Weapon>& t) {
    t.Field("WeaponType", &Weapon::WeaponType).Field("Bullet", &Weapon::Bullet)
        .Field("ConditionLossPerShot", &Weapon::ConditionLossPerShot).Field("Damage", &Weapon::Damage)
        .Field("ClothDamage", &Weapon::ClothDamage);
}

void Tool::Describe(TypeBuilder<Tool>& t) { t.Field("ToolType", &Tool::ToolType).Field("_weaponDamage", &Tool::_weaponDamage); }

} // namespace fp
