// Frostpath: the radial filler on the HUD that shows how long the player has looked at a pick-up.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Image;

class PickupView : public Component {
    FP_TYPE(PickupView, Component)
public:
    // From empty to full over timer seconds, restarting any fill that runs.
    void StartPickupFiller(float timer);
    // Stops the fill and empties the filler (also when the game pauses).
    void OnBreakPickup();

    float Fill() const;
    bool IsFilling() const { return _fillRoutine.id != 0; }

    void Awake() override;
    static void Describe(TypeBuilder<PickupView>& t);

private:
    Handle<Image> _pickupFiller;
    RoutineHandle _fillRoutine;
};

} // namespace fp
