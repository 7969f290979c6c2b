// Frostpath: the small notice that greets a player who comes back after whole days away: the
// wild went on without them. It opens once per run, shortly after the first game scene past the
// tutorial starts, when the daily calendar's record last saw the player two or more calendar days
// ago (so at least one day went by unplayed); a first launch never sees it. OK closes it.
#pragma once

#include "foundation/Window.h"

namespace fp {

class Text;

class DaysGoneWindow : public Window {
    FP_TYPE(DaysGoneWindow, Window)
public:
    // Lets the scene's curtain and its own windows settle before the notice comes in.
    static constexpr float ShowDelay = 1.5f;

    void Init() override;
    void OnOKButtonClicked();
    bool IsOpen() const { return _isOpen; }

    void Start() override;
    // Opens the notice when the player is back from an absence not told yet this run.
    void TellIfDaysWentBy();

    static void Describe(TypeBuilder<DaysGoneWindow>& t);

    // Designer data.
    Handle<Text> _headerText;
    Handle<Text> _descriptionText;
    Handle<Text> _okText;

private:
    bool _isOpen = false;
};

} // namespace fp
