// Frostpath engine: an on/off switch; a click flips it.
#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace fp {

class Toggle : public Selectable, public IPointerClickHandler {
    FP_TYPE(Toggle, Selectable)
public:
    // The mark shown while on (enabled while on, disabled while off).
    Handle<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;

    static void Describe(TypeBuilder<Toggle>& t);

private:
    void ShowState();
    bool _isOn = true;
};

} // namespace fp
