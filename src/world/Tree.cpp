/*
 * Fells a tree with a physics body and a chain of delayed steps, and puts it back or hides it when
 * a save is loaded. Break frees the trunk, turns it over and schedules the steps by name: waiting
 * for its spin, stopping its physics, changing its layer and sinking it. Both load paths cancel
 * those steps before they touch the trunk. FallingTree and TreeCatcher each turn contact with a
 * downed tree's trunk into KnockDownBy, so one landing may be reported from both sides.
 */
#include "world/Tree.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/BraskLibrary.h"
#include "foundation/Settings.h"
#include "items/InventoryManager.h"
#include "player/Outline.h"
#include "player/PlayerManager.h"
#include "world/BreakHandler.h"
#include "world/BreakableObjectSettings.h"
#include "world/BreakableView.h"

#include <cmath>
#include <limits>

namespace fp {

FP_REGISTER(Tree);
FP_REGISTER(FallingTree);
FP_REGISTER(TreeCatcher);

namespace {
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }
// Each name given to Invoke in this class has to be listed here, or that step would survive
// CancelPendingSteps.
constexpr const char* kSteps[] = {"CheckFellTree", "DisablePhysic", "ChangeLayerToUnbreakable", "HideTree"};

// Clears the speed as well as the forces, so a trunk caught in mid-fall does not carry its motion
// into the restored pose.
void SetBodyStill(Rigidbody& body) {
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3(0));
    body.SetAngularVelocity(Vector3(0));
}
} // namespace

void Tree::Describe(TypeBuilder<Tree>& t) {
    t.Field("_trunkBody", &Tree::_trunkBody).Field("_treeObjectToUncutLayer", &Tree::_treeObjectToUncutLayer)
        .Field("_lods", &Tree::_lods).Field("_fallTreeSource", &Tree::_fallTreeSource).Field("_fellTreeSource", &Tree::_fellTreeSource);
    t.Method("CheckFellTree", &Tree::CheckFellTree).Method("DisablePhysic", &Tree::DisablePhysic)
        .Method("ChangeLayerToUnbreakable", &Tree::ChangeLayerToUnbreakable).Method("HideTree", &Tree::HideTree);
}

void FallingTree::Describe(TypeBuilder<FallingTree>& t) { t.Field("_tree", &FallingTree::_tree); }

void Tree::Create() {
    BreakableObject::Create();
    // The standing pose is noted before any blow, since GetHit shifts the trunk and Break takes it
    // from its parent. OnLoadRestored needs all three values.
    if (Rigidbody* trunk = _trunkBody.Get()) {
        Transform& t = trunk->GetTransform();
        _trunkDefaultParent = Handle<Transform>(t.Parent());
        _trunkDefaultPosition = t.LocalPosition();
        _trunkDefaultRotation = t.LocalEulerAngles();
    }
}

void Tree::GetHit(const Vector3& forcePos, float damage) {
    BreakableObject::GetHit(forcePos, damage);
    // The standing trunk gives a little under each blow.
    if (Rigidbody* trunk = _trunkBody.Get(); trunk && IsAlive())
        trunk->GetTransform().SetLocalPosition(trunk->GetTransform().LocalPosition() + Vector3(0, HitOffset, 0));
    OnHitTree.Raise();
}

Vector3 Tree::FallTorque(const Vector3& trunk, const Vector3& player) {
    // The torque is the up axis crossed with the level direction from player to trunk. With the
    // player at the origin and the trunk at (3, 0, 4), the direction is (0.6, 0, 0.8) and the
    // torque (14400, 0, -10800). Height is dropped so that a slope does not tilt the axis.
    const Vector3 d = math::Normalized(Vector3(trunk.x - player.x, 0, trunk.z - player.z));
    return {BreakForcePower * d.z, 0, -BreakForcePower * d.x};
}

