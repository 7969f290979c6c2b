// The buttons the walk of every template button cannot answer for itself, pressed in a booted game
// in the state a player meets them in: a burning fire in view, a structure being placed, a craft
// that can start, a question asked, a sleep running, a note open, a passed quest's details and a
// completed quest's popup. Each press clicks exactly once, however many handlers it passes through,
// and nothing clicks while the sound setting is off.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "foundation/Settings.h"
#include "items/CraftWindow.h"
#include "items/InventoryManager.h"
#include "items/Receipt.h"
#include "items/ReceiptPanel.h"
#include "player/PlayerManager.h"
#include "player/SleepHandler.h"
#include "progression/JournalUI.h"
#include "progression/NoteWindow.h"
#include "progression/QuestSystem.h"
#include "screens/ConfirmationWindow.h"
#include "screens/PauseUI.h"
#include "support/InProcessGame.h"
#include "support/InterfaceClicks.h"
#include "support/OutgoingRecorders.h"
#include "world/BuildingHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fp::test {
namespace {

constexpr const char* Scene = "SCENE_03_1";

struct PopupClicks : InProcessGame {
    PopupClicks() : InProcessGame("fp-popup-clicks") {}

    // The first shown button in hierarchy order whose path ends in `path`, else the first hidden
    // one (list entries are copies of a hidden template of the same name).
    Button* At(const std::string& path) const {
        Button* hidden = nullptr;
        for (Button* button : engine->FindAll<Button>(true)) {
            const std::string whole = button->GetGameObject().Path();
            if (whole.size() < path.size() || whole.compare(whole.size() - path.size(), path.size(), path) != 0) continue;
            if (button->GetGameObject().ActiveInHierarchy()) return button;
            if (!hidden) hidden = button;
        }
        return hidden;
    }
    // The button pressed as the player sees it: it must be on screen and pressable.
    int ClicksOf(const std::string& path) {
        Button* button = At(path);
        EXPECT_TRUE(button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable()) << path << " is not on screen";
        return button ? ClicksOfPress(*engine, *button) : -1;
    }
    // A fresh scene for every case; a case that left for the menu is followed by a new launch.
    void Reload() {
        SaveSystem::Instance()->TryToLoadScene();
        Seconds(1.0f);
        if (SceneManager::ActiveSceneName() != Scene) BootPastTheTutorial(Scene);
    }

    // The pause window open and asking its question through the shared dialog.
    void AskFromPause(void (PauseUI::*question)()) {
        PauseUI& pause = *PlayerManager::Instance()->PauseUI();
        pause.Init();
        (pause.*question)();
        Seconds(0.5f);
    }
    static ConfirmationWindow& Dialog() { return *PlayerManager::Instance()->PauseUI()->_confirmationWindow; }
    static QuestSystem& Chain() { return *QuestSystem::Instance(); }

    // The ingredients of `recipe` in the backpack and the craft panel open on its category.
    ReceiptPanel& CraftableRow(const char* recipeName) {
        Receipt* recipe = engine->GetContent().Find<Receipt>(recipeName);
        InventoryManager* inventory = PlayerManager::Instance()->Inventory();
        for (size_t i = 0; i < recipe->Resources.Items.size(); ++i) inventory->Add(recipe->Resources.Items[i], recipe->Resources.Counts[i]);
        PlayerManager::Instance()->TryOpenInventory();
        inventory->Craft()->CraftCategoryButton(static_cast<int>(recipe->CraftCategory));
        Seconds(0.5f);
        ReceiptPanel* row = inventory->Craft()->RowOf(recipe);
        EXPECT_TRUE(row && row->ReadyToOpen()) << recipeName;
        return *row;
    }
    // A lit fire put where the player looks, at eye height so the look-ray meets it.
    void FireInView() {
        GameObject* fire = engine->Instantiate("BonfireModel");
        ASSERT_NE(fire, nullptr);
        const Transform& eye = Camera::Active()->GetTransform();
        fire->GetTransform().SetPosition(eye.Position() + eye.Forward() * 1.5f - Vector3(0, 0.25f, 0));
        Seconds(1.5f);
    }

    // A note that shows every one of its buttons.
    void OpenNote() {
        NoteWindow* window = engine->FindFirst<NoteWindow>(true);
        if (!window) {
            engine->Instantiate("Note UI");
            Seconds(0.1f);
            window = engine->FindFirst<NoteWindow>(true);
        }
        ASSERT_NE(window, nullptr);
        Note::NoteData note;
        note.IsShowFeedbackButton = note.IsShowDonateButton = note.IsShowChatButton = true;
        window->Init(note);
        Seconds(0.5f);
    }
    // Four quests passed, and the journal open on them.
    void OpenPassedQuests() {
        QuestSystem::OnNewQuest.Raise(Chain().QuestList()[4], 4);
        JournalUI* journal = engine->FindFirst<JournalUI>(true);
        ASSERT_NE(journal, nullptr);
        journal->OnOpenJournalButtonClick();
        journal->OnFinishedQuestButtonClick();
        Seconds(0.5f);
    }

