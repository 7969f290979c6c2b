// Frostpath: the lesson card of the tutorial and the context lessons: a header, a text and a
// confirm button that becomes available only after the lesson's hold time. Holding the button
// runs the time four times as fast, and once it has run out the held button confirms.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"
#include "player/PlayerActionsTypes.h"
#include "progression/LessonData.h"

namespace fp {

class Image;
class Text;
struct TutorialStateSetting;

class LessonWindow : public Window {
    FP_TYPE(LessonWindow, Window)
public:
    using Window::Init; // the overload below adds to the base's, it does not replace it
    static constexpr const char* LocalizePrefix = "Tutorial_";
    static constexpr const char* LocalizeInfoHeaderPostfix = "_InfoHeader";
    static constexpr const char* LocalizeInfoDescPostfix = "_InfoDesc";
    static constexpr float HeldSpeed = 4.0f;

    // Raised with OnLessonClick on every confirm; the opener listens and detaches itself.
    Event<PlayerActionsTypes> OnOKButtonClick;
    static inline Event<> OnShowLessondWindow;
    static inline Event<> OnHideLessonWindow;

    // A tutorial step's card: its texts come from the step's name. Nothing while open.
    void Init(const TutorialStateSetting& step);
    // A context lesson's card, always pausing; closes the inventory window first.
    void Init(const LessonData& data);

    // Bound to the confirm button's press and release.
    void OnOKPressedDown();
    void OnOKPressedUp();
    void OnOKButtonClicked();
    void InitButtonFiller();
    // Developer shortcut of Test builds: the base tutorial passed and off to the camp.
    void SkipTestTutorialButton();

    bool IsOpen() const { return _isActive; }
    bool IsReady() const { return _readyToPress; }
    float Filler() const;
    const Text* Header() const { return _headerText.Get(); }

    void Start() override;
    void Update() override;
    static void Describe(TypeBuilder<LessonWindow>& t);

private:
    void Open(bool pause, float holdingTime, const std::string& headerKey, const std::string& descriptionKey);

    Handle<Text> _headerText, _descriptionText, _buttonText;
    Handle<GameObject> _button;
    Handle<Image> _buttonFiller;
    Handle<GameObject> _skipTestButton; // shown in Test builds only
    float _holdingTime = 0;
    float _startHoldingTime = 0;
    float _speedKoef = 1;
    bool _isActive = false;
    bool _readyToPress = false;
    bool _isPressed = false;
};

} // namespace fp
