// Frostpath: the yes/no dialog. The travel zone asks with it before a trip, the pause window before
// leaving for the menu or a stuck rescue; whoever opened it attaches to its approve and cancel
// events and detaches when done.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class Text;

enum class ConfirmationTypes : int {
    ExitFromMainMenu = 0, NewGame = 1, SaveSettings = 2, ClearData = 3, SceneTransition = 4, ExitToMainMenu = 5,
    LoadAfterGameOver = 6, Stuck = 7
};

class ConfirmationWindow : public Component {
    FP_TYPE(ConfirmationWindow, Component)
public:
    Event<> OnApprove;
    // Raised before OnApprove when the tick box was shown, with its tick.
    Event<bool> OnApproveTutorial;
    Event<> OnCancel;

    // Each kind has its own header and question. A scene-travel question names the location: its
    // localized name when the table has the scene name followed by "_Name", else the scene name.
    void Init(ConfirmationTypes type, const std::string& sceneName, bool showTutorialToggle);
    // Bound to the yes and no buttons; each closes the dialog first.
    void Approve();
    void Cancel();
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
};

} // namespace fp

FP_ENUM_NAMES(fp::ConfirmationTypes, ExitFromMainMenu, NewGame, SaveSettings, ClearData, SceneTransition,
              ExitToMainMenu, LoadAfterGameOver, Stuck)