    OpenedLinks links; // the note's mail and chat reach no browser
};

// Each case readies what its button answers and names the button; the press must click once.
struct Case {
    const char* name;
    std::function<void(PopupClicks&)> ready;
    std::string button;
};

TEST_F(PopupClicks, EachButtonClicksOnceInTheStateThatAnswersIt) {
    const std::vector<Case> cases = {
        {"cook at a burning fire", [](PopupClicks& t) { t.FireInView(); }, "Game UI/Cook Button"},
        {"cancel placing a fire", [](PopupClicks& t) {
             PlayerManager::Instance()->OnStartBuilding(BuildingTypes::Bonfire);
             t.Seconds(0.5f);
         }, "Game UI/Building Buttons/Cancel Button"},
        {"craft a knife", [](PopupClicks& t) { t.CraftableRow("Receipt_Knife"); }, "Craft Row/Craft Button"},
        // Placing the fire closes the inventory and starts the building, neither of which clicks again.
        {"craft a fire to place", [](PopupClicks& t) { t.CraftableRow("Receipt_Bonfire"); }, "Craft Row/Craft Button"},
        {"no to leaving for the menu", [](PopupClicks& t) { t.AskFromPause(&PauseUI::ExitButtonClick); }, "Confirmation UI/Panel/No Button"},
        // Yes runs the pause window's continue, whose own click is its button's.
        {"yes to the stuck rescue", [](PopupClicks& t) { t.AskFromPause(&PauseUI::OnStuckButtonClick); }, "Confirmation UI/Panel/Yes Button"},
        {"yes to leaving for the menu", [](PopupClicks& t) { t.AskFromPause(&PauseUI::ExitButtonClick); }, "Confirmation UI/Panel/Yes Button"},
        {"the tick box of a new game's question", [](PopupClicks& t) {
             PlayerManager::Instance()->PauseUI()->Init();
             Dialog().Init(ConfirmationTypes::NewGame, "", true);
             t.Seconds(0.5f);
         }, "Confirmation UI/Panel/Tutorial Toggle"},
        {"wake from a sleep", [](PopupClicks& t) {
             SleepHandler* sleep = t.engine->FindFirst<SleepHandler>(true);
             ASSERT_NE(sleep, nullptr);
             sleep->EnterSleepMode(nullptr, 8 * 60);
             sleep->OnStartSleep();
             t.Seconds(0.5f);
         }, "Skipping Time UI/Background/Wake Button"},
        {"a note's OK", [](PopupClicks& t) { t.OpenNote(); }, "Note UI/Panel/OK Button"},
        {"a note's mail", [](PopupClicks& t) { t.OpenNote(); }, "Note UI/Panel/Feedback Button"},
        {"a note's coffee", [](PopupClicks& t) { t.OpenNote(); }, "Note UI/Panel/Donate Button"},
        {"a note's chat", [](PopupClicks& t) { t.OpenNote(); }, "Note UI/Panel/Chat Button"},
        {"a passed quest's details", [](PopupClicks& t) { t.OpenPassedQuests(); }, "Finished Tab/Entries/Entry Template/Details"},
        {"closing a passed quest's details", [](PopupClicks& t) {
             t.OpenPassedQuests();
             t.At("Finished Tab/Entries/Entry Template/Details")->Press();
             t.Seconds(0.5f);
         }, "Quest UI/Window/Panel/Finished Tab/Detail/Close"},
        {"closing a completed quest's popup", [](PopupClicks& t) {
             QuestSystem::OnCompleteQuest.Raise(Chain().QuestList().front(), 0);
             t.Seconds(0.7f);
         }, "Quest UI/Complete Popup/Close"},
    };
    BootPastTheTutorial(Scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        c.ready(*this);
        EXPECT_EQ(ClicksOf(c.button), 1);
    }
}

TEST_F(PopupClicks, WithTheSoundSwitchedOffNoButtonClicks) {
    BootPastTheTutorial(Scene);
    Settings::Instance()->Data.Sound = false;
    AskFromPause(&PauseUI::ExitButtonClick);
    EXPECT_EQ(ClicksOf("Confirmation UI/Panel/No Button"), 0);
    EXPECT_FALSE(Dialog().IsOpen()) << "the press itself was answered";
}

} // namespace
} // namespace fp::test
