// Frostpath: the yes/no dialog. The travel zone asks with it before a trip, the pause window before
// leaving for the menu or a stuck rescue, the main menu before quitting or wiping a save. Whoever
// opens it attaches its own handlers to the approve and cancel events through its own connections
// and resets them when answered, so the next question starts clean and a caller that goes away
// takes its handlers with it; the dialog never clears them.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace fp {

class Image;
class Text;

enum class ConfirmationTypes : int {
    ExitFromMainMenu = 0, NewGame = 1, SaveSettings = 2, ClearData = 3, SceneTransition = 4, ExitToMainMenu = 5,
    LoadAfterGameOver = 6, Stuck = 7
};

class ConfirmationWindow : public Component {
    FP_TYPE(ConfirmationWindow, Component)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float BackAlpha = 0.5f;

    // Every showing and hiding, with the kind asked.
    static inline Event<ConfirmationTypes> OnShowConfirmationWindow;
    static inline Event<ConfirmationTypes> OnHideConfirmationWindow;

    Event<> OnApprove;
    // Raised before OnApprove when the tick box was shown, with its tick.
    Event<bool> OnApproveTutorial;
    Event<> OnCancel;

    // Each kind has its own header and question. A scene-travel question names the location: its
    // localized name when the table has the scene name followed by "_Name", else the scene name.
    void Init(ConfirmationTypes type, const std::string& sceneName, bool showTutorialToggle);
    // Bound to the yes and no buttons; each clicks and closes the dialog before its handlers run,
    // so the callers' handlers never click for them.
    void Approve();
    void Cancel();
    // The dim backdrop (the dialog's own image) and the panel pop in, or out.
    void ShowWindow();
    void HideWindow();
    // Bound to the tick box; the tick is kept between questions.
    void TutorialButtonClick();

    bool IsOpen() const { return _isOpen; }
    ConfirmationTypes Kind() const { return _type; }

    // A dialog that belongs to a window starts closed.
    void Awake() override;
    static void Describe(TypeBuilder<ConfirmationWindow>& t);

private:
    Handle<GameObject> _panel;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<GameObject> _tutorialButton;
    Handle<GameObject> _tutorialMark;
    bool _isShowTutorialButton = false;
    bool _isTutorialMarkActive = false;
    bool _isOpen = false;
    ConfirmationTypes _type = ConfirmationTypes::SceneTransition;
    // A new showing or hiding stops what the last one left running.
    std::vector<RoutineHandle> _animations;
    void StopAnimations();
};

} // namespace fp

FP_ENUM_NAMES(fp::ConfirmationTypes, ExitFromMainMenu, NewGame, SaveSettings, ClearData, SceneTransition,
              ExitToMainMenu, LoadAfterGameOver, Stuck)
