/*
 * Swaps a solid model for loose fragments when the rock breaks and puts the same fragments back
 * when it is restored. Create records each fragment's body and local pose, Break throws the
 * fragments and schedules the later steps by name, and those steps freeze, relayer and lower them.
 * Loading either state first cancels what is still scheduled, so an old burst cannot act on a rock
 * that has since been set to another state.
 */
#include "world/Rock.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BraskLibrary.h"
#include "world/BreakableView.h"
#include "world/Tree.h"

namespace fp {

FP_REGISTER(Rock);

namespace {
// These names must match the methods registered in Describe and the Invoke calls in Break, because
// CancelPendingSteps cancels by name; a step left out here would still fire after a load.
constexpr const char* kSteps[] = {"DisablePhysic", "ChangeLayerToUnbreakable", "HideRock"};

void SetCollidersEnabled(GameObject& g, bool enabled) {
    for (Collider* c : g.GetComponentsInChildren<Collider>(true)) c->SetEnabled(enabled);
}
} // namespace

void Rock::Describe(TypeBuilder<Rock>& t) {
    t.Field("_rockModel", &Rock::_rockModel).Field("_cellsContainer", &Rock::_cellsContainer);
    t.Method("DisablePhysic", &Rock::DisablePhysic).Method("ChangeLayerToUnbreakable", &Rock::ChangeLayerToUnbreakable)
        .Method("HideRock", &Rock::HideRock);
}

void Rock::Create() {
    BreakableObject::Create();
    _cellsBodies.clear();
    _cellsDefaultPositions.clear();
    _cellsDefaultRotations.clear();
    GameObject* cells = _cellsContainer.Get();
    if (!cells) return;
    for (Transform* child : cells->GetTransform().Children()) {
        // A child without a rigid body still takes a slot, as an empty handle, so index i means
        // the same fragment in all three lists.
        _cellsBodies.emplace_back(child->GetGameObject().GetComponent<Rigidbody>());
        _cellsDefaultPositions.push_back(child->LocalPosition());
        _cellsDefaultRotations.push_back(child->LocalEulerAngles());
    }
}

void Rock::GetHit(const Vector3& forcePos, float damage) {
    BreakableObject::GetHit(forcePos, damage);
    OnHitRock.Raise();
}

Vector3 Rock::FragmentVelocity(const Vector3& fragment, const Vector3& hit) {
    const Vector3 v = fragment - hit;
    // Direction times squared distance times 0.3: a fragment 1 unit from the hit gets speed 0.3,
    // one 2 units away gets 4 * 0.3 = 1.2.
    return math::Normalized(v) * math::SqrMagnitude(v) * BreakForcePower;
}

void Rock::Break() {
    // On a rock no longer alive only the base call below runs, so the fragments are not thrown or
    // scheduled a second time.
    if (IsAlive()) {
        if (GameObject* model = _rockModel.Get()) model->SetActive(false);
        if (GameObject* cells = _cellsContainer.Get()) cells->SetActive(true);
        for (auto& body : _cellsBodies) {
            if (!body) continue;
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
            const Vector3 v = FragmentVelocity(body->GetTransform().Position(), LastForcePos());
            body->SetVelocity(v);
            body->SetAngularVelocity(v);
        }
        ReportFirstBreakable();
        Invoke("DisablePhysic", DelayBeforePhysicDisable);
        Invoke("HideRock", DelayBeforeHide);
        Invoke("ChangeLayerToUnbreakable", 3);
    }
    BreakableObject::Break();
}

void Rock::DisablePhysic() {
    for (auto& body : _cellsBodies) {
        if (!body) continue;
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        SetCollidersEnabled(body->GetGameObject(), false);
    }
}

void Rock::ChangeLayerToUnbreakable() {
    for (auto& body : _cellsBodies)
        if (body) body->GetGameObject().SetLayer(Tree::BreakableLayer);
}

void Rock::HideRock() {
    for (auto& body : _cellsBodies) {
        if (!body) continue;
        Transform& t = body->GetTransform();
        StartRoutine(BraskLibrary::LinearMovementWithDelay(Handle<Transform>(&t), t.Position() + HideDistance, HideTime, 0));
    }
    // The container goes off a tenth later than the slides take, so no fragment vanishes before it
    // has finished sinking.
    if (GameObject* cells = _cellsContainer.Get()) StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(cells), HideTime * 1.1f));
}

void Rock::CancelPendingSteps() {
    for (const char* step : kSteps) CancelInvoke(step);
    StopAllRoutines();
}

void Rock::OnLoadDestroyed() {
    CancelPendingSteps();
    if (GameObject* model = _rockModel.Get()) model->SetActive(false);
    if (GameObject* cells = _cellsContainer.Get()) cells->SetActive(false);
    if (Collider* c = OutlineCollider()) c->SetEnabled(false);
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
}

void Rock::OnLoadRestored() {
    CancelPendingSteps();
    BreakableObject::OnLoadRestored();
    if (Collider* c = OutlineCollider()) c->SetEnabled(true);
    if (GameObject* model = _rockModel.Get()) model->SetActive(true);
    if (GameObject* cells = _cellsContainer.Get()) cells->SetActive(false);
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(true);
    // The fragments are rewound while their container is hidden, so the next break starts from the
    // whole rock's shape instead of where the last burst left them.
    for (size_t i = 0; i < _cellsBodies.size(); ++i) {
        Rigidbody* body = _cellsBodies[i].Get();
        if (!body) continue;
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        body->SetVelocity(Vector3(0));
        body->SetAngularVelocity(Vector3(0));
        body->GetTransform().SetLocalPosition(_cellsDefaultPositions[i]);
        body->GetTransform().SetLocalEulerAngles(_cellsDefaultRotations[i]);
        SetCollidersEnabled(body->GetGameObject(), true);
    }
}

void Rock::Loss() { HideBarWhileAlive(); }

} // namespace fp
