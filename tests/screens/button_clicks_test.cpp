// Every button of every interface template, pressed in a booted game: each press asks for the
// interface click exactly once, so no handler forgets it and none plays it twice through a helper
// it calls. The buttons that are silent on purpose, and those this walk does not hold to a click
// yet, are named below with the reasons.
#include "engine/ui/Button.h"
#include "foundation/Window.h"
#include "items/InventoryView.h"
#include "player/PlayerManager.h"
#include "screens/SettingsUI.h"
#include "support/InProcessGame.h"
#include "support/InterfaceClicks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fp::test {
namespace {

// A button as its template lays it out: the template's name and the path from its root.
struct TemplateButton {
    std::string templateName;
    std::string path; // from the template's root object, which it starts with
    // The names under the root's child the path goes through (the window part holding the button).
    std::set<std::string> partChildren;
};

std::set<std::string> ChildNames(const Json& object) {
    std::set<std::string> names;
    for (const Json& child : object.value("children", Json::array())) names.insert(child.value("name", ""));
    return names;
}

void CollectButtons(const Json& object, const std::string& parent, const std::string& templateName, std::vector<TemplateButton>& out,
                    const Json* part = nullptr, int depth = 0) {
    const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
    if (depth == 1) part = &object;
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == "Button") out.push_back({templateName, path, part ? ChildNames(*part) : std::set<std::string>{}});
    for (const Json& child : object.value("children", Json::array())) CollectButtons(child, path, templateName, out, part, depth + 1);
}

// Every button of the templates, one per kind: rows and cells numbered alike are one kind.
std::vector<TemplateButton> TemplateButtons() {
    std::vector<TemplateButton> buttons;
    std::set<std::string> kinds;
    const std::filesystem::path folder = std::filesystem::path(FROSTPATH_SOURCE_CONTENT) / "templates";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        const Json content = Json::parse(in, nullptr, false);
        if (content.is_discarded()) continue;
        std::vector<TemplateButton> found;
        if (content.contains("objects"))
            for (const Json& o : content["objects"]) CollectButtons(o, "", file.stem().string(), found);
        else CollectButtons(content, "", file.stem().string(), found);
        for (TemplateButton& b : found)
            if (kinds.insert(std::regex_replace(b.path, std::regex("[0-9]+"), "#")).second) buttons.push_back(std::move(b));
    }
    return buttons;
}

struct ButtonClicks : InProcessGame {
    ButtonClicks() : InProcessGame("fp-button-clicks") {}

    // The booted scene's button laid out at `path` of its template; instantiated when the scene
    // has none (windows the game makes on demand).
    Button* Find(const TemplateButton& b) {
        const std::string rootless = b.path.substr(b.path.find('/') + 1);
        auto inScene = [&](const std::string& suffix) -> Button* {
            for (Button* button : engine->FindAll<Button>(true)) {
                const std::string path = button->GetGameObject().Path();
                if (path == suffix || (path.size() > suffix.size() && path.compare(path.size() - suffix.size() - 1, suffix.size() + 1, "/" + suffix) == 0))
                    return button; // the first in hierarchy order, as a player meets it
            }
            return static_cast<Button*>(nullptr);
        };
        if (Button* button = inScene(b.path)) return button;
        // A window the scene placed apart from its template's root (the backpack's, under the
        // interface canvas) is found by the part holding the button, when that part has the
        // template's children; a lone button or a part laid out otherwise is another window's.
        if (const auto cut = rootless.find('/'); cut != std::string::npos)
            if (Button* button = inScene(rootless)) {
                Transform* part = &button->GetTransform();
                for (auto n = std::count(rootless.begin() + static_cast<long>(cut), rootless.end(), '/'); n > 0 && part; --n) part = part->Parent();
                std::set<std::string> children;
                for (Transform* child : part ? part->Children() : std::vector<Transform*>{}) children.insert(child->GetGameObject().Name());
                if (children == b.partChildren) return button;
            }
        GameObject* made = engine->Instantiate(b.templateName);
        if (!made) return nullptr;
        Frames(2);
        return inScene(made->Name() + "/" + rootless);
    }

    void Frames(int n) { engine->RunFrames(n, 1.0f / 60); }

    // The button made reachable as a player reaches it: the windows above it opened, then
    // whatever still hides it switched on.
    void Reach(Button& button) {
        // The backpack is no window of its own kind: the player opens it.
        if (InventoryView* backpack = button.GetComponentInParent<InventoryView>(); backpack && !backpack->IsOpen())
            if (PlayerManager* player = PlayerManager::Instance()) player->TryOpenInventory();
        // The settings page opens over the pause window.
        if (SettingsUI* settings = button.GetComponentInParent<SettingsUI>(); settings && !settings->IsOpen()) settings->Show();
        std::vector<Window*> windows;
        for (Transform* t = &button.GetTransform(); t; t = t->Parent())
            if (Window* w = t->GetGameObject().GetComponent<Window>()) windows.insert(windows.begin(), w);
        for (Window* w : windows) w->Init();
        Seconds(0.5f);
        for (Transform* t = &button.GetTransform(); t; t = t->Parent())
            if (!t->GetGameObject().ActiveSelf()) t->GetGameObject().SetActive(true);
        button.interactable = true;
        Frames(2);
    }

