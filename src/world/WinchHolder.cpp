/*
 * Runs a winch hung on ropes, and the ropes themselves. A shot rope reports to its winch through
 * OnHit, which marks it in the saved flags and counts _lifes down; at zero OnDestroyEvent frees
 * the bodies and schedules the fall sound and the settling. Load has to come before quest changes
 * and hits, because it sizes the flags they index by rope, and its call to Initialize replays the
 * saved cuts. Later quest changes switch the uncut ropes and hide a dropped pick-up the story has
 * gone past.
 */
#include "world/WinchHolder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameRecords.h"
#include "foundation/Settings.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "progression/QuestSystem.h"
#include "world/DestroyableDamageTaker.h"

#include <algorithm>

namespace fp {

FP_REGISTER(WinchHolder);
FP_REGISTER(DestroyableDamageTaker);

namespace {
// With no Settings instance the sound counts as on.
bool SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }

// The chain's progress as saved: the winch reads it at its own load, before the chain has run.
int SavedQuestNumber() { return GameRecords::Load<QuestSystemPlayerData>(QuestSystem::PlayerDataKey).CurrentQuestNumber; }

// Moves blend shape 0 in a straight line, one step a frame: from 0 to 100, a quarter of the time
// gives 25. The mesh is tested again after each wait, since it may be gone when the routine
// resumes.
Routine DriveBlendShape(Handle<MeshRenderer> mesh, float from, float to, float time) {
    for (float r = 0; r < 1; r += Time::deltaTime() / time) {
        if (!mesh) co_return;
        mesh->SetBlendShapeWeight(0, from + (to - from) * r);
        co_await NextFrame{};
    }
    // The loop stops before it writes r = 1, so the exact end weight is set here.
    if (mesh) mesh->SetBlendShapeWeight(0, to);
}
} // namespace

// --- A rope -------------------------------------------------------------------------------------

void DestroyableDamageTaker::Describe(TypeBuilder<DestroyableDamageTaker>& t) {
    t.Field("_winch", &DestroyableDamageTaker::_winch).Field("_collider", &DestroyableDamageTaker::_collider)
        .Field("_skinnedRope", &DestroyableDamageTaker::_skinnedRope).Field("_mesh", &DestroyableDamageTaker::_mesh)
        .Field("_isActive", &DestroyableDamageTaker::_isActive);
}

void DestroyableDamageTaker::OnInteraction(IWeapon*, const Vector3&, Transform*, Transform*, GameObject*) {
    if (!_isActive || !_collider || !_collider->Enabled()) return;
    // The winch is told first, then the rope switches itself off; the disabled collider makes a
    // second shot return above.
    if (WinchHolder* winch = _winch.Get()) winch->OnHit(this);
    Destroy();
}

// Does not report to the winch, so Initialize can call it for a rope cut in an earlier visit
// without counting that rope twice.
void DestroyableDamageTaker::Destroy() {
    if (_collider) _collider->SetEnabled(false);
    if (_mesh) _mesh->SetActive(false);
    if (_skinnedRope) StartRoutine(DriveBlendShape(_skinnedRope, 0, 100, CutTime));
    OnDestroyObject.Raise();
}

// Turns back on what Destroy turned off, so OnNewQuest checks the saved flag and leaves cut ropes
// out.
void DestroyableDamageTaker::Enable() {
    _isActive = true;
    if (_collider) _collider->SetEnabled(true);
    if (_mesh) _mesh->SetActive(true);
}

// Hides the rope without cutting it: no blend shape runs and OnDestroyObject is not raised.
void DestroyableDamageTaker::Disable() {
    _isActive = false;
    if (_collider) _collider->SetEnabled(false);
    if (_mesh) _mesh->SetActive(false);
}

// --- The winch ----------------------------------------------------------------------------------

