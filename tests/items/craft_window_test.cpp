// The craft panel and the hand: a craft takes its ingredients and gives its product only when
// the overlay's time has passed and every ingredient could be taken; a cancelled or short craft
// changes nothing. Tools in hand wear, warn and break; the inventory's records bring the hand back.
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/ItemsList.h"
#include "items/ReceiptResourceItem.h"
#include "player/ItemUsageController.h"

#include "economy/AnalyticsSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "engine/storage/Preferences.h"
#include "foundation/GameController.h"
#include "foundation/GameRecords.h"
#include "foundation/Initializer.h"
#include "foundation/InternetConnectionSystem.h"
#include "foundation/Settings.h"
#include "progression/QuestSystem.h"
#include "screens/SoundSystem.h"
#include "items/Container.h"
#include "support/DesignEvents.h"
#include "support/InterfaceClicks.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace fp {
namespace {

// The info bubble: header, description and the food panel with a group and text per value.
Json InfoBubbleJson() {
    // Each value gets a group with its own text child, so the panel can hide a whole group when a
    // food does not restore that value. The names here must match the paths that CraftWindowFields
    // writes.
    Json groups = Json::array();
    for (const char* name : {"Health", "Temperature", "Thirst", "Hunger", "Energy"})
        groups.push_back({{"name", name}, {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}});
    // The bubble starts inactive, so a test that finds it active knows that a click opened it.
    return {{"name", "Bubble"},
            {"active", false},
            {"children",
             {{{"name", "Header"}, {"components", {{{"type", "Text"}}}}},
              {{"name", "Description"}, {"components", {{{"type", "Text"}}}}},
              {{"name", "Food"}, {"children", groups}}}}};
}

// Wires the panel's references by path, starting below the inventory object. Only three recipes
// are listed, and the knife is the only one of them that the weapons category shows, which the row
// and counter totals further down rely on.
Json CraftWindowFields() {
    Json fields = {{"_receiptCollection", {"Receipt_Knife", "Receipt_Axe", "Receipt_ForestTea"}},
                   {"_receiptPanelContainer", "Window/Rows"},
                   {"_receiptPanel", "Receipt Row"},
                   {"_receiptInfoPanel", "Window/Bubble"},
                   {"_infoHeader", "Window/Bubble/Header"},
                   {"_infoDescription", "Window/Bubble/Description"},
                   {"_foodInfoPanel", "Window/Bubble/Food"}};
    // The field keeps the lower-case name and the object takes a capital: health gives
    // _healthInfoGroup, pointing at Window/Bubble/Food/Health.
    for (std::string name : {"health", "temperature", "thirst", "hunger", "energy"}) {
        std::string group = name;
        group[0] = static_cast<char>(std::toupper(group[0]));
        fields["_" + name + "InfoGroup"] = "Window/Bubble/Food/" + group;
        fields["_" + name + "Text"] = "Window/Bubble/Food/" + group + "/Text";
    }
    return fields;
}

// Builds the smallest inventory that can craft: 20 backpack cells, 4 hotbar cells and the craft
// window as a child, so that InventoryManager can hand out the panel through Craft().
Json CraftInventoryJson() {
    Json slots = Json::array(), hotbar = Json::array();
    for (int i = 0; i < 20; ++i) slots.push_back({{"name", fmt::format("Cell {}", i)}});
    for (int i = 0; i < 4; ++i) hotbar.push_back({{"name", fmt::format("Hotbar {}", i)}});
    return {
        {"name", "Inventory"},
        {"components",
         {{{"type", "InventoryManager"},
           {"fields", {{"_maxWeight", 30.0}, {"_maxOverWeight", 40.0}, {"_hotbarSlotHolder", "Hotbar"}}}},
          {{"type", "InventorySlotView"}, {"fields", {{"_slotHolder", "Slots"}}}}}},
        {"children",
         {{{"name", "Slots"}, {"children", slots}},
          {{"name", "Hotbar"}, {"children", hotbar}},
          {{"name", "Window"},
           {"components", {{{"type", "CraftWindow"}, {"fields", CraftWindowFields()}}}},
           {"children", {{{"name", "Rows"}}, InfoBubbleJson()}}}}},
    };
}

// Runs the shipped recipes on a hand-built inventory and records what the panel announces. The
// event connections are declared after the list and the counter that their lambdas write to, so
// they are destroyed first.
struct CraftFixture : ::testing::Test {
    test::TempFolder folder{"frostpath-craft-test"};
    ScopedServices services{folder};
    Engine engine; // the shipped items and recipes
    InventoryManager* inventory = nullptr;
    CraftWindow* craft = nullptr;
    Item *stone = nullptr, *branch = nullptr, *knife = nullptr, *axe = nullptr;
    Receipt* knifeRecipe = nullptr;
    std::vector<std::pair<Item*, int>> crafted;
    int finished = 0;
    EventConnections heard;