    int ClicksOfPress(Button& button) { return test::ClicksOfPress(*engine, button); }
};

// Silent on purpose: the developer panel exists only in Test builds; the weapon buttons are
// answered by the weapon itself (drawing, the shot, lowering it); the run button is held like
// the stick, not clicked.
const std::set<std::string> kSilent = {
    "Developer UI/Panel/Clear Quest", "Developer UI/Panel/Date Skip", "Developer UI/Panel/Hide FPS",
    "Developer UI/Panel/Hide Version", "Developer UI/Panel/Load", "Developer UI/Panel/Save", "Developer UI/Panel/Skip Quest",
    "Developer UI/Panel/Speed Default", "Developer UI/Panel/Speed Up", "Lesson UI/Panel/Skip Button",
    "Game UI/Shoot Panel/Aim Button", "Game UI/Shoot Panel/Aiming/Shoot Button", "Game UI/Shoot Panel/Cancel Button",
    "Control UI/Run/Run Button",
};

// Not held to one click by this walk yet. Their presses need what a walk of windows does not
// build (a burning fire in view, building, an item under the menu, a chosen quantity, a note, a
// question or an offer on show) or their handlers have no click of their own yet; either way each
// needs its window's own scenario (popup_clicks_test.cpp holds the HUD's, the dialog's, the
// craft rows', the time skip's, the notes' and the quests').
const std::set<std::string> kNotYetChecked = {
    "Game UI/Cook Button", "Game UI/Building Buttons/Cancel Button",
    "Confirmation UI/Panel/No Button", "Confirmation UI/Panel/Tutorial Toggle", "Confirmation UI/Panel/Yes Button",
    "Receipt Row/Craft Button",
    // These claims, and the cells, buy and close buttons of the shop's goods, its kit and the
    // special offers, need a reward waiting or goods on show: window_clicks_test.cpp presses them.
    "Information UI/Level Up Window/Panel/Claim Button",
    "Information UI/Level Up Window/Panel/Claim RV Button", "Information UI/Task Reward Window/Panel/Claim Button",
    "Information UI/Task Reward Window/Panel/Claim RV Button",
    // The item menu's panel and the extra-coins button are hidden again by their window as it
    // wakes, and an empty hotbar cell does nothing: inventory_button_clicks_test.cpp presses them.
    "Inventory/Hotbar UI/Hotbar/Hotbar Cell 0",
    "Inventory/Inventory Window/Context Menu/Panel/Close Button", "Inventory/Inventory Window/Context Menu/Panel/Move Button",
    "Inventory/Inventory Window/Context Menu/Panel/Trash Button", "Inventory/Inventory Window/Context Menu/Panel/Use Button",
    "Inventory/Inventory Window/Panels/Container/Extra Money Button", "Note UI/Panel/Donate Button",
    "Note UI/Panel/Chat Button", "Note UI/Panel/Feedback Button", "Note UI/Panel/OK Button", "Quest UI/Complete Popup/Close",
    "Quest UI/Window/Panel/Finished Tab/Detail/Close", "Quest UI/Window/Panel/Finished Tab/Entries/Entry Template/Details",
    "Shop UI/Offer/Layer/Panel/Buy Button",
    "Shop UI/Offer/Layer/Panel/Close Button", "Shop UI/Offer/Layer/Panel/Items/Cell 0",
    "Shop UI/Panel/Tiles/Tile 0/Items/Cell 0", "Skipping Time UI/Background/Wake Button",
    "Special Offers UI/Offer/Layer/Panel/Buy Button",
    "Special Offers UI/Offer/Layer/Panel/Close Button", "Special Offers UI/Offer/Layer/Panel/Items/Cell 0",
};

// Each button in a scene of its own, booted past the tutorial and reloaded before every press,
// so one press never prepares or spoils the next. A press never clicks twice, and every button
// but the listed ones clicks exactly once; every button of the templates is found in the game
// (a window thrown away on a reload is found missing here).
TEST_F(ButtonClicks, EveryTemplateButtonClicksOnceWhenPressed) {
    const std::vector<TemplateButton> buttons = TemplateButtons();
    ASSERT_GT(buttons.size(), 100u);
    BootPastTheTutorial("SCENE_03_1");
    int checked = 0;
    for (const TemplateButton& b : buttons) {
        SaveSystem::Instance()->TryToLoadScene();
        Seconds(1.0f);
        // A press that left for the menu (the game-over window's) is followed by a new launch.
        if (SceneManager::ActiveSceneName() != "SCENE_03_1") BootPastTheTutorial("SCENE_03_1");
        Button* button = Find(b);
        EXPECT_NE(button, nullptr) << b.path << " is in no window of the game";
        if (!button) continue;
        Reach(*button);
        const int clicks = ClicksOfPress(*button);
        EXPECT_LE(clicks, 1) << b.path;
        if (kSilent.count(b.path) || kNotYetChecked.count(b.path)) continue;
        EXPECT_EQ(clicks, 1) << b.path;
        ++checked;
    }
    EXPECT_GE(checked, 60);
}

} // namespace
} // namespace fp::test
