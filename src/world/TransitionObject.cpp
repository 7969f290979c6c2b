/*
 * Asks one travel question per visit. The first player collider to enter opens the confirmation
 * window and wires its two answers to OnApprove and OnCancel, and either answer drops that wiring.
 * Entry is decided by the collider count together with _isAsking, and only OnCancel clears the
 * flag.
 */
#include "world/TransitionObject.h"

#include "engine/physics/Collider.h"
#include "foundation/GameController.h"
#include "foundation/SaveSystem.h"
#include "player/PlayerManager.h"
#include "screens/ConfirmationWindow.h"

namespace fp {

FP_REGISTER(TransitionObject);

namespace {
// The search goes up through the parents, so colliders on the player's child objects count too.
bool IsPlayer(const Collider& c) { return c.GetGameObject().GetComponentInParent<PlayerManager>() != nullptr; }
} // namespace

void TransitionObject::Describe(TypeBuilder<TransitionObject>& t) {
    t.Field("_target", &TransitionObject::_target)
        .Field("_confirmationCanvasObject", &TransitionObject::_confirmationCanvasObject)
        .Field("_confirmationWindow", &TransitionObject::_confirmationWindow)
        .Field("_zoneCollider", &TransitionObject::_zoneCollider)
        .Field("_isAsking", &TransitionObject::_isAsking);
}

void TransitionObject::Enable() {
    if (_zoneCollider) _zoneCollider->SetEnabled(true);
}

void TransitionObject::Disable() {
    if (_zoneCollider) _zoneCollider->SetEnabled(false);
}

void TransitionObject::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    // Only a new visit asks: a "no" holds until the player has left the zone.
    if (++_playerColliders > 1 || _isAsking || !_confirmationWindow) return;
    _isAsking = true;
    if (PlayerManager* player = PlayerManager::Instance()) player->OnOpenConfirmationWindow();
    if (_confirmationCanvasObject) _confirmationCanvasObject->SetActive(true);
    _confirmationWindow->Init(ConfirmationTypes::SceneTransition, std::string(EnumName(_target)), false);
    // Drops wiring left from an earlier question, so one answer is not handled twice.
    _dialogWiring.Reset();
    _dialogWiring.Add(_confirmationWindow->OnApprove, this, &TransitionObject::OnApprove);
    _dialogWiring.Add(_confirmationWindow->OnCancel, this, &TransitionObject::OnCancel);
}

void TransitionObject::OnTriggerExit(Collider& other) {
    // The check keeps the count from going negative when an exit arrives after OnDisable has set
    // it to zero.
    if (IsPlayer(other) && _playerColliders > 0) --_playerColliders;
}

void TransitionObject::OnApprove() {
    // _isAsking stays set here, so the zone can't ask again while the scene change is under way.
    // The save comes before the change starts.
    _dialogWiring.Reset();
    if (SaveSystem* save = SaveSystem::Instance()) save->Save(false, false);
    GameController::LoadSceneDelay();
    GameController::OnTransiteScene(EnumName(_target));
}

void TransitionObject::OnCancel() {
    _isAsking = false;
    if (PlayerManager* player = PlayerManager::Instance()) player->OnCloseConfirmationWindow();
    if (_confirmationCanvasObject) _confirmationCanvasObject->SetActive(false);
    _dialogWiring.Reset();
}

} // namespace fp