    void SetUp() override {
        engine.NewEmptyScene("Craft");
        engine.Instantiate("ItemsList");
        inventory = engine.InstantiateJson(CraftInventoryJson(), "test")->GetComponent<InventoryManager>();
        engine.RunFrames(20, 1.0f / 60); // past the (empty) starting contents, which start the panel
        inventory->SetEvents();
        craft = inventory->Craft();
        const Content& content = engine.GetContent();
        stone = content.Find<Item>("Stone");
        branch = content.Find<Item>("Branch");
        knife = content.Find<Item>("Knife");
        axe = content.Find<Item>("Axe");
        knifeRecipe = content.Find<Receipt>("Receipt_Knife");
        // A missing item or recipe stops the test here, before its body uses the pointers.
        ASSERT_TRUE(craft && stone && branch && knife && axe && knifeRecipe);
        craft->OnShowCraftWindow();
        // A row exists only while its category is shown, so the weapons are chosen before any test
        // asks for the knife's row.
        craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Weapons));
        heard.Add(CraftWindow::OnCraftItem, [this](Item* item, int n) { crafted.emplace_back(item, n); });
        heard.Add(CraftWindow::OnFinishCraftProcess, [this](Receipt*) { ++finished; });
    }
    void TearDown() override { inventory->ClearEvents(); }
    // Time passes in whole frames of a sixtieth of a second, so 3.5 means 210 frames. A fraction
    // of a frame is dropped.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60), 1.0f / 60); }
    // The row is looked up on each call because a change of category rebuilds the list. It
    // dereferences the result, so the weapons must be on show.
    ReceiptPanel& KnifeRow() { return *craft->RowOf(knifeRecipe); }
};

TEST_F(CraftFixture, ACraftPaysAndGivesWhenTheOverlayEnds) {
    // The knife costs two stones and two branches, so one spare stone is left to show that only
    // the price is taken.
    inventory->Add(stone, 3);
    inventory->Add(branch, 2);
    ASSERT_TRUE(KnifeRow().ReadyToOpen());
    EXPECT_EQ(KnifeRow().HaveCounts(), (std::vector<int>{3, 2}));
    EXPECT_EQ(KnifeRow().CraftTime(), "00:30");
    KnifeRow().CraftButtonClick();
    EXPECT_TRUE(craft->IsCrafting());
    EXPECT_FALSE(craft->TryCraftItem()) << "one craft at a time";
    Seconds(1);
    EXPECT_EQ(inventory->GetItemCount(stone), 3) << "nothing is taken before the end";
    // With the second already passed this makes 3.5 seconds, enough for the overlay to end.
    Seconds(2.5f);
    EXPECT_FALSE(craft->IsCrafting());
    EXPECT_EQ(inventory->GetItemCount(stone), 1);
    EXPECT_EQ(inventory->GetItemCount(branch), 0);
    EXPECT_EQ(inventory->GetItemCount(knife), 1);
    EXPECT_EQ(crafted, (std::vector<std::pair<Item*, int>>{{knife, 1}}));
    EXPECT_EQ(finished, 1);
    // One stone and no branches are left, and the row has noticed without being asked to refresh.
    EXPECT_FALSE(KnifeRow().ReadyToOpen());
}

