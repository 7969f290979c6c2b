// Frostpath: the HUD tooltip. Tapping a bar, the compass, the clock or the money pops a short
// text up at what was tapped; it goes by itself 4 s after the last tap, and at once when the
// inventory closes.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "foundation/SingletonBehaviour.h"

#include <limits>
#include <string>

namespace fp {

class Text;

class DescriptionPanelUI : public Component, public IEventable {
    FP_TYPE(DescriptionPanelUI, Component)
public:
    static constexpr float ShowTime = 4.0f;
    // A delayed hide left from an earlier tap finds less than this since the last one and waits.
    static constexpr float MinShowTime = 3.8f;
    static constexpr float PopTime = 0.3f;

    Handle<GameObject> _descriptionPanel;
    Handle<Text> _descriptionText;

    // `position` is the tapped element's world position.
    void ShowDescriptionPanel(Vector3 position, std::string description);
    void HideDescriptionPanel();
    void HideImmediately();
    bool IsShown() const;

    void Awake() override;
    void SetEvents() override;
    void ClearEvents() override;
    void OnDestroy() override { ClearEvents(); }
    static void Describe(TypeBuilder<DescriptionPanelUI>& t);

private:
    void StopPop();

    float _startTime = std::numeric_limits<float>::lowest();
    RoutineHandle _pop, _switchOff;
    EventConnections _wiring;
};

} // namespace fp
