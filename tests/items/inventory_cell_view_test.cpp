// The one drawer of an item cell: icon, count and the condition bar with its colour bands.
#include "items/InventorySlotView.h"
#include "items/Slot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// The order of the children is a contract with Part, which finds them by index: 0 frame, 1
// highlight, 2 icon, 3 count, 4 condition bar. Child 3 is a Text and the others are Images, so a
// test has to ask for the matching type.
Json CellJson() {
    auto part = [](const char* name, const char* widget) { return Json{{"name", name}, {"components", {{{"type", widget}}}}}; };
    return {{"name", "Cell"},
            {"components", {{{"type", "InventorySlotView"}}}},
            {"children", {part("Frame", "Image"), part("Highlight", "Image"), part("Icon", "Image"), part("Count", "Text"), part("Condition", "Image")}}};
}

// Members are built from top to bottom and destroyed in reverse, so the services outlive the
// engine and the folder outlives both. Each test redraws its one cell with different slots.
struct CellViewFixture : ::testing::Test {
    test::TempFolder folder{"frostpath-cell-view-test"};
    ScopedServices services{folder};
    Engine engine;
    GameObject* cell = nullptr;
    InventorySlotView* drawer = nullptr;
    Tool axe;
    Consumable wood;

    void SetUp() override {
        engine.NewEmptyScene("Cells");
        cell = engine.InstantiateJson(CellJson(), "test");
        drawer = cell->GetComponent<InventorySlotView>();
        axe.Icon = "Axe", axe.HasCondition = true;
        wood.Icon = "Wood", wood.IsStackable = true;
    }
    template <class T>
    T* Part(int i) const { return cell->GetTransform().GetChild(i)->GetGameObject().GetComponent<T>(); }
};

TEST_F(CellViewFixture, TheConditionBarFillsAndChangesColourAtItsBands) {
    struct Case { int condition; int band; };
    // One sample from each band, so the test fixes where the colour changes and not which colours
    // are used.
    const Color bands[] = {drawer->ConditionColor(100), drawer->ConditionColor(60), drawer->ConditionColor(40), drawer->ConditionColor(0)};
    EXPECT_FALSE(bands[0] == bands[1] || bands[1] == bands[2] || bands[2] == bands[3]);
    // The values straddle the edges: 76 is still in the first band and 75 in the second, 51 and 50
    // part the second from the third, 26 and 25 the third from the last.
    for (const Case c : {Case{100, 0}, Case{76, 0}, Case{75, 1}, Case{51, 1}, Case{50, 2}, Case{26, 2}, Case{25, 3}, Case{0, 3}}) {
        drawer->UpdateSlotView(cell, Slot(&axe, 1, c.condition), false, false);
        Image* bar = Part<Image>(4);
        EXPECT_TRUE(bar->Enabled()) << c.condition;
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.condition / 100.0f) << c.condition;
        EXPECT_EQ(bar->color, bands[c.band]) << c.condition;
        EXPECT_EQ(Part<Text>(3)->text, "") << "a tool shows no count";
    }
}

TEST_F(CellViewFixture, AStackShowsItsIconAndCountAndAnEmptyCellNothing) {
    Slot stack(&wood, 7);
    stack.IsLinkedSlot = true;
    drawer->UpdateSlotView(cell, stack, true, false);
    EXPECT_TRUE(Part<Image>(0)->Enabled()) << "a mirrored stack is framed";
    EXPECT_TRUE(Part<Image>(1)->Enabled());
    EXPECT_TRUE(Part<Image>(2)->Enabled());
    EXPECT_EQ(Part<Image>(2)->sprite, "Wood");
    EXPECT_EQ(Part<Text>(3)->text, "7");
    EXPECT_FALSE(Part<Image>(4)->Enabled()) << "wood has no condition";

    // The same cell is drawn again, so the wood's icon and count must be wiped. Both flags are
    // true, yet an empty slot overrides them: frame and highlight go off too.
    drawer->UpdateSlotView(cell, Slot(), true, true);
    // Index 3 is left out because that child has a Text and no Image.
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(Part<Image>(i)->Enabled()) << i;
    EXPECT_EQ(Part<Image>(2)->sprite, "");
    EXPECT_EQ(Part<Text>(3)->text, "");
}

} // namespace
} // namespace fp