void Tree::SwitchSource(AudioSource* source) {
    if (!source) return;
    source->SetEnabled(true);
    StartRoutine(BraskLibrary::ChangeAudioSource(Handle<AudioSource>(source), 2.5f, false));
}

void Tree::Break() {
    // The fall starts only while the tree still counts as alive, so the base Break has to come
    // after this block.
    if (IsAlive()) {
        if (Rigidbody* trunk = _trunkBody.Get()) {
            // The body must stop being kinematic before the torque is added, as a kinematic body
            // does not answer to torque.
            trunk->SetIsKinematic(false);
            trunk->SetUseGravity(true);
            trunk->GetTransform().SetParent(nullptr, true);
            const PlayerManager* player = PlayerManager::Instance();
            // A tree knocked over by another also falls away from the player. The position of the
            // last hit serves only when there is no player.
            const Vector3 from = player ? player->GetTransform().Position() : LastForcePos();
            trunk->AddTorque(FallTorque(trunk->GetTransform().Position(), from));
        }
        if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
        for (auto& lod : _lods)
            if (lod) lod->SetActive(false);
        OnBreakTree.Raise();
        // The spin check serves only the second sound, so it is not scheduled when sound is off.
        if (SoundOn()) {
            SwitchSource(_fallTreeSource.Get());
            Invoke("CheckFellTree", DelayToCheckFell);
        }
        Invoke("DisablePhysic", DelayBeforePhysicDisable);
        Invoke("HideTree", DelayBeforeHide);
        ReportFirstBreakable();
    }
    BreakableObject::Break();
}

void Tree::CheckFellTree() {
    Rigidbody* trunk = _trunkBody.Get();
    // Gravity is off once DisablePhysic or a load has stopped the trunk, and that ends the
    // polling.
    if (!trunk || !trunk->UseGravity()) return;
    // Below the limit the check runs again after 0.15 seconds; once the spin reaches 1.15 the
    // second source starts and no further check is scheduled.
    if (std::abs(trunk->AngularVelocity().z) >= FellForceLimit) SwitchSource(_fellTreeSource.Get());
    else Invoke("CheckFellTree", DelayBetweenFellCheck);
}

void Tree::DisablePhysic() {
    Rigidbody* trunk = _trunkBody.Get();
    if (!trunk) return;
    // The squared speed is compared: a velocity of (0, -1, 0.5) gives 1.25, so the trunk is still
    // moving and is looked at again a second later.
    if (math::SqrMagnitude(trunk->Velocity()) > 1) {
        Invoke("DisablePhysic", 1);
        return;
    }
    trunk->SetIsKinematic(true);
    trunk->SetUseGravity(false);
    Invoke("ChangeLayerToUnbreakable", 3);
}

void Tree::ChangeLayerToUnbreakable() {
    if (GameObject* g = _treeObjectToUncutLayer.Get()) g->SetLayer(BreakableLayer);
}

void Tree::HideTree() {
    Rigidbody* trunk = _trunkBody.Get();
    if (!trunk) return;
    // Colliders go first, so the sinking trunk pushes nothing on its way down.
    for (Collider* c : trunk->GetGameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    Transform& t = trunk->GetTransform();
    // Break left the trunk without a parent, so its local position is a world one and HideDistance
    // is applied along the world axes.
    StartRoutine(BraskLibrary::LocalLinearMovement(Handle<Transform>(&t), t.LocalPosition() + HideDistance, HideTime));
    // The extra tenth of the time lets the movement finish before the object goes inactive.
    StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(&trunk->GetGameObject()), HideTime * 1.1f));
}

void Tree::CancelPendingSteps() {
    for (const char* step : kSteps) CancelInvoke(step);
    // Movement and deactivation already started are routines, which CancelInvoke does not reach.
    // Left running, they would sink and switch off a restored trunk.
    StopAllRoutines();
}

