/*
 * Slides a panel with the quest's completion text into view, keeps it there for a time that
 * depends on the text's length, then slides it out and deactivates it. Start records the resting
 * position that both slides are measured from, so it has to run before a quest completes. Closing
 * by timer and by button both end in Hide. While time is being skipped the panel stays open, and
 * Resume starts its timer again.
 */
#include "progression/QuestCompleteUI.h"

#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"
#include "foundation/TimeSystem.h"
#include "progression/ButtonFeedback.h"
#include "progression/QuestSystem.h"

namespace fp {

FP_REGISTER(QuestCompleteUI);

void QuestCompleteUI::Describe(TypeBuilder<QuestCompleteUI>& t) {
    t.Field("_panel", &QuestCompleteUI::_panel).Field("_closeButton", &QuestCompleteUI::_closeButton)
        .Field("_text", &QuestCompleteUI::_text).Field("_offset", &QuestCompleteUI::_offset)
        .Field("_isHided", &QuestCompleteUI::_isHided).Field("_showTime", &QuestCompleteUI::_showTime);
    // The timer calls name Hide as a string, so a rename has to change those strings too.
    t.Method("Hide", &QuestCompleteUI::Hide);
    t.Method("OnCloseButton", &QuestCompleteUI::OnCloseButton);
}

float QuestCompleteUI::ShowTime(const std::string& text) {
    // Characters, not bytes: the nine languages are mostly not ASCII.
    size_t characters = 0;
    // In UTF-8 the continuation bytes have the form 10xxxxxx; skipping them counts each character
    // once. A two-byte letter such as C3 A9 adds 1, for its first byte only.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    // The cast makes this a float division, so a partly filled step still adds its share of time.
    return static_cast<float>(characters) / CharactersPerStep * StepSeconds;
}

void QuestCompleteUI::Start() {
    if (!_panel) return;
    // Placed in its canvas now: the first layout pass comes only after this frame.
    if (auto* rect = _panel->GetComponent<RectTransform>()) rect->Sync();
    _shownPos = _panel->GetTransform().LocalPosition();
    // Waits at the offset position, inactive, so the first completion slides in from there.
    _panel->GetTransform().SetLocalPosition(_shownPos + _offset);
    _panel->SetActive(false);
}

void QuestCompleteUI::OnCompleteQuest(Quest* quest, int) {
    if (!quest || !_panel) return;
    _isHided = false;
    const std::string text = Services::Localization().Get(quest->CompleteDescCode);
    if (_text) _text->SetText(text);
    _panel->SetActive(true);
    _showTime = ShowTime(text);
    StartRoutine(BraskLibrary::LocalLinearMovement(&_panel->GetTransform(), _shownPos, AnimationTime));
    // A timer left from an earlier quest would otherwise close this text too soon.
    CancelInvoke("Hide");
    Invoke("Hide", _showTime);
}

void QuestCompleteUI::Hide() {
    // A timer that fires during a pause is dropped here, which is why Resume has to schedule a new
    // one. The hidden flag makes a second call harmless, such as the timer running out after the
    // button has closed the panel.
    if (_isPauseActive || _isHided || !_panel) return;
    _isHided = true;
    StartRoutine(BraskLibrary::LocalLinearMovement(&_panel->GetTransform(), _shownPos + _offset, AnimationTime));
    // Waits as long as the slide takes, so the panel is not switched off while still moving.
    StartRoutine(BraskLibrary::Deactivate(_panel, AnimationTime));
}

void QuestCompleteUI::OnCloseButton() {
    if (_isPauseActive) return;
    if (_closeButton) StartRoutine(BraskLibrary::PopScale(&_closeButton->GetTransform(), 0.3f, true));
    Hide();
    ButtonFeedback();
}

void QuestCompleteUI::Pause() { _isPauseActive = true; }

// An open panel gets its full show time again, not the remainder: with a show time of 4 seconds
// and a pause after 3, it stays 4 more. Cancelling first leaves a single timer pending.
void QuestCompleteUI::Resume() {
    _isPauseActive = false;
    if (_isHided) return;
    CancelInvoke("Hide");
    Invoke("Hide", _showTime);
}

void QuestCompleteUI::SetEvents() {
    _wiring.Reset();
    _wiring.Add(QuestSystem::OnCompleteQuest, this, &QuestCompleteUI::OnCompleteQuest);
    _wiring.Add(TimeSystem::OnStartSkipping, this, &QuestCompleteUI::Pause);
    _wiring.Add(TimeSystem::OnFinishSkipping, this, &QuestCompleteUI::Resume);
}

void QuestCompleteUI::ClearEvents() { _wiring.Reset(); }

} // namespace fp
