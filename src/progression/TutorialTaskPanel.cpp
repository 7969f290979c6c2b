/*
 * Slides a panel between its laid-out place and that place plus Offset. ShowDelay stores the text
 * and schedules Show; Done pops the tick and schedules SlideOut, and both are named by strings
 * that Describe registers. Awake has to run first, because it records the place the slides aim
 * for.
 */
#include "progression/TutorialTaskPanel.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(TutorialTaskPanel);

void TutorialTaskPanel::Describe(TypeBuilder<TutorialTaskPanel>& t) {
    t.Field("_mark", &TutorialTaskPanel::_mark).Field("_tutorialText", &TutorialTaskPanel::_tutorialText)
        .Field("Offset", &TutorialTaskPanel::Offset).Field("AnimationTime", &TutorialTaskPanel::AnimationTime)
        .Field("_lesson", &TutorialTaskPanel::_lesson);
    t.Method("Show", &TutorialTaskPanel::Show);
    t.Method("SlideOut", &TutorialTaskPanel::SlideOut);
}

void TutorialTaskPanel::Awake() {
    // Placed in its canvas now: the first layout pass comes only after this frame.
    if (auto* rect = GetComponent<RectTransform>()) rect->Sync();
    _defaultPos = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition(_defaultPos + Offset);
}

void TutorialTaskPanel::ShowDelay(const std::string& lesson) {
    _lesson = lesson;
    // Leaves room for the previous line to go: after Done the slide out starts at 0.5 s and takes
    // AnimationTime, so with 0.2 it ends at 0.7 s, just when this Show begins.
    Invoke("Show", AnimationTime + 0.5f);
}

void TutorialTaskPanel::Show() {
    StartRoutine(BraskLibrary::LocalLinearMovement(&GetTransform(), _defaultPos, AnimationTime));
    // Reads _lesson now and not when the call was scheduled, so the newest text is shown.
    if (_tutorialText) _tutorialText->SetText(_lesson);
    if (_mark) _mark->SetLocalScale(Vector3(0));
}

void TutorialTaskPanel::Done() {
    if (_mark) {
        _mark->SetLocalScale(Vector3(0));
        StartRoutine(BraskLibrary::PopScaleFromZero(_mark, 0.3f));
    }
    Invoke("SlideOut", 0.5f);
}

void TutorialTaskPanel::SlideOut() { StartRoutine(BraskLibrary::LocalLinearMovement(&GetTransform(), _defaultPos + Offset, AnimationTime)); }

} // namespace fp
