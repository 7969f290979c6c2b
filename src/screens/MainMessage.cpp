/*
 * Runs a panel and its text through a timed cycle of pop, hold, fade and reset, with routines for
 * the motion and named delayed calls for the steps. ShowMessage clears whatever an earlier cycle
 * left running, HideMessage starts the fade, and ReadyToShow restores the look and sets the flag
 * that IsReady reports. Awake has to record the panel's place and colour first, as the later steps
 * build on them.
 */
#include "screens/MainMessage.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(MainMessage);

void MainMessage::Describe(TypeBuilder<MainMessage>& t) {
    t.Field("_messageText", &MainMessage::_messageText)
        .Field("_backgroundPanel", &MainMessage::_backgroundPanel)
        .Field("_colorText", &MainMessage::_colorText)
        .Field("_panelScaleTime", &MainMessage::_panelScaleTime)
        .Field("_showTime", &MainMessage::_showTime)
        .Field("_hideTime", &MainMessage::_hideTime)
        .Field("_percentUpScreen", &MainMessage::_percentUpScreen)
        .Field("_readyToShow", &MainMessage::_readyToShow);
}

// Taken on waking rather than at Start: a pooled popup is shown in the frame it is spawned.
void MainMessage::Awake() {
    if (Image* panel = _backgroundPanel.Get()) {
        _panelStartPosition = panel->GetTransform().LocalPosition();
        _backgroundPanelStartColor = panel->color;
    }
}

void MainMessage::ShowMessage(float showTime) {
    _readyToShow = false;
    // Delayed calls are cancelled by name, so these strings must match the ones passed to Invoke;
    // a leftover call would hide the new message early.
    CancelInvoke("HideMessage");
    CancelInvoke("ReadyToShow");
    StopAllRoutines();
    if (Text* text = _messageText.Get()) text->GetGameObject().SetActive(true);
    if (Image* panel = _backgroundPanel.Get()) {
        panel->GetTransform().SetLocalPosition(_panelStartPosition);
        panel->color = _backgroundPanelStartColor;
        panel->GetGameObject().SetActive(true);
        StartRoutine(BraskLibrary::PopScaleFromZero(Handle<Transform>(&panel->GetTransform()), _panelScaleTime));
    }
    // A negative showTime falls back to _showTime too. The lambda makes a virtual call, so a
    // subclass's HideMessage runs.
    Invoke("HideMessage", showTime > 0 ? showTime : _showTime, [this] { HideMessage(); });
}

void MainMessage::HideMessage() {
    if (Text* text = _messageText.Get()) StartRoutine(BraskLibrary::TextAlphaToValue(Handle<Text>(text), _hideTime, 0));
    if (Image* panel = _backgroundPanel.Get()) {
        StartRoutine(BraskLibrary::ChangeImageAlpha(Handle<Image>(panel), 0, _hideTime));
        const Vector3 up = _panelStartPosition + Vector3(0, RiseDistance(), 0);
        StartRoutine(BraskLibrary::LocalLinearMovement(Handle<Transform>(&panel->GetTransform()), up, _hideTime));
    }
    // With _hideTime at 0.5, FadeTime gives 0.6 s, which leaves the fades 0.1 s to spare before
    // ReadyToShow stops them.
    Invoke("ReadyToShow", FadeTime(), [this] { ReadyToShow(); });
}

void MainMessage::ReadyToShow() {
    StopAllRoutines();
    if (Text* text = _messageText.Get()) {
        text->GetGameObject().SetActive(false);
        // The text goes back to the colour set in _colorText, while the panel goes back to the one
        // read in Awake.
        text->color = _colorText;
    }
    if (Image* panel = _backgroundPanel.Get()) {
        panel->GetGameObject().SetActive(false);
        panel->GetTransform().SetLocalPosition(_panelStartPosition);
        panel->color = _backgroundPanelStartColor;
    }
    _readyToShow = true;
}

float MainMessage::RiseDistance() const {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    // Dividing by the scale turns pixels into canvas units: 0.05 of a 1080-pixel height at scale
    // 1.5 is 54 / 1.5 = 36. A missing canvas or a scale of zero or less counts as 1.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    return _percentUpScreen * static_cast<float>(Screen::Height()) / scale;
}

} // namespace fp
