/*
 * Runs two readers: the window of a note found in the world and the panel for a note held in an
 * inventory slot. Both take their texts through Localized, skip UI parts that are not set, and
 * keep an _isOpen flag that makes a second opening or closing do nothing. The world window shows
 * its extra buttons by the note's flags and can start a coffee purchase, whose answer comes back
 * through a handle. A new game also clears the note preferences from here.
 */
#include "progression/InventoryNoteView.h"
#include "progression/Note.h"
#include "progression/NoteWindow.h"

#include "economy/InAppSystem.h"
#include "economy/PaymentBlockerUI.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/SaveParticipant.h"
#include "foundation/VibrateSystem.h"
#include "items/ItemKinds.h"
#include "items/Slot.h"
#include "screens/PauseUI.h"
#include "screens/SoundSystem.h"

namespace fp {
FP_REGISTER(Note);
FP_REGISTER(NoteWindow);
FP_REGISTER(InventoryNoteView);

// Which notes the player has read are preferences, forgotten by a new game.
static const SaveParticipant readNotes{{
    .key = "ViewedNotes",
    .order = SaveOrder::Notes,
    .newGame =
        [] {
            // The preferences are reached through the services, so without them there is nothing
            // to clear.
            if (!Services::Installed()) return;
            Services::Prefs().DeleteKey("ViewedNotes");
            Services::Prefs().DeleteKey("TotalNotes");
        },
}};

namespace {

// Without the services the key itself is returned, so a text shows its key instead of failing.
std::string Localized(const std::string& key) { return Services::Installed() ? Services::Localization().Get(key) : key; }

void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->SetText(value);
}

void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void ClickAndPulse() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    if (VibrateSystem* vibrate = VibrateSystem::Instance()) vibrate->TryToPulse(HapticPulseTypes::Light);
}

} // namespace

void Note::NoteData::Describe(TypeBuilder<NoteData>& t) {
    t.Field("HeaderCode", &NoteData::HeaderCode)
        .Field("DescriptionCode", &NoteData::DescriptionCode)
        .Field("OkButtonCode", &NoteData::OkButtonCode)
        .Field("IsShowFeedbackButton", &NoteData::IsShowFeedbackButton)
        .Field("FeedbackCode", &NoteData::FeedbackCode)
        .Field("IsShowDonateButton", &NoteData::IsShowDonateButton)
        .Field("DonateCode", &NoteData::DonateCode)
        .Field("IsShowChatButton", &NoteData::IsShowChatButton);
}

// --- The note window --------------------------------------------------------------------------

void NoteWindow::Describe(TypeBuilder<NoteWindow>& t) {
    t.Field("_paymentBlockerTemplate", &NoteWindow::_paymentBlockerTemplate)
        .Field("_okButton", &NoteWindow::_okButton)
        .Field("_feedbackButton", &NoteWindow::_feedbackButton)
        .Field("_donateButton", &NoteWindow::_donateButton)
        .Field("_chatButton", &NoteWindow::_chatButton)
        .Field("_headerText", &NoteWindow::_headerText)
        .Field("_descriptionText", &NoteWindow::_descriptionText)
        .Field("_okText", &NoteWindow::_okText)
        .Field("_feedbackText", &NoteWindow::_feedbackText)
        .Field("_donateText", &NoteWindow::_donateText)
        .Field("_donatePriceText", &NoteWindow::_donatePriceText)
        .ReadOnly("_isOpen", &NoteWindow::IsOpen);
    t.Method("OnOKButtonClicked", &NoteWindow::OnOKButtonClicked);
    t.Method("OnFeedbackButtonClicked", &NoteWindow::OnFeedbackButtonClicked);
    t.Method("OnDonateButtonClicked", &NoteWindow::OnDonateButtonClicked);
    t.Method("OnChatButtonClick", &NoteWindow::OnChatButtonClick);
}

void NoteWindow::Init(const Note::NoteData& data) {
    // A note arriving while another is open is ignored; the open one has to be hidden first.
    if (_isOpen) return;
    Window::Init();
    _isOpen = true;
    _shown = data;
    SetText(_headerText, Localized(data.HeaderCode));
    SetText(_descriptionText, Localized(data.DescriptionCode));
    SetText(_okText, Localized(data.OkButtonCode));
    Show(_okButton, true);
    Show(_feedbackButton, data.IsShowFeedbackButton);
    // The label is written only when the button shows; a hidden one may keep an earlier note's
    // text.
    if (data.IsShowFeedbackButton) SetText(_feedbackText, Localized(data.FeedbackCode));
    // The coffee is offered only once the store can name its price.
    const InAppSystem* store = InAppSystem::Instance();
    // All three must hold: the note asks for it, the store exists and it is ready. A true donate
    // therefore also guarantees below that store is not null.
    const bool donate = data.IsShowDonateButton && store && store->IsStoreReady();
    Show(_donateButton, donate);
    // After a purchase from this window the thanks take the place of the price for later notes
    // too.
    if (donate && _donated) ShowDonated();
    else if (donate) {
        SetText(_donateText, Localized(data.DonateCode));
        SetText(_donatePriceText, store->LocalizedPrice(ShopProductNames::DevelopersCoffee));
    }
    Show(_chatButton, data.IsShowChatButton);
}

