// Notes in the first scene after the tutorial: a world note opens in the note window with the
// buttons it asks for (and only those), sells the developers' coffee once, and links the chat
// and the feedback mail; quest notes are read in the inventory's reader, and the inventory's
// notes badge shows while fewer notes were read than found.
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/runner/Services.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "items/CollectableResource.h"
#include "items/InventoryItemContextMenu.h"
#include "items/InventoryManager.h"
#include "items/InventoryView.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "player/InteractionView.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "progression/InventoryNoteView.h"
#include "progression/Note.h"
#include "progression/NoteWindow.h"
#include "screens/MessagesUI.h"
#include "support/InProcessGame.h"
#include "support/OutgoingRecorders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fp {
namespace {

struct Notes : test::InProcessGame {
    Notes() : InProcessGame("fp-notes") {
        BootPastTheTutorial("SCENE_01");
        window = engine->FindFirst<NoteWindow>(true);
    }

    bool Shown(const char* part) const {
        GameObject* g = engine->FindByPath(std::string("Note UI/Panel/") + part);
        return g && g->ActiveSelf();
    }
    std::string TextOf(const char* part) const {
        return engine->FindByPath(std::string("Note UI/Panel/") + part)->GetComponent<Text>()->text;
    }
    NoteWindow* window = nullptr;
};

// The camp's note, walked up to and opened with the context button as a player does.
TEST_F(Notes, TheCampNoteOpensFromTheContextButton) {
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->Vision() && window);
    hub->GetTransform().SetPosition({1.5f, 0.62f, -3.1f});
    Seconds(1.0f);
    ASSERT_NE(hub->Vision()->GetNote(), nullptr) << "the look-ray does not find the note";
    EXPECT_EQ(hub->Vision()->GetNote()->Name(), "Camp Note");
    InteractionView::OnInteractionButtonPressed.Raise(InteractionTypes::Note);
    InteractionView::OnInteractionButtonReleased.Raise(InteractionTypes::Note);
    Seconds(0.5f);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_FALSE(Shown("Donate Button") || Shown("Chat Button") || Shown("Feedback Button"));
}

TEST_F(Notes, EachNoteShowsExactlyTheButtonsItAsksFor) {
    ASSERT_NE(window, nullptr);
    const struct {
        bool feedback, donate, chat;
    } cases[] = {{true, true, true}, {false, false, false}, {true, false, true}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.feedback << c.donate << c.chat);
        Note::NoteData data;
        data.IsShowFeedbackButton = c.feedback;
        data.IsShowDonateButton = c.donate;
        data.IsShowChatButton = c.chat;
        window->Init(data);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_EQ(TextOf("Header"), "Note");
        EXPECT_EQ(TextOf("OK Button/Text"), "Got it");
        EXPECT_TRUE(Shown("OK Button"));
        EXPECT_EQ(Shown("Feedback Button"), c.feedback);
        EXPECT_EQ(Shown("Donate Button"), c.donate);
        EXPECT_EQ(Shown("Chat Button"), c.chat);
        if (c.donate) {
            EXPECT_EQ(TextOf("Donate Button/Price"), "$0.99");
        }
        window->OnOKButtonClicked();
        EXPECT_FALSE(window->IsOpen());
        Seconds(0.5f);
    }
}

