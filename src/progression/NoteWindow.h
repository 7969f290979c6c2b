// Frostpath: the window a world note opens in: its header, text and OK button, and as the note
// asks, a feedback mail, the developers' coffee and the players' chat.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"
#include "progression/Note.h"

#include <string>

namespace fp {

class GameObject;
class Text;

class NoteWindow : public Window {
    FP_TYPE(NoteWindow, Window)
public:
    // The developers' coffee bought from a note: currency, price, type, place, cart.
    static inline Event<std::string, int, std::string, std::string, std::string> OnBuyCoffee;

    using Window::Init;
    // Opens the window on a note. The extra buttons follow this note's flags alone, whatever an
    // earlier note showed.
    void Init(const Note::NoteData& data);
    void Hide() override;
    bool IsOpen() const { return _isOpen; }
    const Note::NoteData& Shown() const { return _shown; }

    // Bound to the window's buttons.
    void OnOKButtonClicked();
    void OnFeedbackButtonClicked();
    void OnDonateButtonClicked();
    void OnChatButtonClick();

    static void Describe(TypeBuilder<NoteWindow>& t);

    std::string _paymentBlockerTemplate = "Payment Blocker";
    Handle<GameObject> _okButton;
    Handle<GameObject> _feedbackButton;
    Handle<GameObject> _donateButton;
    Handle<GameObject> _chatButton;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Text> _okText;
    Handle<Text> _feedbackText;
    Handle<Text> _donateText;
    Handle<Text> _donatePriceText;

private:
    // The store's answer, for the window that asked if it is still there.
    static void DonateSuccess(Handle<NoteWindow> window, bool success);
    void ShowDonated();

    Note::NoteData _shown;
    bool _isOpen = false;
    // The coffee was bought from this window: its button stays thanked and unpressable.
    bool _donated = false;
};

} // namespace fp
