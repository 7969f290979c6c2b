/*
 * Shows a lesson card and closes it once its hold time has been counted and the confirm button is
 * down. Both Init overloads refuse a second card while one is active, then pass their text keys to
 * Open, which resets the count. Update advances the count and does the confirming; the press and
 * release handlers only change its speed and the pressed flag. Closing clears that state before
 * raising the events listeners use to move on.
 */
#include "progression/LessonWindow.h"

#include "economy/AdsSystem.h"
#include "engine/core/Enum.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "foundation/SaveSystem.h"
#include "player/PlayerManager.h"
#include "progression/ButtonFeedback.h"
#include "progression/ITutoriable.h"
#include "progression/TutorialLocalizationIDs.h"

namespace fp {

FP_REGISTER(LessonWindow);

void LessonWindow::Describe(TypeBuilder<LessonWindow>& t) {
    t.Field("_headerText", &LessonWindow::_headerText).Field("_descriptionText", &LessonWindow::_descriptionText)
        .Field("_buttonText", &LessonWindow::_buttonText).Field("_button", &LessonWindow::_button)
        .Field("_buttonFiller", &LessonWindow::_buttonFiller).Field("_skipTestButton", &LessonWindow::_skipTestButton)
        .Field("_holdingTime", &LessonWindow::_holdingTime).Field("_startHoldingTime", &LessonWindow::_startHoldingTime)
        .Field("_isActive", &LessonWindow::_isActive).Field("_readyToPress", &LessonWindow::_readyToPress);
    t.Method("OnOKPressedDown", &LessonWindow::OnOKPressedDown);
    t.Method("OnOKPressedUp", &LessonWindow::OnOKPressedUp);
    t.Method("SkipTestTutorialButton", &LessonWindow::SkipTestTutorialButton);
}

void LessonWindow::Start() {
    if (_buttonText) _buttonText->SetText(Localized(TutorialLocalizationIDs::Tutorial_GotIt));
    // Shown in Test builds only; the handler checks the build type again for itself.
    if (_skipTestButton) _skipTestButton->SetActive(Initializer::CurrentBuildType() == Initializer::BuildTypes::Test);
}

void LessonWindow::Open(bool pause, float holdingTime, const std::string& headerKey, const std::string& descriptionKey) {
    _isActive = true;
    if (pause) Window::Init();
    else {
        // The same card over the running game: no pause, the cursor left as it is.
        if (_background) {
            // Starts fully transparent so the fade to BackAlpha has no visible jump.
            _background->color = Color(0, 0, 0, 0);
            _background->SetEnabled(true);
            StartRoutine(BraskLibrary::ChangeImageAlpha(_background, BackAlpha, AnimationTime));
        }
        if (_panel) {
            // Scaled to zero before activation, or the card could appear at full size before the
            // pop begins.
            _panel->GetTransform().SetLocalScale(Vector3(0));
            _panel->SetActive(true);
            StartRoutine(BraskLibrary::PopScaleFromZero(&_panel->GetTransform(), AnimationTime));
        }
    }
    // A press animation on the previous card may have been cut short and left the button at
    // another scale.
    if (_button) _button->GetTransform().SetLocalScale(Vector3(1));
    if (_buttonFiller) _buttonFiller->SetFillAmount(1);
    _holdingTime = holdingTime;
    const Localization& texts = Services::Localization();
    if (_headerText) _headerText->SetText(texts.Get(headerKey));
    if (_descriptionText) _descriptionText->SetText(texts.Get(descriptionKey));
    InitButtonFiller();
    OnShowLessondWindow.Raise();
}

void LessonWindow::Init(const TutorialStateSetting& step) {
    if (_isActive) return;
    // The step's enumerator name is the middle of both keys: for Info_GetAxe they are the prefix,
    // "Info_GetAxe" and the header or description postfix.
    const std::string name = std::string(LocalizePrefix) + std::string(EnumName(step.State));
    Open(step.Info.NeedToPause, step.Info.HoldingTime, name + LocalizeInfoHeaderPostfix, name + LocalizeInfoDescPostfix);
}

void LessonWindow::Init(const LessonData& data) {
    if (_isActive) return;
    // Comes after the active check, so a refused lesson doesn't close the player's inventory.
    if (PlayerManager* player = PlayerManager::Instance()) player->TryCloseInventory();
    Open(true, data.HoldingTime, data.Header, data.Description);
}

void LessonWindow::InitButtonFiller() {
    _startHoldingTime = 0;
    _readyToPress = false;
}

// The share of the wait still left: with a hold of 4 seconds and 1 counted it is 0.75. The lower
// bound of 0 covers a count that runs past the hold.
float LessonWindow::Filler() const {
    // A lesson without a hold time is ready at once: nothing is left to fill.
    return _holdingTime > 0 ? std::max(0.0f, 1.0f - _startHoldingTime / _holdingTime) : 0.0f;
}

void LessonWindow::Update() {
    if (!_isActive) return;
    // The card pauses the game, so its hold counts on the frame's own clock.
    _startHoldingTime += Time::unscaledDeltaTime() * _speedKoef;
    if (_buttonFiller) _buttonFiller->SetFillAmount(Filler());
    // Once set, readiness lasts until the next card opens. A hold of zero is ready on the first
    // update.
    if (!_readyToPress && _startHoldingTime >= _holdingTime) _readyToPress = true;
    // Confirming happens here, not in the press handler, so a button held through the wait closes
    // the card in the very frame the time is up.
    if (_readyToPress && _isPressed) OnOKButtonClicked();
}

void LessonWindow::OnOKPressedDown() {
    // Only an open card changes the counting speed and pops the button; feedback and the pressed
    // flag apply either way.
    if (_isActive) {
        _speedKoef = HeldSpeed;
        if (_button) StartRoutine(BraskLibrary::PopScale(&_button->GetTransform(), 0.2f, true));
    }
    ButtonFeedback();
    _isPressed = true;
}

void LessonWindow::OnOKPressedUp() {
    // Letting go early returns the count to normal speed but keeps the time already counted.
    _speedKoef = 1;
    _isPressed = false;
}

void LessonWindow::OnOKButtonClicked() {
    if (!_isActive) return;
    // Cleared before the events below, so a listener that opens the next lesson isn't refused by
    // Init, and the same press doesn't confirm that new card.
    _isActive = false;
    _isPressed = false;
    _speedKoef = 1;
    if (_button) _button->GetTransform().SetLocalScale(Vector3(1));
    // Hiding has to precede the events too; done afterwards, it would close a card opened by a
    // listener.
    Window::Hide();
    OnOKButtonClick.Raise(PlayerActionsTypes::OnLessonClick);
    OnHideLessonWindow.Raise();
}

void LessonWindow::SkipTestTutorialButton() {
    if (Initializer::CurrentBuildType() != Initializer::BuildTypes::Test) return;
    SaveSystem* saves = SaveSystem::Instance();
    if (!saves) return;
    // Set before saving so the written save already contains it, and the scene change comes last.
    saves->Tutorial().IsBaseTutorialPassed = true;
    if (AdsSystem* ads = AdsSystem::Instance()) ads->EnableAds();
    // A Test build writes only saves the developer panel asks for.
    saves->Save(false, true);
    GameController::OnTransiteScene(EnumName(Initializer::SceneNames::SCENE_03_1));
}

} // namespace fp
