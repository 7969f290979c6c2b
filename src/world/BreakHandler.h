// Frostpath: the player's readiness to hit a breakable with the tool in hand. The look-ray asks
// it whether a new target can be hit and tells it when the target is lost.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class IBreakableObject;
class InventoryManager;
class PlayerHandsView;

class BreakHandler : public Component {
    FP_TYPE(BreakHandler, Component)
public:
    void Init(PlayerHandsView* hands, InventoryManager* inventory);

    // False when already ready, with nothing in hand, or when the thing in hand is no
    // instrument; otherwise the breakable becomes the target and the hands start swinging.
    virtual bool TryGetReadyToBreak(IBreakableObject* breakableObject);
    // An instrument, or a knife, is in hand.
    virtual bool HasInstrumentInHand() const;
    // Remembers whether the player was hitting, then stops the hands.
    virtual void StopReadyToBreak();
    // Restores the hitting state the last StopReadyToBreak recorded.
    void ContinueBreak();

    // After every landed hit of the player's tool: the player's object and what was hit.
    static inline Event<GameObject*, IBreakableObject*> OnBreak;

    bool IsReadyToBreak() const { return _isReadyToBreak; }
    IBreakableObject* Target() const { return _target; }

    static void Describe(TypeBuilder<BreakHandler>&) {}

private:
    PlayerHandsView* _hands = nullptr;
    InventoryManager* _inventory = nullptr;
    IBreakableObject* _target = nullptr;
    IBreakableObject* _lastTarget = nullptr;
    bool _isReadyToBreak = false;
    bool _wasHitting = false;
};

} // namespace fp
