// The first scene played through the input script as a player plays it: walk to the tourist's
// chest and open it with the context button, take everything, drag the first-aid kit to the
// hotbar and back, gather branches and stones, craft a knife on the window's craft panel, save
// from the pause window, and find it all again in a second run on the same data folder.
#include "ScriptedScene01.h"

#include <string>
#include <vector>

namespace {

class InventoryChestScenario : public fp::test::ScriptedScene01 {
protected:
    InventoryChestScenario() : ScriptedScene01("fp-inventory-chest") {}
    static std::vector<std::string> Backpack(const fp::Json& dump) {
        const fp::Json* inventory = Component(dump, "Inventory", "InventoryManager");
        return inventory ? (*inventory)["fields"]["_contents"].get<std::vector<std::string>>() : std::vector<std::string>{};
    }
    static std::vector<std::string> Chest(const fp::Json& dump) {
        const fp::Json* chest = Component(dump, "Chests/Tourist Chest", "ItemsContainer");
        return chest ? (*chest)["fields"]["Contents"].get<std::vector<std::string>>() : std::vector<std::string>{"no chest"};
    }
    static std::string Text(const fp::Json& dump, const std::string& path) {
        const fp::Json* text = Component(dump, path, "Text");
        return text ? (*text)["fields"]["text"].get<std::string>() : "no text";
    }
    static std::string HotbarIcon(const fp::Json& dump) {
        const fp::Json* icon = Component(dump, "Inventory/Hotbar UI/Hotbar/Hotbar Cell 0/Icon", "Image");
        return icon && (*icon)["enabled"].get<bool>() ? (*icon)["fields"]["sprite"].get<std::string>() : "";
    }
};

std::string Key(const std::string& key) { return "key down " + key + "\nwait 0.1\nkey up " + key + "\nwait 0.5\n"; }
// A walk: turn by the mouse, then hold W.
std::string Walk(int turn, double seconds) {
    return "mouse move " + std::to_string(turn) + " 0\nwait 0.2\nkey down W\nwait " + std::to_string(seconds) + "\nkey up W\nwait 0.4\n";
}

const std::string Window = "\"UI/Inventory Window/Panels/";

TEST_F(InventoryChestScenario, AChestsContentsAreTakenDraggedCraftedSavedAndFoundAgain) {
    // To the chest ahead on the left, looking down at it, and open it.
    const std::string toChest = "wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 1.5\n" + Walk(-170, 0.6) + "mouse move 0 200\nwait 0.5\n" +
                                "click \"UI/Game UI/Context Button\"\nwait 0.6\n";
    const std::string takeAndDrag = DumpAt("opened") + "click " + Window + "Container/Take All Button\"\nwait 0.5\n" + DumpAt("taken") +
                                    "drag " + Window + "Slots/Cell 5\" \"Inventory/Hotbar UI/Hotbar/Hotbar Cell 0\" 0.3\nwait 0.5\n" +
                                    DumpAt("onHotbar") + "drag \"Inventory/Hotbar UI/Hotbar/Hotbar Cell 0\" " + Window +
                                    "Slots/Cell 12\" 0.3\nwait 0.5\n" + DumpAt("back") + Key("Escape");
    // Round the chest to the branches, then between the tree and the mystery chest to the stones.
    const std::string gather = Walk(170, 0.5) + Walk(-136, 0.9) + "wait 1.6\n" + Walk(80, 1.7) + Walk(-114, 0.85) + "wait 1.6\n" +
                               DumpAt("gathered");
    const std::string craft = Key("Tab") + "click " + Window + "Craft/Weapons Tab\"\nwait 0.5\nclick " + Window +
                              "Craft/Rows/Craft Row/Craft Button\"\nwait 4\n" + DumpAt("crafted") + Key("Escape") + Key("Escape") +
                              "click \"UI/Pause UI/Panel/Save Button\"\nwait 1\n";
    Run(toChest + takeAndDrag + gather + craft);

    const fp::Json opened = Dump("opened"), taken = Dump("taken");
    EXPECT_EQ(Chest(opened), (std::vector<std::string>{"Berries x6", "Aid x1", "Money x50"}));
    EXPECT_TRUE(Chest(taken).empty());
    const std::string chestWeight = "UI/Inventory Window/Panels/Container/Weight/Label";
    EXPECT_EQ(Text(opened, chestWeight), "0.6/5.0 kg");
    EXPECT_EQ(Text(taken, chestWeight), "0.0/5.0 kg");
    EXPECT_EQ(Backpack(taken), (std::vector<std::string>{"Shirt1 x1", "Pants1 x1", "Shoes1 x1", "Water x1", "Berries x9", "Aid x1"}));
    EXPECT_EQ(Text(taken, "UI/Inventory Window/Panels/Money/Amount"), "50") << "the chest's money became coins";
    EXPECT_EQ(HotbarIcon(taken), "");
    const fp::Json onHotbar = Dump("onHotbar");
    EXPECT_EQ(HotbarIcon(onHotbar), "Aid");
    EXPECT_FALSE((*Component(onHotbar, "UI/Inventory Window/Context Menu", "ContextMenuView"))["fields"]["_isOpen"].get<bool>())
        << "the drop is no tap: no item menu opens on the cell it landed on";
    EXPECT_EQ(HotbarIcon(Dump("back")), "") << "dragged off the hotbar, the kit stays in the backpack only";
    EXPECT_EQ(Backpack(Dump("back")), Backpack(taken));
    const std::vector<std::string> gathered = Backpack(Dump("gathered"));
    ASSERT_EQ(gathered.size(), 8u) << "three branches and two stones";
    const std::vector<std::string> crafted = Backpack(Dump("crafted"));
    EXPECT_EQ(crafted, (std::vector<std::string>{"Shirt1 x1", "Pants1 x1", "Shoes1 x1", "Water x1", "Berries x9", "Aid x1", "Branch x1", "Knife x1"}));

    // The second run starts from the save.
    Run("wait 2\n" + Key("Tab") + DumpAt("reloaded"));
    const fp::Json reloaded = Dump("reloaded");
    EXPECT_EQ(Backpack(reloaded), crafted);
    EXPECT_TRUE(Chest(reloaded).empty()) << "the emptied chest stays empty";
    EXPECT_EQ(Text(reloaded, "UI/Inventory Window/Panels/Money/Amount"), "50");
    for (const char* pickup : {"Resources/Branches 1", "Resources/Stones 1"})
        for (const auto& o : reloaded["objects"])
            if (o["path"] == pickup) {
                EXPECT_FALSE(o["active"].get<bool>()) << pickup << " was taken";
            }
}

} // namespace
