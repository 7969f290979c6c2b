// The inventory window in the first game scene, driven through the input script as a desktop
// player drives it: the keys and the buttons open and close it, and it draws the carried stacks.
#include "ScriptedScene01.h"

#include <string>

namespace {

// The game runs as its own process on the real content; the test reads its dumps.
class InventoryWindowScenario : public fp::test::ScriptedScene01 {
protected:
    InventoryWindowScenario() : ScriptedScene01("fp-inventory-window") {}
    // Every script first accepts the opening panel and gives the scene time to go on. The script
    // is handed over whole, so a test marks its moments with DumpAt and reads them with Dump after
    // the run.
    void Play(const std::string& script) { Run("wait 0.5\nclick \"UI/FTUE Panel/Accept Button\"\nwait 1.5\n" + script); }
    static bool Open(const fp::Json& dump) {
        const fp::Json* view = Component(dump, "UI/Inventory Window", "InventoryView");
        const fp::Json* canvas = Component(dump, "UI/Inventory Window", "Canvas");
        EXPECT_TRUE(view && canvas);
        // EXPECT records a failure but carries on, so the pointers are tested again before use.
        // ASSERT cannot stand here because it needs a function returning void.
        if (!view || !canvas) return false;
        EXPECT_EQ((*view)["fields"]["_isInventoryOpen"].get<bool>(), (*canvas)["enabled"].get<bool>()) << "the canvas follows the window";
        return (*view)["fields"]["_isInventoryOpen"].get<bool>();
    }
};

// Holds the key for a tenth of a second, then gives the window time to react. The text ends with a
// line break, so taps and dumps can be joined with a plus.
std::string Tap(const std::string& key) { return "key down " + key + "\nwait 0.1\nkey up " + key + "\nwait 0.3\n"; }

TEST_F(InventoryWindowScenario, KeysAndButtonsOpenAndCloseTheWindow) {
    // All steps share one run, and each starts from the state the last one left. Tab is pressed
    // twice to show that it toggles, while I, Escape and the two buttons are each tried in one
    // direction.
    Play(DumpAt("closed") + Tap("Tab") + DumpAt("tab") + Tap("Tab") + DumpAt("tabAgain") + Tap("I") + DumpAt("i") +
         Tap("Escape") + DumpAt("escape") + "click \"UI/Game UI/Inventory Button\"\nwait 0.3\n" + DumpAt("button") +
         "click \"UI/Inventory Window/Close Button\"\nwait 0.3\n" + DumpAt("closeButton"));
    struct Step { const char* dump; bool open; };
    for (const Step s : {Step{"closed", false}, Step{"tab", true}, Step{"tabAgain", false}, Step{"i", true}, Step{"escape", false},
                         Step{"button", true}, Step{"closeButton", false}})
        EXPECT_EQ(Open(Dump(s.dump)), s.open) << s.dump;
}

TEST_F(InventoryWindowScenario, TheOpenWindowDrawsEveryStackWithIconCountAndCondition) {
    Play(Tap("Tab") + "wait 0.5\n" + DumpAt("open"));
    // Kept in a named value because the component pointers taken from it are used down to the end
    // of the test.
    const fp::Json open = Dump("open");
    ASSERT_TRUE(Open(open));
    const fp::Json* inventory = Component(open, "Inventory", "InventoryManager");
    ASSERT_NE(inventory, nullptr);
    // The layout lives on the cell view; the store still shows it under its old keys.
    const fp::Json* cellView = Component(open, "Inventory", "InventorySlotView");
    ASSERT_NE(cellView, nullptr);
    for (const char* key : {"CellsSizes", "_lastCellsSizeNumber", "_slotHolder", "_gridGroup"})
        EXPECT_EQ((*inventory)["fields"][key], (*cellView)["fields"][key]) << key;
    EXPECT_EQ((*inventory)["fields"]["CellsSizes"].size(), 4u);

    const auto& contents = (*inventory)["fields"]["_contents"];
    ASSERT_GE(contents.size(), 3u) << "the starting clothes at least";
    const std::string cells = "UI/Inventory Window/Panels/Slots/Cell ";
    size_t drawn = 0;
    // Entry k of the contents is looked for in cell k, so the check also fails if the window draws
    // the stacks with a gap between them.
    for (size_t k = 0; k < contents.size(); ++k) {
        const std::string cell = cells + std::to_string(k);
        const fp::Json* icon = Component(open, cell + "/Icon", "Image");
        const fp::Json* count = Component(open, cell + "/Count", "Text");
        const fp::Json* bar = Component(open, cell + "/Condition", "Image");
        ASSERT_TRUE(icon && count && bar) << cell;
        EXPECT_TRUE((*icon)["enabled"].get<bool>()) << cell;
        EXPECT_FALSE((*icon)["fields"]["sprite"].get<std::string>().empty()) << cell;
        // "Wood x3": a stackable stack shows its count; a worn item shows a full bar at the start.
        const std::string entry = contents[k].get<std::string>();
        // The last x is the one before the number, so a name with an x of its own does no harm:
        // "Box x2" gives 2.
        const std::string quantity = entry.substr(entry.rfind('x') + 1);
        const std::string shown = (*count)["fields"]["text"].get<std::string>();
        EXPECT_TRUE(shown.empty() || shown == quantity) << cell << ": " << shown << " for " << entry;
        // An item without a condition has its bar switched off, so only bars that are drawn must
        // be full.
        if ((*bar)["enabled"].get<bool>()) {
            EXPECT_FLOAT_EQ((*bar)["fields"]["fillAmount"].get<float>(), 1.0f) << cell;
        }
        ++drawn;
    }
    EXPECT_EQ(drawn, contents.size());
    // Cells count from zero, so the index equal to the number of stacks is the one just past the
    // last stack.
    const fp::Json* emptyIcon = Component(open, cells + std::to_string(contents.size()) + "/Icon", "Image");
    ASSERT_NE(emptyIcon, nullptr);
    EXPECT_FALSE((*emptyIcon)["enabled"].get<bool>()) << "the first free cell draws nothing";
    // The worn shirt shows in its clothes place, framed.
    const fp::Json* body = Component(open, "UI/Inventory Window/Panels/Clothes/Body/Cell/Icon", "Image");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE((*body)["enabled"].get<bool>());
}

// The berries of the starting contents, after an hour made the player hungry: a tap opens the
// menu, Use eats one, Trash asks how many and drops the one the chooser starts at, and a double
// tap eats one at once.
TEST_F(InventoryWindowScenario, TheItemMenuUsesAndTrashesAndADoubleTapUses) {
    const std::string cell = "\"UI/Inventory Window/Panels/Slots/Cell 4\"";
    // The opening quote is closed by the button name added later, as the path has spaces and the
    // script needs it quoted.
    const std::string menu = "\"UI/Inventory Window/Context Menu/Panel/";
    // The waits tell the taps apart: 0.6 seconds after a click lets it stand as a single tap and
    // open the menu, while two clicks 0.1 seconds apart count as a double tap.
    Play("wait 60\n" + Tap("Tab") + DumpAt("start") + "click " + cell + "\nwait 0.6\n" + DumpAt("menu") + "click " + menu + "Use Button\"\nwait 0.3\n" +
         DumpAt("used") + "click " + cell + "\nwait 0.6\nclick " + menu + "Trash Button\"\nwait 0.3\n" + DumpAt("asked") +
         "click \"UI/Inventory Window/Quantity Chooser/Panel/Confirm Button\"\nwait 0.3\n" + DumpAt("trashed") +
         "click " + cell + "\nwait 0.1\nclick " + cell + "\nwait 0.6\n" + DumpAt("double"));
    auto berries = [&](const std::string& name) {
        // The dump needs a name here: the loop below walks a reference into it, and a temporary
        // would be gone before the first entry is read.
        const fp::Json dump = Dump(name);
        // Entries read like "Berries x5". The prefix is nine characters long, so what follows it
        // is the count, 5. Only the first such stack is read, and having none gives 0.
        for (const auto& entry : (*Component(dump, "Inventory", "InventoryManager"))["fields"]["_contents"])
            if (entry.get<std::string>().rfind("Berries x", 0) == 0) return std::stoi(entry.get<std::string>().substr(9));
        return 0;
    };
    auto open = [&](const std::string& name, const char* path, const char* type) {
        // The temporary dump lives until the end of this statement, which is enough because the
        // flag is copied out as a bool.
        return (*Component(Dump(name), path, type))["fields"]["_isOpen"].get<bool>();
    };
    const int start = berries("start");
    // The script spends three berries: one used, one trashed and one by double tap. With fewer,
    // the later counts could not go down as expected.
    ASSERT_GE(start, 3);
    EXPECT_TRUE(open("menu", "UI/Inventory Window/Context Menu", "ContextMenuView"));
    EXPECT_EQ(berries("used"), start - 1);
    EXPECT_FALSE(open("used", "UI/Inventory Window/Context Menu", "ContextMenuView")) << "using closes the menu";
    EXPECT_TRUE(open("asked", "UI/Inventory Window/Quantity Chooser", "InventorySliderView"));
    // Confirming without moving the chooser drops exactly one. From a start of 5 the dumps would
    // read 4, 3 and 2.
    EXPECT_EQ(berries("trashed"), start - 2);
    EXPECT_EQ(berries("double"), start - 3);
    EXPECT_FALSE(open("double", "UI/Inventory Window/Context Menu", "ContextMenuView")) << "a double tap opens no menu";
}

TEST_F(InventoryWindowScenario, TheCraftPanelShowsBesideTheBackpackAndItsTabsSwitchTheRecipes) {
    Play(Tap("Tab") + "wait 0.5\n" + DumpAt("open") + "click \"UI/Inventory Window/Panels/Craft/Food Tab\"\nwait 0.3\n" +
         DumpAt("food"));
    // Counts only direct children of Rows: a path must begin with the prefix and have no further
    // slash, so the icons and texts inside a row are not taken for rows.
    auto rows = [](const fp::Json& dump) {
        std::vector<std::string> names;
        const std::string prefix = "UI/Inventory Window/Panels/Craft/Rows/";
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) names.push_back(path);
        }
        return names.size();
    };
    const fp::Json open = Dump("open"), food = Dump("food");
    for (const auto& o : open["objects"])
        if (o["path"] == "UI/Inventory Window/Panels/Craft") {
            EXPECT_TRUE(o["activeInHierarchy"].get<bool>());
        }
    const fp::Json* craft = Component(open, "UI/Inventory Window", "CraftWindow");
    ASSERT_NE(craft, nullptr);
    // The category is compared as its stored number: 2 on opening, and 4 once the Food tab has
    // been clicked.
    EXPECT_EQ((*craft)["fields"]["_shownCategory"], 2) << "the window opens on the building recipes";
    EXPECT_EQ(rows(open), 4u) << "bonfire, shelter and the two boxes";
    EXPECT_EQ((*Component(food, "UI/Inventory Window", "CraftWindow"))["fields"]["_shownCategory"], 4);
    // The number of food recipes is left open; the tab only has to show some.
    EXPECT_GT(rows(food), 0u);
}

} // namespace
