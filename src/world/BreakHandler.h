// Frostpath: the player's side of hitting a breakable with the tool in hand. The look-ray asks
// it whether a new target can be hit and tells it when the target is lost; each landed swing of
// the hands rolls a drop, deals the tool's damage, wears the tool and raises the break events.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class IBreakableObject;
class InventoryManager;
class Item;
class MobileController;
class PlayerHandsView;

class BreakHandler : public Component, public IEventable {
    FP_TYPE(BreakHandler, Component)
public:
    void Init(MobileController* controller, PlayerHandsView* hands, InventoryManager* inventory);

    // False when already ready, with nothing in hand, or when the thing in hand is no
    // instrument for a breakable that asks for one; otherwise the breakable becomes the target,
    // the aim turns to it and, with the right tool, the hands start swinging by themselves.
    virtual bool TryGetReadyToBreak(IBreakableObject* breakableObject);
    // An instrument, or a knife, is in hand.
    virtual bool HasInstrumentInHand() const;
    // Remembers whether the player was hitting, then stops the hands and the aim.
    virtual void StopReadyToBreak();
    // Restores the hitting state the last StopReadyToBreak recorded; the hands wait for the
    // context button or a new look before they swing again.
    void ContinueBreak();
    // One landed swing of the hands.
    void BreakSignal();

    void SetEvents() override;
    void ClearEvents() override;

    // After every landed hit of the player's tool: the player's object and what was hit.
    static inline Event<GameObject*, IBreakableObject*> OnBreak;
    // A drop that reached the backpack.
    static inline Event<Item*, int> OnGetResources;

    bool IsReadyToBreak() const { return _isReadyToBreak; }
    IBreakableObject* Target() const { return _breakableObject; }
    // The backpack hits give into.
    InventoryManager* Inventory() const { return _inventory; }

    static void Describe(TypeBuilder<BreakHandler>& t);

private:
    Item* HeldItem() const;
    void RollDrop(const IBreakableObject& target);
    void SetAimLock(IBreakableObject* target);

    Handle<MobileController> _controller;
    PlayerHandsView* _hands = nullptr;
    InventoryManager* _inventory = nullptr;
    IBreakableObject* _breakableObject = nullptr;
    IBreakableObject* _lastBreakableObject = nullptr;
    Handle<GameObject> _targetObject;     // the target's object, so a destroyed target reads as gone
    Handle<GameObject> _lastTargetObject;
    bool _isReadyToBreak = false;
    bool _wasReadyToBreak = false;
    bool _isEventsSet = false;
};

} // namespace fp
