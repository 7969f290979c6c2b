// The item vocabulary: kinds, restore values, cells, links and wear.
#include "items/ItemKinds.h"
#include "items/ItemsList.h"
#include "items/Slot.h"
#include "player/PlayerManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Exercises items and inventory cells mostly as plain objects in memory. Items live on the test's
// stack and cells refer to them by pointer, so results are compared by address. Cells that take
// part in links are held by shared pointers, and a change made through a worn place lands on the
// backpack cell behind it. Only the last two tests build an engine, one because the wear warning
// depends on elapsed game time, the other because the item list is a component.
TEST(ItemModel, NewAssetsStartWithTheirDesignerDefaults) {
    Food food;
    Cloth cloth;
    EXPECT_EQ(food.ItemType, ItemFilterType::Other);
    EXPECT_EQ(cloth.LossPerNHours, 4);
}

TEST(ItemModel, KindAccessorsAnswerOnlyTheirOwnKind) {
    Food food;
    Tool tool;
    EXPECT_EQ(food.GetFood(), &food);
    EXPECT_EQ(food.GetItem(), &food);
    // A wrong kind throws instead of returning null, so callers that are unsure of the kind ask
    // Is<T>() first, which just answers true or false.
    EXPECT_THROW(food.GetTool(), ItemKindError);
    EXPECT_THROW(tool.GetFood(), ItemKindError);
    EXPECT_THROW(tool.GetQuest(), ItemKindError);
    EXPECT_TRUE(food.Is<Food>());
    EXPECT_FALSE(food.Is<Tool>());
}

TEST(ItemModel, ToolsAreWeaponsWithoutClothDamage) {
    Tool axe;
    axe._weaponDamage = 12;
    Weapon bow;
    bow.WeaponType = WeaponTypes::Bow;
    bow.Damage = 30;
    bow.ClothDamage = 4;
    // Reading through the interface checks the answers that combat code would get from any
    // IWeapon: the axe's damage comes from _weaponDamage, and it reports no cloth damage and no
    // weapon type.
    const IWeapon& a = axe;
    const IWeapon& b = bow;
    EXPECT_EQ(a.GetDamage(), 12);
    EXPECT_EQ(a.GetClothDamage(), 0);
    EXPECT_EQ(a.GetWeaponType(), WeaponTypes::None);
    EXPECT_EQ(b.GetDamage(), 30);
    EXPECT_EQ(b.GetClothDamage(), 4);
    EXPECT_EQ(b.GetWeaponType(), WeaponTypes::Bow);
}

TEST(ItemModel, FoodRestoresScaleWithTheDifficultyFactorOutsideAScene) {
    Food food;
    food.Hunger = 0.3f;
    food.Thirst = 0.1f;
    food.Energy = 0.2f;
    food.Temperature = 0.4f;
    const float k = Food::Difficulty(); // 1 where no scene controller runs
    EXPECT_FLOAT_EQ(food.HungerValue(), 0.3f * k);
    EXPECT_FLOAT_EQ(food.GetValue(NeedType::Hunger), 0.3f * k);
    EXPECT_FLOAT_EQ(food.GetValue(NeedType::Thirst), 0.1f * k);
    EXPECT_FLOAT_EQ(food.GetValue(NeedType::Energy), 0.2f * k);
    EXPECT_FLOAT_EQ(food.GetValue(NeedType::Temperature), 0.4f * k);
    // A value that matches none of the four needs above yields 0 rather than an exception.
    EXPECT_EQ(food.GetValue(static_cast<NeedType>(7)), 0.0f);
}

TEST(Slot, RestoreValuesComeOnlyFromFood) {
    Food food;
    food.Hunger = 0.5f;
    Cloth cloth;
    EXPECT_EQ(Slot().GetRestoreValue(NeedType::Hunger), 0);
    EXPECT_EQ(Slot(&cloth, 1).GetRestoreValue(NeedType::Hunger), 0);
    // Only the sign is checked, which keeps the test independent of the difficulty factor and of
    // the scale of the result.
    EXPECT_GT(Slot(&food, 1).GetRestoreValue(NeedType::Hunger), 0);
}

TEST(Slot, ConditionStaysWithinItsRange) {
    Tool axe;
    struct Case { int start, delta, expected; };
    // The sum is clamped to 0..100: 100 - 150 = -50 becomes 0, and 80 + 50 = 130 becomes 100. The
    // last case shows that a cell at 0 can still be raised.
    for (const Case c : {Case{100, -150, 0}, Case{80, 50, 100}, Case{40, -15, 25}, Case{0, 10, 10}}) {
        Slot cell(&axe, 1, c.start);
        cell.ChangeCondition(c.delta);
        EXPECT_EQ(cell.Condition(), c.expected) << c.start << " " << c.delta;
    }
}

TEST(Slot, EmptyingACellResetsItButKeepsTheLinkedFlag) {
    Consumable wood;
    wood.Weight = 1.5f;
    auto backpack = std::make_shared<Slot>(&wood, 5, 60);
    EXPECT_FLOAT_EQ(backpack->Weight(), 7.5f);
    backpack->IsLinkedSlot = true;
    // Taking the last of the five units clears the item and puts the condition back from 60 to
    // full. The linked flag stays, since it describes the cell and not what lies in it.
    backpack->SubQuantity(5);
    EXPECT_FALSE(backpack->HasItem());
    EXPECT_EQ(backpack->Quantity(), 0);
    EXPECT_EQ(backpack->Condition(), Slot::FullCondition);
    EXPECT_TRUE(backpack->IsLinkedSlot);
    EXPECT_EQ(backpack->Weight(), 0);

    Slot few(&wood, 2);
    // Asking for more than the cell holds throws, so a quantity can't go below zero.
    EXPECT_THROW(few.SubQuantity(3), std::logic_error);
}

