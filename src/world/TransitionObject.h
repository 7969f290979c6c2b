// Frostpath: a travel zone in the world. The player walking in is asked whether to travel; yes
// saves the game and starts the trip, no lets the player go on (and ask again only after leaving
// the zone and coming back).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/Initializer.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class Collider;
class ConfirmationWindow;

class TransitionObject : public Component, public IEventable {
    FP_TYPE(TransitionObject, Component)
public:
    Initializer::SceneNames TargetScene() const { return _target; }

    // Switch the zone's trigger on and off (the quest chain opens zones).
    void Enable();
    void Disable();

    bool IsAsking() const { return _isAsking; }

    void SetEvents() override {}
    // A dialog left open when the scene is left calls nothing.
    void ClearEvents() override { _dialogWiring.Reset(); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override { _playerColliders = 0; } // going off, the zone hears none of its own exits
    void OnDestroy() override { ClearEvents(); }

    static void Describe(TypeBuilder<TransitionObject>& t);

private:
    void OnApprove();
    void OnCancel();

    Initializer::SceneNames _target = Initializer::SceneNames::SCENE_02;
    Handle<GameObject> _confirmationCanvasObject;
    Handle<ConfirmationWindow> _confirmationWindow;
    Handle<Collider> _zoneCollider;
    bool _isAsking = false;
    // The player's colliders in the zone: the body and the feet's sensor both enter, a step
    // apart, and a visit lasts from the first in to the last out.
    int _playerColliders = 0;
    EventConnections _dialogWiring;
};

} // namespace fp