void WinchHolder::Describe(TypeBuilder<WinchHolder>& t) {
    t.Field("_damageTakers", &WinchHolder::_damageTakers).Field("_ropeObject", &WinchHolder::_ropeObject)
        .Field("_givenItem", &WinchHolder::_givenItem).Field("_givenCount", &WinchHolder::_givenCount)
        .Field("_collectableWhinchRb", &WinchHolder::_collectableWhinchRb)
        .Field("_collectableCollider", &WinchHolder::_collectableCollider).Field("_audiosource", &WinchHolder::_audiosource)
        .Field("_breakSound", &WinchHolder::_breakSound).Field("_fallSound", &WinchHolder::_fallSound).Field("_lifes", &WinchHolder::_lifes);
    // OnDestroyEvent passes these two names to Invoke as strings, so a renamed method has to
    // change in both places.
    t.Method("DisablePhysicMode", &WinchHolder::DisablePhysicMode).Method("PlayFall", &WinchHolder::PlayFall);
}

void WinchHolder::Load() {
    DestroyableData fresh;
    fresh.IsDestroyedPart.assign(_damageTakers.size(), false);
    _data = GameRecords::Load<DestroyableData>(RecordKey, fresh);
    // A record may hold a different number of ropes than the scene. Two saved flags for three
    // ropes become three, the last one uncut, so indexing by rope stays in range.
    if (_data.IsDestroyedPart.size() != _damageTakers.size()) _data.IsDestroyedPart.resize(_damageTakers.size(), false);
    Initialize();
}

void WinchHolder::Save() {
    // Before initialization the flags may still be empty, and writing them would wipe the stored
    // cuts.
    if (_isInitialized) GameRecords::Save(RecordKey, _data);
}

int WinchHolder::WinchQuestNumber() const {
    const Collider* pickup = _collectableCollider.Get();
    const QuestSystem* chain = QuestSystem::Instance();
    const int number = chain && pickup ? chain->QuestCollecting(pickup->GetGameObject()) : -1;
    // Quest number 0 is a valid answer; only a negative one falls back to TargetQuestNumber.
    return number >= 0 ? number : TargetQuestNumber;
}

bool WinchHolder::IsTaken() const {
    // Strictly greater: with the winch's quest at 7, a saved 8 means taken, while a saved 7 leaves
    // the answer to the inventory count below.
    if (SavedQuestNumber() > WinchQuestNumber()) return true;
    const InventoryManager* inventory = PlayerManager::Instance() ? PlayerManager::Instance()->Inventory() : nullptr;
    return inventory && _givenItem && inventory->GetItemCount(_givenItem) >= _givenCount;
}

void WinchHolder::HidePickup() {
    // DisablePhysicMode destroys the body once the winch has settled, so from then on the object
    // is reached through the pick-up collider.
    if (Rigidbody* body = _collectableWhinchRb.Get()) body->GetGameObject().SetActive(false);
    else if (_collectableCollider) _collectableCollider->GetGameObject().SetActive(false);
}

void WinchHolder::Initialize() {
    SaveableBehaviour::Initialize();
    // The ropes are live during the quest that collects the winch, whatever the scene set.
    TargetQuestNumber = WinchQuestNumber();
    // The count is rebuilt from the flags and replaces whatever the field held: three ropes with
    // two cut leave 1, and the winch stays up.
    _lifes = static_cast<int>(_damageTakers.size());
    _collectableColliders.clear();
    if (Rigidbody* body = _collectableWhinchRb.Get())
        for (Collider* c : body->GetGameObject().GetComponentsInChildren<Collider>(true)) _collectableColliders.emplace_back(c);
    for (size_t i = 0; i < _damageTakers.size(); ++i) {
        if (!_data.IsDestroyedPart[i]) continue;
        if (DestroyableDamageTaker* rope = _damageTakers[i].Get()) rope->Destroy();
        --_lifes;
    }
    if (_lifes > 0) return;
    // The winch came down in an earlier visit: gone once the story has it, rope and all, else it
    // drops again.
    if (IsTaken()) {
        HidePickup();
        if (_ropeObject) _ropeObject->SetActive(false);
        return;
    }
    // Hidden before the drop, so OnDestroyEvent finds the bundle inactive and neither lets it fall
    // nor starts its timer.
    if (_ropeObject) _ropeObject->SetActive(false);
    OnDestroyEvent();
}

