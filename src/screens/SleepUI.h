// Frostpath: the sleep window the context button opens at a shelter: how long the rest takes,
// and the sleep, rewarded-sleep and cancel buttons whose events the sleep handler hears.
#pragma once

#include "engine/core/Event.h"
#include "foundation/Window.h"

namespace fp {

class Shelter;
class Text;

class SleepUI : public Window {
    FP_TYPE(SleepUI, Window)
public:
    static inline Event<> OnSleepButtonClicked;
    static inline Event<> OnRVSleepButtonClicked;
    static inline Event<> OnCancelSleepClicked;

    // Opens the window for a rest of `recoveryTime` game minutes in `shelter`.
    void Init(Shelter* shelter, int recoveryTime);
    void Hide() override;

    // Bound to the three buttons.
    void SleepButtonClick() { OnSleepButtonClicked.Raise(); }
    void RVSleepButtonClick() { OnRVSleepButtonClicked.Raise(); }
    void CancelSleepClick() { OnCancelSleepClicked.Raise(); }

    bool IsOpen() const { return _isOpen; }
    // The rest as hours and minutes: "7h 05m" in the current language's units.
    static std::string DurationText(int minutes);

    static void Describe(TypeBuilder<SleepUI>& t);

private:
    Handle<Text> _timeText;
    Handle<Text> _conditionText;
    bool _isOpen = false;
};

} // namespace fp