TEST_F(CraftFixture, AShortOrCancelledCraftTakesAndGivesNothing) {
    inventory->Add(stone, 2);
    inventory->Add(branch, 2);
    KnifeRow().CraftButtonClick();
    // The craft has started with enough stones; taking one now leaves 1 of the 2 needed, so the
    // shortage can be found only when the overlay ends.
    ASSERT_TRUE(inventory->Remove(stone, 1, false)); // the backpack changed under the craft
    Seconds(3.5f);
    EXPECT_EQ(inventory->GetItemCount(stone), 1);
    // The branches alone would have sufficed, so this count shows that all ingredients are checked
    // before the first is taken.
    EXPECT_EQ(inventory->GetItemCount(branch), 2) << "no ingredient is taken when one is short";
    EXPECT_EQ(inventory->GetItemCount(knife), 0);
    EXPECT_TRUE(crafted.empty());
    EXPECT_EQ(finished, 0);

    // Brings the stones back to two, so the next craft can fail only through the minimise.
    inventory->Add(stone, 1);
    KnifeRow().CraftButtonClick();
    GameController::OnGameMinimized.Raise(true);
    EXPECT_FALSE(craft->IsCrafting());
    // Waits past the normal end, which tells a cancelled craft from one that is merely paused or
    // late.
    Seconds(3.5f);
    EXPECT_EQ(inventory->GetItemCount(stone), 2);
    EXPECT_EQ(inventory->GetItemCount(knife), 0);
    EXPECT_EQ(finished, 0);

    // A later craft runs normally, and its finish lets go of the minimise too.
    KnifeRow().CraftButtonClick();
    Seconds(3.5f);
    EXPECT_EQ(inventory->GetItemCount(knife), 1);
    KnifeRow().CraftButtonClick(); // not ready: only a refusal
    // The finished count must stay at 1: neither the refused click nor the return from the
    // background may complete a second craft.
    GameController::OnGameMinimized.Raise(false);
    EXPECT_EQ(finished, 1);
}

// The row's craft button clicks once whether the craft starts or is refused with thoughts.
TEST_F(CraftFixture, TheCraftButtonClicksOnceWhetherTheCraftStartsOrNot) {
    engine.CreateObject("Settings")->AddComponent<Settings>();
    GameObject* sounds = engine.CreateObject("Sound System");
    // The source must not start by itself, or its own sound could mix with the clicks being
    // counted.
    sounds->AddComponent<AudioSource>()->playOnAwake = false;
    sounds->AddComponent<SoundSystem>();
    ASSERT_NE(AudioSystem::Current().Silent(), nullptr);
    Transform* place = KnifeRow().View()->GetTransform().Find("Craft Button");
    Button* button = place ? place->GetGameObject().GetComponent<Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    const struct {
        const char* what;
        int stones;
        bool starts;
    } cases[] = {{"short of stones", 1, false}, {"ready", 3, true}};
    // Both cases share one backpack and their order matters. The first has 1 stone and is refused;
    // the second adds 3 for a total of 4 and starts a craft, which would still be running if it
    // came first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inventory->Add(stone, c.stones);
        inventory->Add(branch, 2);
        EXPECT_EQ(test::ClicksOfPress(engine, *button), 1);
        EXPECT_EQ(craft->IsCrafting(), c.starts);
    }
}

TEST_F(CraftFixture, AToolInHandMirrorsItsCellWearsWarnsAndBreaks) {
    std::vector<Tool::ToolTypes> tools;
    int cleared = 0;
    heard.Add(InventoryManager::OnGettingTool, [&](Tool::ToolTypes t) { tools.push_back(t); });
    heard.Add(InventoryManager::OnClearActiveSlot, [&] { ++cleared; });
    inventory->Add(axe, 1);
    // The shared pointer keeps the cell readable while the tool wears, so its condition can be
    // compared with that of the hotbar's copy.
    const SlotPtr cell = inventory->Items()[0];
    inventory->Usage().Use(cell);
    ASSERT_FALSE(tools.empty());
    EXPECT_EQ(tools.back(), Tool::ToolTypes::Axe);
    EXPECT_EQ(inventory->HotbarItems()[0]->GetItem(), axe);
    EXPECT_EQ(inventory->ActiveSlot()->GetItem(), axe);
    EXPECT_EQ(inventory->ActiveSlotNumber(), 0);
    EXPECT_TRUE(cell->IsLinkedSlot);

    // The result tells whether the tool broke. The axe goes from 100 to 10 and survives, so it is
    // false, and the wear must reach both the backpack cell and its hotbar mirror.
    EXPECT_FALSE(inventory->TryToChangeActiveSlotCondition(-90));
    EXPECT_EQ(cell->Condition(), 10);
    EXPECT_EQ(inventory->HotbarItems()[0]->Condition(), 10);
    // The last 10 points bring the condition to 0, so the tool breaks and has to leave the
    // backpack, the hand and the hotbar together.
    EXPECT_TRUE(inventory->TryToChangeActiveSlotCondition(-10));
    EXPECT_EQ(inventory->GetItemCount(axe), 0);
    EXPECT_FALSE(inventory->ActiveSlot()->HasItem());
    EXPECT_FALSE(inventory->HotbarItems()[0]->HasItem());
    EXPECT_GE(cleared, 1);
    // False also comes back when the hand is empty, so a caller cannot read it as proof that a
    // tool is still held.
    EXPECT_FALSE(inventory->TryToChangeActiveSlotCondition(-10)) << "nothing in hand";
}

