// Frostpath: the window of an open close-up puzzle: its header, its rules and the exit button.
// Each kind's window fills the header and the rules with its own text keys.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class Text;

class MiniGameUI : public Component {
    FP_TYPE(MiniGameUI, Component)
public:
    Handle<Text> _header;
    Handle<Text> _rules;
    Handle<Text> _exit;

    // The exit button was pressed; the open puzzle decides what leaving means.
    Event<> OnExitMiniGamePressed;
    // Clicks, then raises OnExitMiniGamePressed.
    void OnExitMiniGameButtonPress();

    // Shows the kind's header and rules.
    void SetTexts(const char* headerKey, const char* rulesKey);
    void Awake() override;

    static void Describe(TypeBuilder<MiniGameUI>& t);
};

} // namespace fp
