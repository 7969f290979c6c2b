// The inventory window's own parts: the tab row, the gates of the open and close buttons with
// their click, the warmth popup of clothes put on and taken off, the ammunition panel while
// aiming, the money label's tooltip, the character preview, the flight of a stack placed
// through the character, and the parts a tutorial run hides and shows.
#include "items/InventoryCharacter.h"
#include "items/InventoryDragHandler.h"
#include "items/InventoryFilter.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "progression/ITutoriable.h"
#include "economy/InAppSystem.h"
#include "player/PlayerManager.h"
#include "player/PlayerTemperature.h"
#include "screens/ShootPanelUI.h"
#include "screens/SoundSystem.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/Settings.h"
#include "support/TempFolder.h"
#include "InventoryJson.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fp {
namespace {

const Color Chosen{1, 0, 0, 1};
const Color Normal{0, 0, 1, 1};

// The bare inventory with the window's parts this file looks at.
Json WindowJson() {
    Json inventory = test::InventoryJson();
    Json tabs = Json::array(), tabPaths = Json::array();
    for (int i = 0; i < 6; ++i) {
        tabs.push_back({{"name", fmt::format("Tab {}", i)}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
        tabPaths.push_back(fmt::format("Tabs/Tab {}", i));
    }
    inventory["components"].push_back({{"type", "InventoryFilter"},
                                       {"fields", {{"_buttonImages", tabPaths}, {"_chooseColor", {1, 0, 0, 1}}, {"_normalColor", {0, 0, 1, 1}}}}});
    inventory["children"].push_back({{"name", "Tabs"}, {"children", tabs}});
    inventory["children"].push_back({{"name", "Warmth"}, {"components", {{{"type", "Text"}}}}});
    inventory["children"].push_back({{"name", "Money"}, {"components", {{{"type", "Text"}}}}});
    inventory["children"].push_back({{"name", "Bullets"},
                                     {"children", {{{"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
                                                   {{"name", "Count"}, {"components", {{{"type", "Text"}}}}}}}});
    // The preview: a hat mesh per hat kind, an axe and a bow to hold.
    Json model = Json::array();
    for (const char* name : {"Hat A", "Hat B", "Axe", "Knife", "Bow", "Bag", "Offer Bag"}) model.push_back({{"name", name}});
    inventory["children"].push_back(
        {{"name", "Character"},
         {"components",
          {{{"type", "InventoryCharacter"},
            {"fields",
             {{"_model", "Character/Model"}, {"_clothMeshes", {"Character/Model/Hat A", "Character/Model/Hat B"}},
              {"_clothes", {"Hat1", "Hat2"}}, {"_tools", {"Character/Model/Axe"}}, {"_weapons", {"Character/Model/Knife", "Character/Model/Bow"}}, {"_defaultBag", "Character/Model/Bag"},
              {"_weightOfferBag", "Character/Model/Offer Bag"}}}}}},
         {"children", {{{"name", "Model"}, {"active", false}, {"children", model}}}}});
    inventory["children"].push_back({{"name", "Flying"}});
    for (Json& c : inventory["components"])
        if (c["type"] == "InventoryDragHandler")
            c["fields"] = {{"_animationItem", "Flying"}, {"_hotbarSlots", {"Hotbar/Hotbar 0", "Hotbar/Hotbar 1", "Hotbar/Hotbar 2", "Hotbar/Hotbar 3"}},
                           {"_wearSlots", {"Head/Cell", "Body/Cell", "Legs/Cell", "Feet/Cell"}}};
    for (Json& child : inventory["children"])
        if (child["name"] == "Window")
            child["components"][0]["fields"] = {{"_addedTemperatureText", "Warmth"}, {"_addedTempColorUp", {1, 0.5, 0, 1}},
                                                {"_addedTempColorDown", {0, 0.5, 1, 1}}, {"_moneyText", "Money"},
                                                {"_bulletsPanel", "Bullets"}, {"_bulletsIcon", "Bullets/Icon"}, {"_bulletsCount", "Bullets/Count"}};
    return inventory;
}

struct WindowParts : ::testing::Test {
    test::TempFolder folder{"frostpath-window-parts"};
    ScopedServices services{folder};
    Engine engine;
    SilentAudioBackend* out = nullptr;
    InventoryManager* inventory = nullptr;
    InventoryView* view = nullptr;
    InventoryFilter* filter = nullptr;
    GameObject* root = nullptr;
    Cloth hat;
    Weapon bow, arrow;
    Tool axe;

    void SetUp() override {
        hat.Weight = 1, hat.Icon = "Hat1", hat.ItemType = ItemFilterType::Cloth, hat.ClothType = ClothTypes::Head;
        hat.HasCondition = true, hat.Temperature = 4;
        bow.Weight = 1, bow.Icon = "Bow", bow.ItemType = ItemFilterType::Weapon, bow.WeaponType = WeaponTypes::Bow, bow.Bullet = &arrow;
        bow.IsHotbarPlaceable = true;
        arrow.Weight = 0.1f, arrow.Icon = "Arrow", arrow.ItemType = ItemFilterType::Ammunition, arrow.WeaponType = WeaponTypes::Bow;
        arrow.IsStackable = true;
        axe.Weight = 1, axe.Icon = "Axe", axe.ItemType = ItemFilterType::Instrument, axe.ToolType = Tool::ToolTypes::Axe;
        axe.IsHotbarPlaceable = true, axe.HasCondition = true;
        engine.NewEmptyScene("Window");
        PlayerManager::ClearInstance();
        engine.CreateObject("Player")->AddComponent<PlayerManager>();
        out = AudioSystem::Current().Silent();
        engine.CreateObject("Settings")->AddComponent<Settings>();
        GameObject* sound = engine.CreateObject("Sound System");
        sound->AddComponent<AudioSource>()->playOnAwake = false;
        sound->AddComponent<SoundSystem>();
        root = engine.InstantiateJson(WindowJson(), "test");
        inventory = root->GetComponent<InventoryManager>();
        filter = root->GetComponent<InventoryFilter>();
        view = inventory->View();
        ASSERT_TRUE(view && filter);
        engine.RunFrames(150, 1.0f / 60); // past the starting contents and the thought gate
        inventory->SetEvents();
        Clicks();
    }
    void TearDown() override { inventory->ClearEvents(); }
    // The clicks heard since the last call.
    int Clicks() {
        engine.RunFrames(1, 1.0f / 60);
        int n = 0;
        for (const auto& played : out->History()) n += played.clip == "Click";
        out->ClearHistory();
        return n;
    }
    GameObject& At(const char* path) const { return root->GetTransform().Find(path)->GetGameObject(); }
    Image* Tab(int i) const { return root->GetTransform().Find(fmt::format("Tabs/Tab {}", i))->GetGameObject().GetComponent<Image>(); }
    Text* TextAt(const char* path) const { return root->GetTransform().Find(path)->GetGameObject().GetComponent<Text>(); }
    SlotPtr Put(int i, Item* item, int count) {
        inventory->BackpackCells()[static_cast<size_t>(i)] = std::make_shared<Slot>(item, count, 100);
        inventory->RefreshInventoryView();
        return inventory->BackpackCells()[static_cast<size_t>(i)];
    }
};

// A tab colours itself and no other, and asks the grid to redraw; a second press within 0.2 s
// is not a press at all.
TEST_F(WindowParts, ATabPressColoursItsTabAndAQuickSecondPressIsIgnored) {
    int changes = 0;
    EventConnections watch;
    watch.Add(filter->OnFilterChange, [&] { ++changes; });
    engine.RunFrames(30, 1.0f / 60);
    Tab(2)->GetGameObject().GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(filter->CurrentFilter(), FilterButtonType::Food);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Clicks(), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Tab(i)->color, i == 2 ? Chosen : Normal) << i;

    engine.RunFrames(5, 1.0f / 60);
    filter->FilterButtonClick(4);
    EXPECT_EQ(filter->CurrentFilter(), FilterButtonType::Food);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(Tab(4)->color, Normal);
}

TEST_F(WindowParts, TheButtonsClickEvenWhenTheTutorialHoldsTheWindowButNotWhenNothingCouldHappen) {
    view->TutorialAccessOpen = false;
    view->OpenInventoryButtonPressed();
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(Clicks(), 1);
    view->TutorialAccessOpen = true;
    view->OpenInventoryButtonPressed();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_EQ(Clicks(), 1);
    view->OpenInventoryButtonPressed();
    EXPECT_EQ(Clicks(), 0) << "already open";
    view->TutorialAccessClose = false;
    view->CloseInventoryButtonPressed();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_EQ(Clicks(), 1);
    view->TutorialAccessClose = true;
    view->CloseInventoryButtonPressed();
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(Clicks(), 1);
}

// Putting a hat on shows what it adds in the warm colour and taking it off what it takes in the
// cold one, for a second; with the window closed nothing shows.
TEST_F(WindowParts, ClothesShowTheirWarmthForASecondOnlyWhileTheWindowIsOpen) {
    Text* warmth = TextAt("Warmth");
    const SlotPtr cell = Put(0, &hat, 1);
    const std::string adds = fmt::format("{:.1f}°C", PlayerTemperature::CalculateClothTemperature(4, 100));
    InventoryManager::OnWearCloth.Raise(cell);
    EXPECT_EQ(warmth->text, "") << "the window is closed";

    view->OpenInventoryButtonPressed();
    InventoryManager::OnWearCloth.Raise(cell);
    EXPECT_EQ(warmth->text, "+" + adds);
    EXPECT_EQ(warmth->color, Color(1, 0.5f, 0, 1));
    engine.RunFrames(66, 1.0f / 60);
    EXPECT_EQ(warmth->text, "");
    InventoryDragHandler::OnClearWearSlot.Raise(cell);
    EXPECT_EQ(warmth->text, "-" + adds);
    EXPECT_EQ(warmth->color, Color(0, 0.5f, 1, 1));
}

// Aiming with a bow shows the arrows' icon and count, a shot brings the count down, and the
// panel goes when aiming ends.
TEST_F(WindowParts, TheAmmunitionPanelShowsTheArrowsWhileTheBowAims) {
    GameObject& panel = root->GetTransform().Find("Bullets")->GetGameObject();
    EXPECT_FALSE(panel.ActiveSelf());
    inventory->TakeActiveItem(Put(0, &bow, 1));
    Put(1, &arrow, 5);
    inventory->SetEvents(); // counts the arrows
    ShootPanelUI::OnStartAimPressed.Raise();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(root->GetTransform().Find("Bullets/Icon")->GetGameObject().GetComponent<Image>()->sprite, "Arrow");
    EXPECT_EQ(TextAt("Bullets/Count")->text, "5");
    ASSERT_TRUE(inventory->Remove(&arrow, 1, false));
    view->OnShoot();
    EXPECT_EQ(TextAt("Bullets/Count")->text, "4");
    ShootPanelUI::OnFinishAimPressed.Raise();
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(WindowParts, TheMoneyLabelOpensItsTooltipWithAClick) {
    std::string said;
    EventConnections watch;
    watch.Add(InventoryView::OnDescriptionMoneyPanelClick, [&](Vector3, const std::string& text) { said = text; });
    view->OnMoneyPanelClick();
    EXPECT_EQ(said, Localize(LocalizationIDs::Description_Money));
    EXPECT_EQ(Clicks(), 1);
}

// The preview shows with the window, holds what the hand holds and wears what is worn, one mesh
// per kind; the context lesson's craft step keeps it away for that opening only.
TEST_F(WindowParts, ThePreviewHoldsTheHandsItemAndWearsTheWornHat) {
    GameObject& model = At("Character/Model");
    inventory->TakeActiveItem(Put(0, &axe, 1));
    EXPECT_FALSE(model.ActiveSelf());
    view->OpenInventoryButtonPressed();
    EXPECT_TRUE(model.ActiveSelf());
    EXPECT_TRUE(At("Character/Model/Axe").ActiveSelf());
    InventoryManager::OnGettingWeapon.Raise(&bow);
    EXPECT_FALSE(At("Character/Model/Axe").ActiveSelf());
    EXPECT_TRUE(At("Character/Model/Bow").ActiveSelf());
    InventoryManager::OnClearActiveSlot.Raise();
    EXPECT_FALSE(At("Character/Model/Bow").ActiveSelf());

    Item* secondHat = engine.GetContent().Find<Item>("Hat2");
    ClothesHandler::OnClothesChanged.Raise({std::make_shared<Slot>(secondHat, 1, 100), nullptr, nullptr, nullptr});
    EXPECT_FALSE(At("Character/Model/Hat A").ActiveSelf());
    EXPECT_TRUE(At("Character/Model/Hat B").ActiveSelf());
    ClothesHandler::OnClothesChanged.Raise({nullptr, nullptr, nullptr, nullptr});
    EXPECT_FALSE(At("Character/Model/Hat B").ActiveSelf());

    view->CloseInventoryButtonPressed();
    EXPECT_FALSE(model.ActiveSelf());
    At("Character").GetComponent<InventoryCharacter>()->OnShowInventoryStage();
    view->OpenInventoryButtonPressed();
    EXPECT_FALSE(model.ActiveSelf()) << "the lesson has this opening";
    view->CloseInventoryButtonPressed();
    view->OpenInventoryButtonPressed();
    EXPECT_TRUE(model.ActiveSelf());

    InAppSystem::OnPermanentWeightBonus.Raise(10);
    EXPECT_FALSE(At("Character/Model/Bag").ActiveSelf());
    EXPECT_TRUE(At("Character/Model/Offer Bag").ActiveSelf());
}

// An axe dropped on the character goes to the first free hotbar cell at once, while its picture
// flies there and is gone a moment later.
TEST_F(WindowParts, AnAxePlacedThroughTheCharacterFliesToItsHotbarCell) {
    view->OpenInventoryButtonPressed();
    const SlotPtr cell = Put(0, &axe, 1);
    InventoryDragHandler* drag = inventory->DragHandler();
    GameObject& flying = At("Flying");
    flying.GetTransform().SetPosition(Vector3(0));
    At("Hotbar/Hotbar 0").GetTransform().SetPosition(Vector3(300, -200, 0));
    ASSERT_TRUE(drag->BeginMoving(cell));
    drag->ReleaseOn(nullptr, true);
    EXPECT_EQ(inventory->HotbarItems()[0]->GetItem(), &axe);
    EXPECT_TRUE(flying.ActiveSelf());
    engine.RunFrames(11, 1.0f / 60);
    EXPECT_TRUE(flying.ActiveSelf());
    EXPECT_NEAR(flying.GetTransform().Position().x, 300, 1);
    engine.RunFrames(4, 1.0f / 60);
    EXPECT_FALSE(flying.ActiveSelf());
}


// The game's own window through a tutorial run: the tab row, the temperature line and the money
// buttons stay away for the whole run, the hotbar and the trash follow each step, the end
// brings everything back, and the backpack itself never goes with them.
TEST(InventoryTutorialParts, EachStepShowsTheHotbarAndTrashItAllowsAndTheEndShowsEverything) {
    test::TempFolder folder{"frostpath-inventory-tutorial"};
    ScopedServices services{folder};
    Engine engine;
    engine.NewEmptyScene("Tutorial");
    PlayerManager::ClearInstance();
    engine.CreateObject("Player")->AddComponent<PlayerManager>();
    GameObject* root = engine.Instantiate("Inventory");
    ASSERT_NE(root, nullptr);
    engine.RunFrames(2, 1.0f / 60);
    InventoryView* view = root->GetComponent<InventoryManager>()->View();
    ASSERT_NE(view, nullptr);

    const std::string panels = "Inventory Window/Panels/";
    const std::vector<std::string> parts = {"Hotbar UI/Hotbar", panels + "Trash", panels + "Trash/Bin", panels + "Filter",
                                            panels + "Temperature", panels + "Plus Money Button", panels + "Shop Button", panels + "Slots"};
    auto step = [](bool hotbar, bool trash) {
        TutorialStateSetting s;
        s.isHotbarEnabled = hotbar;
        s.Inventory.Trash = trash;
        return s;
    };
    struct Case {
        const char* when;
        std::function<void()> act;
        std::vector<bool> shown; // in the order of `parts`
    };
    const std::vector<Case> cases = {
        {"start", [&] { view->OnStartTutorial(); }, {false, true, false, false, false, false, false, true}},
        {"a bare step", [&] { view->OnUpdateTutorialState(step(false, false)); }, {false, false, false, false, false, false, false, true}},
        {"hotbar and trash", [&] { view->OnUpdateTutorialState(step(true, true)); }, {true, true, true, false, false, false, false, true}},
        {"trash only", [&] { view->OnUpdateTutorialState(step(false, true)); }, {false, true, true, false, false, false, false, true}},
        {"finish", [&] { view->OnFinishTutorial(); }, {true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        c.act();
        for (size_t i = 0; i < parts.size(); ++i) {
            const Transform* part = root->GetTransform().Find(parts[i]);
            ASSERT_NE(part, nullptr) << parts[i];
            EXPECT_EQ(part->GetGameObject().ActiveInHierarchy(), c.shown[i]) << c.when << ": " << parts[i];
        }
    }
}

} // namespace
} // namespace fp