TEST_F(CraftFixture, TheInventoryComesBackAsSavedWithTheSameItemInHand) {
    inventory->Add(stone, 5);
    inventory->Add(knife, 1);
    inventory->Add(axe, 1);
    inventory->Usage().Use(inventory->Items()[1]); // the knife, into hotbar cell 0
    ASSERT_EQ(inventory->ActiveSlot()->GetItem(), knife);
    inventory->Usage().Use(inventory->Items()[2]); // too soon after the knife: ignored
    EXPECT_EQ(inventory->ActiveSlot()->GetItem(), knife);
    // Outlasts the short pause after a use, during which the attempt above was ignored.
    Seconds(0.6f);
    inventory->Usage().Use(inventory->Items()[2]); // the axe, into hotbar cell 1, in hand
    ASSERT_EQ(inventory->ActiveSlot()->GetItem(), axe);
    inventory->HotbarItems()[0]->Clear(); // a gap before the hand
    inventory->SaveInventoryData();
    // Stone, knife and axe make three entries; the empty backpack cells are not recorded.
    EXPECT_EQ(GameRecords::Load<Container>("InventorySlots").IDs().size(), 3u);

    // Changes the live backpack after the save, so the five stones below can only come from the
    // record.
    inventory->Remove(stone, 5, false);
    inventory->LoadInventoryData();
    EXPECT_EQ(inventory->GetItemCount(stone), 5);
    EXPECT_EQ(inventory->GetItemCount(knife), 1);
    // The axe moves from hotbar cell 1 to cell 0 because the cleared cell is not kept, so the hand
    // has to follow the item and not its old cell number.
    EXPECT_EQ(inventory->HotbarItems()[0]->GetItem(), axe) << "the hotbar keeps no gaps";
    EXPECT_EQ(inventory->ActiveSlot()->GetItem(), axe) << "the item in hand is the one saved";
}


// "First_Craft" goes once per install, only once the base tutorial was played and outside a
// tutorial scene.
TEST_F(CraftFixture, TheFirstCraftAfterTheTutorialIsReportedOncePerInstall) {
    std::vector<std::string> sent;
    OutsideServices::SetAnalytics(std::make_unique<test::DesignEvents>(sent));
    GameObject* systems = engine.CreateObject("Systems");
    auto* net = systems->AddComponent<InternetConnectionSystem>();
    net->SetEnabled(false); // no probe: the line is up
    net->_internetEnabled = true;
    systems->AddComponent<AnalyticsSystem>()->StartMetrics();
    auto* controller = systems->AddComponent<GameController>();
    Preferences& prefs = Services::Prefs();
    // Supplies exactly one knife's ingredients each time, so repeated calls leave nothing over and
    // each one completes a craft of its own.
    const auto craftKnife = [&] {
        inventory->Add(stone, 2);
        inventory->Add(branch, 2);
        KnifeRow().CraftButtonClick();
        Seconds(3.5f);
    };

    // The two gates are tried separately: here the tutorial was not played, and in the second
    // craft it was played but a tutorial scene is running.
    craftKnife(); // the base tutorial was never played
    controller->IsTutorial = true;
    prefs.SetInt(Initializer::AnalyticFTUETutorial, 1);
    craftKnife(); // inside a tutorial
    EXPECT_TRUE(sent.empty());
    // A craft that is not reported must leave the key unset, or the first one that counts would be
    // taken for a repeat.
    EXPECT_FALSE(prefs.HasKey("AnalyticFirstCraft"));

    controller->IsTutorial = false;
    craftKnife();
    craftKnife();
    // All four crafts gave a knife, so the gates hold back the report and not the craft itself.
    EXPECT_EQ(inventory->GetItemCount(knife), 4);
    EXPECT_EQ(sent, std::vector<std::string>{"First_Craft"});
    EXPECT_EQ(prefs.GetInt("AnalyticFirstCraft", 0), 1);
    EXPECT_FALSE(prefs.HasKey("AnalyticFirstCraftWater")) << "a knife is no water";
    OutsideServices::Reset();
}

