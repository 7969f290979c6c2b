// Frostpath: the yes/no dialog. The travel zone asks with it before a trip; whoever opened it
// attaches to its approve and cancel events and detaches when done.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class Text;

enum class ConfirmationTypes : int { SceneTransition = 0 };

class ConfirmationWindow : public Component {
    FP_TYPE(ConfirmationWindow, Component)
public:
    Event<> OnApprove;
    Event<> OnCancel;

    // A scene-travel question names the location: its localized name when the table has the
    // scene name followed by "_Name", else the scene name itself.
    void Init(ConfirmationTypes type, const std::string& sceneName, bool showTutorialToggle);
    // Bound to the yes and no buttons; each closes the dialog first.
    void Approve();
    void Cancel();

    bool IsOpen() const { return _isOpen; }

    static void Describe(TypeBuilder<ConfirmationWindow>& t);

private:
    Handle<GameObject> _panel;
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    bool _isOpen = false;
};

} // namespace fp