void WinchHolder::OnNewQuest(Quest* quest, int currentQuestNumber) {
    SaveableBehaviour::OnNewQuest(quest, currentQuestNumber);
    for (size_t i = 0; i < _damageTakers.size(); ++i) {
        DestroyableDamageTaker* rope = _damageTakers[i].Get();
        if (!rope) continue;
        if (!_isActive) rope->Disable();
        else if (!_data.IsDestroyedPart[i]) rope->Enable();
    }
    // Only a winch that has come down is hidden here, and only after its own quest number has been
    // passed.
    if (_lifes <= 0 && currentQuestNumber > TargetQuestNumber) HidePickup();
}

// Ignores a rope that is not in the list or is already cut, so one rope can take at most one life.
void WinchHolder::OnHit(DestroyableDamageTaker* taker) {
    if (_lifes <= 0) return;
    const auto it = std::find_if(_damageTakers.begin(), _damageTakers.end(), [taker](const auto& h) { return h.Get() == taker; });
    if (it == _damageTakers.end()) return;
    const size_t index = static_cast<size_t>(it - _damageTakers.begin());
    if (_data.IsDestroyedPart[index]) return;
    // This changes only the copy in memory; Save writes it to the record.
    _data.IsDestroyedPart[index] = true;
    if (--_lifes <= 0) OnDestroyEvent();
    if (AudioSource* source = _audiosource.Get(); source && _breakSound && SoundOn()) source->PlayOneShot(_breakSound);
}

void WinchHolder::Shake() {
    Rigidbody* body = _collectableWhinchRb.Get();
    if (!body) return;
    Random& r = Random::Run();
    // The upward part is at least 4, so the winch is thrown up while its sideways direction is
    // random.
    body->SetVelocity({r.Range(-4.0f, 4.0f), r.Range(4.0f, 8.0f), r.Range(-4.0f, 4.0f)});
    body->SetAngularVelocity({r.Range(-6.0f, 6.0f), r.Range(4.0f, 8.0f), r.Range(-6.0f, 6.0f)});
}

void WinchHolder::OnDestroyEvent() {
    if (Rigidbody* body = _collectableWhinchRb.Get()) {
        // The body is released from kinematic mode before Shake gives it a velocity to move with.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        Shake();
    }
    for (auto& c : _collectableColliders)
        if (c) c->SetEnabled(true);
    // Enabled on its own as well, because the list above holds only colliders found under the
    // winch's body and is empty without one.
    if (_collectableCollider) _collectableCollider->SetEnabled(true);
    if (GameObject* bundle = _ropeObject.Get(); bundle && bundle->ActiveSelf()) {
        if (auto* body = bundle->GetComponent<Rigidbody>()) {
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
        }
        if (auto* collider = bundle->GetComponent<Collider>()) collider->SetEnabled(true);
        StartRoutine(BraskLibrary::Deactivate(_ropeObject, RopeBundleLifetime));
    }
    Invoke("PlayFall", FallSoundDelay);
    Invoke("DisablePhysicMode", SettleDelay);
}

void WinchHolder::PlayFall() {
    if (AudioSource* source = _audiosource.Get(); source && _fallSound && SoundOn()) source->PlayOneShot(_fallSound);
}

void WinchHolder::DisablePhysicMode() {
    Rigidbody* body = _collectableWhinchRb.Get();
    if (!body) return;
    // A local height of 4.0 or more counts as stuck: the winch is thrown again and checked a
    // second later, as often as needed. At 3.9 it settles.
    if (body->GetTransform().LocalPosition().y >= StuckedHeight) {
        Shake();
        Invoke("DisablePhysicMode", RetrySettleDelay);
        return;
    }
    // Only the pick-up collider stays on. Removing the body then ends the motion, and a later call
    // returns at the null check.
    for (auto& c : _collectableColliders)
        if (c && c.Get() != _collectableCollider.Get()) c->SetEnabled(false);
    Object::Destroy(body);
}

} // namespace fp