void NoteWindow::Hide() {
    if (!_isOpen) return;
    _isOpen = false;
    Window::Hide();
}

void NoteWindow::OnOKButtonClicked() {
    if (!_isOpen) return;
    Hide();
    ClickAndPulse();
}

void NoteWindow::OnFeedbackButtonClicked() {
    if (!_isOpen) return;
    // Following the link leaves the window open, so the player comes back to the same note.
    ExternalLink::Open(PauseUI::FeedbackLink());
    ClickAndPulse();
}

void NoteWindow::OnChatButtonClick() {
    if (!_isOpen) return;
    ExternalLink::Open(PauseUI::ChatInviteURL);
    ClickAndPulse();
}

void NoteWindow::OnDonateButtonClicked() {
    InAppSystem* store = InAppSystem::Instance();
    // The _donated flag refuses a second purchase from this window even if the button is still
    // pressed.
    if (!_isOpen || _donated || !store) return;
    PaymentBlockerUI::Create(_paymentBlockerTemplate);
    // The store may answer after the window is destroyed, so the callback holds a handle instead
    // of the bare pointer.
    Handle<NoteWindow> self(this);
    store->Buy(ShopProductNames::DevelopersCoffee, [self](bool success) { DonateSuccess(self, success); });
    ClickAndPulse();
}

void NoteWindow::DonateSuccess(Handle<NoteWindow> window, bool success) {
    // An unsuccessful purchase leaves _donated unset, so the button can be pressed again.
    if (!success) return;
    if (NoteWindow* shown = window.Get()) {
        shown->_donated = true;
        shown->ShowDonated();
    }
    // Raised even if the window is gone, because the purchase itself went through.
    OnBuyCoffee.Raise("USD", 1, "Coffee", "FinishNote", "cart");
}

void NoteWindow::ShowDonated() {
    SetText(_donateText, Localized("Menu_Main_About_Thanks"));
    SetText(_donatePriceText, "");
    if (GameObject* button = _donateButton.Get())
        if (Button* press = button->GetComponent<Button>()) press->interactable = false;
}

// --- The quest note reader --------------------------------------------------------------------

void InventoryNoteView::Describe(TypeBuilder<InventoryNoteView>& t) {
    t.Field("_background", &InventoryNoteView::_background)
        .Field("_notePanel", &InventoryNoteView::_notePanel)
        .Field("_headerText", &InventoryNoteView::_headerText)
        .Field("_descriptionText", &InventoryNoteView::_descriptionText)
        .Field("_icon", &InventoryNoteView::_icon)
        .Field("_closeButtonText", &InventoryNoteView::_closeButtonText)
        .ReadOnly("_isOpen", &InventoryNoteView::IsOpen);
    t.Method("CloseButtonClick", &InventoryNoteView::CloseButtonClick);
}

void InventoryNoteView::Start() { SetText(_closeButtonText, Localized("Sleep_CancelSleep")); }

// An empty slot gives false, and so does a note that is not a quest item or a quest item that is
// not a note.
bool InventoryNoteView::IsQuestNote(const Slot& slot) {
    const Item* item = slot.GetItem();
    return item && item->ItemType == ItemFilterType::Note && item->IsQuestItem;
}

// Shows whatever item the slot holds; whether it is a quest note is a separate question, answered
// by IsQuestNote.
void InventoryNoteView::TryToShowNote(const Slot& slot) {
    if (_isOpen || !slot.HasItem()) return;
    const Item* item = slot.GetItem();
    _isOpen = true;
    if (Image* background = _background.Get()) {
        // HidePanel fades this image to alpha 0 and switches it off, so a reopening has to restore
        // both.
        background->color = Color(0, 0, 0, BackgroundAlpha);
        background->SetEnabled(true);
    }
    // A quest item carries its own reading texts; any other note shows its item texts.
    const auto* quest = item->Is<QuestItem>() ? static_cast<const QuestItem*>(item) : nullptr;
    // For an item that is not a QuestItem, the names of its enum values serve as localization
    // keys.
    SetText(_headerText, Localized(quest ? quest->LocalHeaderCode : std::string(EnumName(item->LocalName))));
    SetText(_descriptionText, Localized(quest ? quest->LocalDescCode : std::string(EnumName(item->LocalDesc))));
    // The quest icon wins when it is filled in; otherwise the item's ordinary icon is shown.
    if (Image* icon = _icon.Get()) icon->sprite = quest && !quest->ItemIcon.empty() ? quest->ItemIcon : item->Icon;
    Show(_notePanel, true);
    OnReadingNote.Raise();
}

void InventoryNoteView::CloseButtonClick() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    HidePanel();
}

void InventoryNoteView::HidePanel() {
    if (!_isOpen) return;
    _isOpen = false;
    // The panel disappears at once while the backdrop fades over AnimationTime. A second routine
    // switches the image off after SwitchOffDelay, so a delay shorter than the fade would cut it
    // short.
    Show(_notePanel, false);
    if (Image* background = _background.Get()) {
        Handle<Image> backdrop(background);
        StartRoutine(BraskLibrary::ChangeImageAlpha(backdrop, 0.0f, AnimationTime));
        StartRoutine(BraskLibrary::ChangeImageStatus(backdrop, false, SwitchOffDelay));
    }
}

} // namespace fp