TEST_F(Notes, TheCoffeeIsBoughtOnceAndTheLinksLeadToTheChatAndTheFeedbackMail) {
    ASSERT_NE(window, nullptr);
    test::OpenedLinks opened;
    const std::vector<std::string>& links = opened.urls;
    test::PurchaseLines bought(NoteWindow::OnBuyCoffee);
    const std::vector<std::string>& coffees = bought.lines;
    Note::NoteData data;
    data.IsShowFeedbackButton = data.IsShowDonateButton = data.IsShowChatButton = true;
    window->Init(data);
    window->OnChatButtonClick();
    window->OnFeedbackButtonClicked();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], "https://chat.frostpath.example/invite");
    EXPECT_EQ(links[1], "mailto:support@frostpath.example?subject=Feedback&body=");

    window->OnDonateButtonClicked();
    Seconds(3.0f); // the sandbox store answers
    EXPECT_EQ(coffees, std::vector<std::string>{"USD 1 Coffee FinishNote cart"});
    EXPECT_EQ(TextOf("Donate Button/Text"), "Thank you!");
    EXPECT_EQ(TextOf("Donate Button/Price"), "");
    Button* donate = engine->FindByPath("Note UI/Panel/Donate Button")->GetComponent<Button>();
    EXPECT_FALSE(donate->interactable);
    window->OnOKButtonClicked();
    window->Init(data);
    EXPECT_EQ(TextOf("Donate Button/Text"), "Thank you!") << "the donation stays thanked in this scene";
    window->OnDonateButtonClicked();
    Seconds(3.0f);
    EXPECT_EQ(coffees.size(), 1u);
}

// The badge counts the notes found and read, in preferences that outlive the scene.
TEST_F(Notes, QuestNotesAreReadInTheInventoryAndTheBadgeFollowsWhatWasFoundAndRead) {
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->InventoryWindow());
    InventoryView& inventory = *hub->InventoryWindow();
    InventoryNoteView* reader = engine->FindFirst<InventoryNoteView>(true);
    ASSERT_NE(reader, nullptr);
    Preferences& prefs = Services::Prefs();
    EXPECT_EQ(prefs.GetInt("ViewedNotes", -1), 0);
    EXPECT_EQ(prefs.GetInt("TotalNotes", -1), 1);
    EXPECT_TRUE(inventory.NotesBadgeShown()) << "a new player is shown the badge";

    // Reading the first note clears it; a note found raises it again with the thought.
    auto* note = engine->GetContent().Find<QuestItem>("FathersNote");
    ASSERT_NE(note, nullptr);
    Slot cell(note, 1);
    reader->TryToShowNote(cell);
    EXPECT_TRUE(reader->IsOpen());
    EXPECT_EQ(engine->FindByPath("UI/Inventory Window/Note Reader/Panel/Header")->GetComponent<Text>()->text, "Father's note");
    EXPECT_FALSE(inventory.NotesBadgeShown());
    reader->TryToShowNote(cell); // open already: not read twice
    reader->CloseButtonClick();
    EXPECT_FALSE(reader->IsOpen());
    EXPECT_EQ(prefs.GetInt("ViewedNotes"), 1);

    GameObject* found = engine->CreateObject("Found Note");
    auto* pickup = found->AddComponent<CollectableResource>();
    pickup->CollectableItem = note;
    const int thoughts = hub->MessagesUI()->ThoughtCount();
    Vision::OnCollect.Raise(pickup);
    EXPECT_EQ(prefs.GetInt("TotalNotes"), 2);
    EXPECT_TRUE(inventory.NotesBadgeShown());
    EXPECT_GT(hub->MessagesUI()->ThoughtCount(), thoughts);

    // Reading more often than notes were found never counts past them.
    for (int i = 0; i < 3; ++i) {
        reader->TryToShowNote(cell);
        reader->HidePanel();
    }
    EXPECT_EQ(prefs.GetInt("ViewedNotes"), 2);
    EXPECT_FALSE(inventory.NotesBadgeShown());
}

// A tap on a quest note in the backpack opens the reader, not the item menu.
TEST_F(Notes, ATapOnAQuestNoteOpensTheReader) {
    PlayerManager* hub = PlayerManager::Instance();
    ASSERT_TRUE(hub && hub->Inventory());
    InventoryNoteView* reader = engine->FindFirst<InventoryNoteView>(true);
    auto* menu = engine->FindFirst<InventoryItemContextMenu>(true);
    ASSERT_TRUE(reader && menu);
    auto cell = std::make_shared<Slot>(engine->GetContent().Find<QuestItem>("StationNote"), 1);
    menu->TapOn(cell, Time::time());
    Seconds(0.5f);
    EXPECT_TRUE(reader->IsOpen());
    EXPECT_FALSE(menu->Blocking()) << "the item menu stays shut";
}

} // namespace
} // namespace fp