// While a quest asks for one exact product, every category shows the weapons and only that
// product can turn ready; the quest's end lifts the lock, and so does a quest of another kind.
TEST_F(CraftFixture, ACraftQuestLocksThePanelToItsProductUntilItEnds) {
    inventory->Add(stone, 5);
    inventory->Add(branch, 5);
    // The events carry plain pointers to these local quests, so both must live until the last one
    // is raised.
    Quest craftAxe, walk;
    craftAxe.IsCraftExcactItem = true;
    craftAxe.ItemToCraft = axe;
    QuestSystem::OnNewQuest.Raise(&craftAxe, 0);
    EXPECT_TRUE(craft->QuestBlocked());
    EXPECT_EQ(craft->ShownCategory(), static_cast<int>(ReceiptCategoryFilter::Weapons));
    // Food is asked for while the lock holds, and the panel must stay on the weapons.
    craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Food));
    EXPECT_EQ(craft->ShownCategory(), static_cast<int>(ReceiptCategoryFilter::Weapons));
    craft->UpdateReceipts();
    // Five stones and five branches more than cover the knife, so the quest lock alone can be
    // refusing it.
    EXPECT_FALSE(KnifeRow().ReadyToOpen()) << "not the quest's product";

    QuestSystem::OnCompleteQuest.Raise(&walk, 1); // not a craft quest: the lock stays
    EXPECT_TRUE(craft->QuestBlocked());
    QuestSystem::OnCompleteQuest.Raise(&craftAxe, 0);
    EXPECT_FALSE(craft->QuestBlocked());
    craft->UpdateReceipts();
    EXPECT_TRUE(KnifeRow().ReadyToOpen());

    // Sets the lock again, because this time a new quest has to lift it and not the completion of
    // the old one.
    QuestSystem::OnNewQuest.Raise(&craftAxe, 2);
    QuestSystem::OnNewQuest.Raise(&walk, 3);
    EXPECT_FALSE(craft->QuestBlocked()) << "a quest of another kind clears the lock";
}

// The rows are drawn under their container with one pooled counter per ingredient, "have/need"
// in the colour of enough; refilling the list hands the counters back and takes them again.
TEST_F(CraftFixture, EachRowShowsPooledIngredientCountersThatFollowTheBackpack) {
    // This reference is good only until the category changes and the rows are rebuilt, so the loop
    // at the end of the test must not be followed by a use of it.
    ReceiptPanel& row = KnifeRow();
    ASSERT_NE(row.View(), nullptr);
    ASSERT_EQ(row.ResourceItems().size(), 2u);
    const auto counterText = [](const ReceiptResourceItem& c) {
        return c.GetTransform().Find("Counter")->GetGameObject().GetComponent<Text>();
    };
    const auto part = [&](const char* name) { return row.View()->GetTransform().Find(name)->GetGameObject().GetComponent<Text>(); };
    EXPECT_EQ(part("Name")->text, row.ItemName());
    EXPECT_EQ(part("Time")->text, "00:30");
    const ReceiptResourceItem& stones = *row.ResourceItems()[0].Get();
    EXPECT_EQ(counterText(stones)->text, "0/2");
    // The red value is copied because the same text object is recoloured once there are enough
    // stones.
    const float shortRed = counterText(stones)->color.r;
    // Three stones against a need of two read 3/2: the amount carried is not capped at the need,
    // and the row updates from the backpack change alone.
    inventory->Add(stone, 3);
    EXPECT_EQ(counterText(stones)->text, "3/2");
    EXPECT_TRUE(stones.IsOpen());
    EXPECT_NE(counterText(stones)->color.r, shortRed) << "enough is drawn in another colour";
    EXPECT_FALSE(row.ResourceItems()[1].Get()->IsOpen()) << "no branches yet";
    // Ready, the drawn craft button starts the craft.
    inventory->Add(branch, 2);
    EXPECT_TRUE(row.ResourceItems()[1].Get()->IsOpen());
    row.View()->GetTransform().Find("Craft Button")->GetGameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(craft->IsCrafting());
    Seconds(3.5f);
    EXPECT_EQ(inventory->GetItemCount(knife), 1);

    // Counts the counter objects that exist in the scene, so a refill that made new ones where it
    // could reuse old ones would raise the total.
    const auto counters = [&] { return static_cast<int>(engine.FindAll<ReceiptResourceItem>(true).size()); };
    const int made = counters();
    EXPECT_EQ(made, 2) << "the weapons list: the knife's two ingredients";
    // Each round swaps the knife's two counters for the tea's three and back again. Repeating it
    // three times shows whether the pool keeps growing.
    for (int i = 0; i < 3; ++i) {
        craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Food));
        craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Weapons));
        engine.Step(1.0f / 60);
    }
    // The largest need at one time is three, so 2 + 1 is the ceiling however many rounds are run.
    EXPECT_EQ(counters(), made + 1) << "the tea's third counter is the only one ever added";
    EXPECT_EQ(engine.FindByPath("Inventory/Window/Rows")->GetTransform().ChildCount(), 1) << "the old rows are gone";
}