TEST(Slot, LinksFollowToTheOwningCell) {
    Tool axe;
    auto third = std::make_shared<Slot>(&axe, 1, 70);
    auto linked = std::make_shared<Slot>(&axe, 1, 70);
    linked->AddLinkedSlot(third);
    EXPECT_TRUE(third->IsLinkedSlot);

    auto hotbar = std::make_shared<HotbarSlot>();
    // The hotbar is given "linked", which itself points at "third". The link is resolved to the
    // end of that chain, so the hotbar holds "third", while "linked" is flagged as well.
    hotbar->AddLinkedItem(&axe, 1, 70, linked);
    EXPECT_EQ(hotbar->LinkedSlot(), third);
    EXPECT_TRUE(linked->IsLinkedSlot);

    // Relinking frees the old target's flag.
    auto other = std::make_shared<Slot>(&axe, 1, 100);
    hotbar->AddLinkedSlot(other);
    EXPECT_FALSE(third->IsLinkedSlot);
    EXPECT_TRUE(other->IsLinkedSlot);

    // Copies: a hotbar copy links to the source's target, a worn place copy has no link.
    HotbarSlot copyOfHotbar(hotbar);
    EXPECT_EQ(copyOfHotbar.LinkedSlot(), other);
    HotbarSlot copyOfBackpack(other);
    // "other" has no link of its own, so the new hotbar cell links to "other" itself.
    EXPECT_EQ(copyOfBackpack.LinkedSlot(), other);
    BodyClothSlot body(*hotbar);
    EXPECT_EQ(body.LinkedSlot(), nullptr);
    // Trash drops the wear of what is put in: condition 30 reads as full.
    TrashSlot trash(Slot(&axe, 2, 30));
    EXPECT_EQ(trash.Condition(), Slot::FullCondition);
    Slot plain(*hotbar);
    // The flag marks a cell that something links to, not one that holds a link. The plain copy
    // therefore carries the link to "other" with its own flag off.
    EXPECT_FALSE(plain.IsLinkedSlot);
    EXPECT_EQ(plain.LinkedSlot(), other);
}

TEST(Slot, ClothesWearTheBackpackCellAndIgnoreWearWithoutALink) {
    Cloth jacket;
    auto backpack = std::make_shared<Slot>(&jacket, 1, 50);
    ClothSlot unlinked;
    unlinked.AddItem(&jacket, 1, 50);
    // With no backpack cell behind it, the place ignores the change and stays at 50.
    unlinked.ChangeCondition(-10);
    EXPECT_EQ(unlinked.Condition(), 50);

    ClothSlot worn(backpack);
    // The wear goes to the linked cell, 50 - 20 = 30, and the worn place reports the same number.
    worn.ChangeCondition(-20);
    EXPECT_EQ(backpack->Condition(), 30);
    EXPECT_EQ(worn.Condition(), 30);
}

TEST(Slot, BadlyWornClothesWarnAtMostEveryTwentySeconds) {
    // Declaration order matters: the engine is destroyed first, then the services, and the folder
    // they use last.
    test::TempFolder folder("frostpath-items-wear");
    ScopedServices services(folder);
    Engine engine;
    engine.NewEmptyScene("Wear");
    auto* player = engine.CreateObject("Player")->AddComponent<PlayerManager>();
    Cloth jacket;
    auto backpack = std::make_shared<Slot>(&jacket, 1, 40);
    ClothSlot worn(backpack);

    LogCapture log;
    // Counts the log lines that start with "Thought:", so other log output doesn't disturb the
    // result.
    auto warnings = [&] {
        int n = 0;
        for (const auto& [level, line] : log.Lines()) n += line.rfind("Thought:", 0) == 0;
        return n;
    };
    engine.RunFrames(60 * 10, 1.0f / 60); // 10 s: too early for the first warning
    worn.ChangeCondition(-20);
    EXPECT_EQ(warnings(), 0);

    engine.RunFrames(60 * 11, 1.0f / 60); // 21 s
    worn.ChangeCondition(-1);
    EXPECT_EQ(warnings(), 1);
    EXPECT_NE(player->LastThought(), "");
    engine.RunFrames(60 * 5, 1.0f / 60);
    // 26 s in all, but only 5 s after the warning, so the drop from 19 to 18 stays silent.
    worn.ChangeCondition(-1);
    EXPECT_EQ(warnings(), 1);
}

TEST(ItemsList, IdentifiersAreListPositions) {
    Engine engine;
    engine.NewEmptyScene("Items");
    Food a, b, missing;
    GameObject* holder = engine.CreateObject("Items");
    auto& list = *holder->AddComponent<ItemsList>();
    list.SetItems({&a, &b});
    // Saved records store these positions as item ids, so reordering the list changes what an
    // existing record refers to.
    EXPECT_EQ(list.GetItemID(&a), 0);
    EXPECT_EQ(list.GetItemID(&b), 1);
    LogCapture log;
    EXPECT_EQ(list.GetItemID(&missing), -1);
    EXPECT_TRUE(log.Contains("Добавьте предмет в ItemsList!"));
    EXPECT_EQ(list.ItemByID(1), &b);
    // A position past the end gives null, so callers must check the result before using it.
    EXPECT_EQ(list.ItemByID(5), nullptr);
}

} // namespace
} // namespace fp
