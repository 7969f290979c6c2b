/*
 * Runs a modal yes/no question from opening to answer. Init picks the texts for the kind, sets the
 * open flag and calls ShowWindow; Approve or Cancel clears the flag, calls HideWindow and then
 * raises its own event. The open flag, not the panel's active state, decides whether a click
 * counts, because the panel stays active while it shrinks away. Showing and hiding share one list
 * of routines, so either can interrupt the other halfway.
 */
#include "screens/ConfirmationWindow.h"

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(ConfirmationWindow);

void ConfirmationWindow::Describe(TypeBuilder<ConfirmationWindow>& t) {
    t.Field("_panel", &ConfirmationWindow::_panel)
        .Field("_headerText", &ConfirmationWindow::_headerText)
        .Field("_descriptionText", &ConfirmationWindow::_descriptionText)
        .Field("_tutorialButton", &ConfirmationWindow::_tutorialButton)
        .Field("_tutorialMark", &ConfirmationWindow::_tutorialMark)
        .Field("_isTutorialMarkActive", &ConfirmationWindow::_isTutorialMarkActive)
        .Field("_isOpen", &ConfirmationWindow::_isOpen);
    t.Method("TutorialButtonClick", &ConfirmationWindow::TutorialButtonClick);
    t.Method("Approve", &ConfirmationWindow::Approve);
    t.Method("Cancel", &ConfirmationWindow::Cancel);
}

namespace {

// Both members are localization keys, not display text. A kind's number is its row:
// SceneTransition is 4 and takes the fifth row, so a new kind needs its row at the matching
// position.
struct Wording {
    const char* header;
    const char* question;
};

// Indexed by kind.
constexpr Wording Wordings[] = {
    {"Menu_ExitGameHeader", "Menu_ExitGame"},          {"Menu_StartNewGameHeader", "Menu_NewGame"},
    {"Menu_SaveSettingsHeader", "Menu_SaveSettings"},  {"Menu_ClearAllDataHeader", "Menu_DeleteData"},
    {"Menu_TravelToHeader", "Menu_LeaveLocation"},     {"Menu_GoToMainMenuHeader", "Menu_ExitToMenu"},
    {"Menu_LoadLastSaveHeader", "Menu_LoadingNotSave"}, {"Menu_StuckHeader", "Menu_Stuck"},
};

void Click() {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}

} // namespace

void ConfirmationWindow::Init(ConfirmationTypes type, const std::string& sceneName, bool showTutorialToggle) {
    Localization& texts = Services::Localization();
    // The unsigned cast turns a negative kind into a huge index, so the single comparison below
    // refuses both ends of the range. The refusal comes before any member changes, so a question
    // already open keeps its kind and texts.
    const auto index = static_cast<std::size_t>(type);
    if (index >= std::size(Wordings)) {
        Log::Warning("A yes/no question of unknown kind {} was asked; it is not shown", static_cast<int>(type));
        return;
    }
    _type = type;
    std::string header = texts.Get(Wordings[index].header);
    // For a scene named "Cave" this looks up "Cave_Name" and appends the result after a space, or
    // appends "Cave" itself when the table has no such key.
    if (type == ConfirmationTypes::SceneTransition) {
        const std::string nameKey = sceneName + "_Name";
        header += " " + (texts.Has(nameKey) ? texts.Get(nameKey) : sceneName);
    }
    // The header goes in as finished text because a location name may be joined to it; the
    // question is a plain key and is handed over as one.
    if (_headerText) _headerText->SetText(header);
    if (_descriptionText) _descriptionText->SetKey(Wordings[index].question);
    _isShowTutorialButton = showTutorialToggle;
    if (_tutorialButton) _tutorialButton->SetActive(showTutorialToggle);
    if (_tutorialMark) _tutorialMark->SetActive(_isTutorialMarkActive);
    // Set before ShowWindow, whose event would otherwise reach listeners while IsOpen still says
    // false.
    _isOpen = true;
    ShowWindow();
}

void ConfirmationWindow::StopAnimations() {
    for (RoutineHandle h : _animations) StopRoutine(h);
    _animations.clear();
}

void ConfirmationWindow::ShowWindow() {
    // A hide still running would switch the panel and backdrop off in the middle of the new
    // question.
    StopAnimations();
    if (Image* back = GetComponent<Image>()) {
        back->color = Color(0, 0, 0, 0);
        back->SetEnabled(true);
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(back), BackAlpha, AnimationTime)));
    }
    if (_panel) {
        _panel->GetTransform().SetLocalScale(Vector3(0));
        _panel->SetActive(true);
        _animations.push_back(StartRoutine(BraskLibrary::PopScaleFromZero(&_panel->GetTransform(), AnimationTime)));
    }
    OnShowConfirmationWindow.Raise(_type);
}

void ConfirmationWindow::HideWindow() {
    StopAnimations();
    if (Image* back = GetComponent<Image>()) {
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(back), 0.0f, AnimationTime)));
        // The fade leaves the image enabled, so a second routine of the same length disables it
        // once the alpha has reached zero. The panel below is paired with its Deactivate in the
        // same way.
        _animations.push_back(StartRoutine(BraskLibrary::ChangeImageStatus(Handle<Image>(back), false, AnimationTime)));
    }
    if (_panel) {
        _animations.push_back(StartRoutine(BraskLibrary::PopScaleToZero(&_panel->GetTransform(), AnimationTime)));
        _animations.push_back(StartRoutine(BraskLibrary::Deactivate(_panel, AnimationTime)));
    }
    OnHideConfirmationWindow.Raise(_type);
}

void ConfirmationWindow::Awake() {
    // The open check keeps a question that was asked before this Awake from being switched off by
    // it.
    if (!_isOpen && _panel) _panel->SetActive(false);
}

void ConfirmationWindow::Approve() {
    if (!_isOpen) return;
    // Cleared first, so a second press during the 0.3 s pop-out does nothing. The events come
    // last, so a handler may call Init for another question, and its showing then replaces this
    // hiding.
    _isOpen = false;
    Click();
    HideWindow();
    if (_isShowTutorialButton) OnApproveTutorial.Raise(_isTutorialMarkActive);
    OnApprove.Raise();
}

void ConfirmationWindow::TutorialButtonClick() {
    if (!_isOpen || !_isShowTutorialButton) return;
    Click();
    _isTutorialMarkActive = !_isTutorialMarkActive;
    if (_tutorialMark) _tutorialMark->SetActive(_isTutorialMarkActive);
    // This routine is not kept in _animations, so StopAnimations does not cut the tick box's pop
    // short.
    if (_tutorialButton) StartRoutine(BraskLibrary::PopScale(&_tutorialButton->GetTransform(), AnimationTime, true));
}

void ConfirmationWindow::Cancel() {
    if (!_isOpen) return;
    _isOpen = false;
    Click();
    HideWindow();
    OnCancel.Raise();
}

} // namespace fp