void Tree::OnLoadDestroyed() {
    CancelPendingSteps();
    if (Rigidbody* trunk = _trunkBody.Get()) {
        SetBodyStill(*trunk);
        trunk->GetGameObject().SetActive(false);
    }
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(false);
    if (Collider* c = OutlineCollider()) c->SetEnabled(false);
    for (auto& lod : _lods)
        if (lod) lod->SetActive(false);
}

void Tree::OnLoadRestored() {
    CancelPendingSteps();
    BreakableObject::OnLoadRestored();
    if (Rigidbody* trunk = _trunkBody.Get()) {
        trunk->GetGameObject().SetActive(true);
        SetBodyStill(*trunk);
        for (Collider* c : trunk->GetGameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(true);
        Transform& t = trunk->GetTransform();
        // The parent comes first, because the stored position and rotation are relative to it.
        t.SetParent(_trunkDefaultParent.Get(), false);
        t.SetLocalPosition(_trunkDefaultPosition);
        t.SetLocalEulerAngles(_trunkDefaultRotation);
    }
    if (auto* c = _raycastCollider.Get()) c->SetEnabled(true);
    if (Collider* c = OutlineCollider()) c->SetEnabled(true);
    if (GameObject* g = _treeObjectToUncutLayer.Get()) g->SetLayer(DefaultLayer);
    for (auto& lod : _lods)
        if (lod) lod->SetActive(true);
}

void Tree::Loss() { HideBarWhileAlive(); }

// The yield of a tree felled by another: its health's worth spread over its drops, no roll.
void Tree::KnockDownBy(const Vector3& at) {
    // Also keeps a landing reported from both sides from paying out twice.
    if (!IsAlive()) return;
    // Infinite damage fells the tree whatever health it has left.
    GetHit(at, std::numeric_limits<float>::infinity());
    const BreakableObjectSettings* s = GetSettings();
    // The yield goes where the player's hits give their drops.
    PlayerManager* player = PlayerManager::Instance();
    BreakHandler* breaker = player ? player->Break() : nullptr;
    InventoryManager* inventory = breaker ? breaker->Inventory() : nullptr;
    if (!s || !inventory || s->GivenChances.empty()) return;
    // Whole division: a health of 100 over 3 chances gives 33 of each item. Fewer health points
    // than chances give 0, and then nothing is added.
    const int count = static_cast<int>(s->Health) / static_cast<int>(s->GivenChances.size());
    // Weight is checked item by item, so one that does not fit is skipped and a later one can
    // still be added.
    for (Item* item : s->GivenItems)
        if (item && count > 0 && inventory->HasFreeWeightToAdd(item, count)) inventory->Add(item, count, 100);
}

namespace {
// The other side is a felled trunk: its tree is down.
const Tree* FelledTree(const Collision& collision) {
    const GameObject* other = collision.gameObject.Get();
    const FallingTree* falling = other ? other->GetComponent<FallingTree>() : nullptr;
    const Tree* tree = falling ? falling->GetTree() : nullptr;
    return tree && !tree->IsAlive() ? tree : nullptr;
}
} // namespace

void FallingTree::OnCollisionEnter(const Collision& collision) {
    const Tree* felled = FelledTree(collision);
    // A trunk touching its own tree does not count as a landing.
    if (!felled || felled == _tree.Get()) return;
    if (Tree* own = _tree.Get()) own->KnockDownBy(collision.gameObject->GetTransform().Position());
}

// The trunk's own tree, unless the designer named another.
void FallingTree::Awake() {
    if (!_tree) _tree = Handle<Tree>(GetGameObject().GetComponentInParent<Tree>());
}

void TreeCatcher::Awake() { _tree = Handle<Tree>(GetGameObject().GetComponent<Tree>()); }

void TreeCatcher::OnCollisionEnter(const Collision& collision) {
    const Tree* felled = FelledTree(collision);
    if (!felled || felled == _tree.Get()) return;
    if (Tree* own = _tree.Get()) own->KnockDownBy(collision.gameObject->GetTransform().Position());
}

} // namespace fp