// One bubble at a time beside its row for 2.6 s: the product's name and description, what a food
// restores in whole percent, or what a requirement marker asks for.
TEST_F(CraftFixture, TheInfoBubbleShowsOneRecipeAtATime) {
    // The real text table is loaded, since the bubble is compared with translated names and
    // descriptions.
    Services::Localization().LoadCsv(std::string(FROSTPATH_SOURCE_CONTENT) + "/Localization.csv");
    const auto text = [&](const char* path) { return engine.FindByPath(std::string("Inventory/Window/Bubble/") + path)->GetComponent<Text>()->text; };
    const auto shown = [&](const char* path) { return engine.FindByPath(std::string("Inventory/Window/Bubble/") + path)->ActiveSelf(); };
    GameObject* bubble = engine.FindByPath("Inventory/Window/Bubble");
    KnifeRow().OnInfoCraftButtonClick();
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(text("Header"), Localize(LocalizationIDs::Item_Knife_Name));
    EXPECT_EQ(text("Description"), Localize(LocalizationIDs::Receipt_Knife_Desc));
    EXPECT_FALSE(shown("Food"));
    // A recipe's bubble sits at -350; the one for a requirement marker, at the end of this test,
    // sits at -100.
    EXPECT_FLOAT_EQ(bubble->GetTransform().LocalPosition().x, -350);

    craft->CraftCategoryButton(static_cast<int>(ReceiptCategoryFilter::Food));
    Receipt* tea = engine.GetContent().Find<Receipt>("Receipt_ForestTea");
    // The knife's bubble also survived the change of category, so the tea's click finds it open
    // and its header stays the knife's.
    craft->RowOf(tea)->OnInfoCraftButtonClick(); // a bubble shows: ignored
    EXPECT_EQ(text("Header"), Localize(LocalizationIDs::Item_Knife_Name));
    // Just over the 2.6 seconds that a bubble stays up.
    Seconds(2.7f);
    EXPECT_FALSE(bubble->ActiveSelf());
    EXPECT_FALSE(craft->IsInfoShown());

    craft->RowOf(tea)->OnInfoCraftButtonClick();
    EXPECT_TRUE(shown("Food"));
    EXPECT_EQ(text("Food/Thirst/Text"), "10%");
    EXPECT_EQ(text("Food/Temperature/Text"), "6%");
    EXPECT_EQ(text("Food/Energy/Text"), "2%");
    // The tea restores neither hunger nor health, so those groups are hidden instead of showing
    // 0%.
    EXPECT_FALSE(shown("Food/Hunger"));
    EXPECT_FALSE(shown("Food/Health"));
    // The bubble must be gone before the next click, which would otherwise be ignored like the
    // earlier one.
    Seconds(2.7f);

    // The marker's name is placed inside the text key: Bonfire leads to
    // Receipt_Need_Bonfire_Header and the matching _Desc.
    craft->RowOf(tea)->OnReceiptNeedInfoClick("Bonfire");
    EXPECT_EQ(text("Header"), Services::Localization().Get("Receipt_Need_Bonfire_Header"));
    EXPECT_EQ(text("Description"), Services::Localization().Get("Receipt_Need_Bonfire_Desc"));
    // The comparison above would also hold if both sides showed the bare key, so this rules out a
    // missing table entry.
    EXPECT_NE(text("Header"), "Receipt_Need_Bonfire_Header") << "the table has the text";
    // The row still belongs to a food, but a marker's bubble explains the requirement, so the food
    // panel from the previous click must be hidden again.
    EXPECT_FALSE(shown("Food"));
    EXPECT_FLOAT_EQ(bubble->GetTransform().LocalPosition().x, -100);
}

} // namespace
} // namespace fp
