// Frostpath: the time-passes overlay of a craft or a sleep: what is happening, how long it takes
// in hours and minutes, a bar that fills over the clock's skip and, for a sleep, a wake-up button.
// Its start and finish events bracket a skip for everything that freezes meanwhile; they always
// come in pairs, and the finish handlers run in the order they were attached, which crafting and
// building placement rely on.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"
#include "progression/ITutoriable.h"

#include <string>

namespace fp {

class Canvas;
class CanvasRaycaster;
class Image;
class Text;

enum class SkipTypes : int { Craft = 0, Sleep = 1 };

class TimeSkipUI : public SingletonBehaviour<TimeSkipUI>, public ITutoriable {
    FP_TYPE(TimeSkipUI, Component)
public:
    static constexpr float Alpha = 0.8f;
    static constexpr float AnimationTime = 0.2f;

    static inline Event<> OnStartSkip;
    // Handlers run in the order they were attached.
    static inline Event<> OnFinishSkip;

    // Shows the overlay for a skip of `minutes` game minutes that the caller has just started on
    // the clock. Ignored while shown, and while the clock still runs a skip this overlay already
    // showed (after an early wake-up the clock ignores a new skip, so there is nothing to show).
    void Init(SkipTypes type, int minutes, const std::string& itemName);
    // Closes the overlay; nothing when none is shown.
    void Hide();
    // Bound to the wake-up button: a sleep's overlay goes at once, the clock's skip runs on.
    void OnProcessButtonClick();
    bool IsShowing() const { return _isActiveSkipping; }

    // "01h 30m": whole hours and the minutes left, two digits each, in the language's units.
    static std::string DurationText(int minutes);
    // The sentence under the header.
    static std::string Description(SkipTypes type, int minutes, const std::string& itemName);

    void OnStartTutorial() override { _isSleepTutorial = true; }
    void OnUpdateTutorialState(const TutorialStateSetting&) override {}
    void OnFinishTutorial() override { _isSleepTutorial = false; }

    void OnDestroy() override;
    static void Describe(TypeBuilder<TimeSkipUI>& t);

    Handle<Canvas> _canvas;
    Handle<CanvasRaycaster> _raycaster;
    Handle<Image> _background;
    Handle<Text> _processName;
    Handle<Text> _processDesc;
    Handle<GameObject> _processButton;
    Handle<Text> _processButtonText;
    Handle<Image> _processFiller;

protected:
    void AfterInit() override;

private:
    void Show();
    void ShowCanvas(bool shown);

    SkipTypes _currentType = SkipTypes::Craft;
    std::string _label; // the sentence shown
    int _minutes = 0;
    bool _isActiveSkipping = false;
    bool _isSleepTutorial = false;
    // The clock's running skip was shown already; cleared when the clock starts or ends one.
    bool _clockSkipShown = false;
    RoutineHandle _filler;
    RoutineHandle _fade;
    EventConnections _clockWiring;
};

} // namespace fp

FP_ENUM_NAMES(fp::SkipTypes, Craft, Sleep)
