/*
 * Turns movement, equip, aim and clothing events into what the player's hands show. SetEvents
 * subscribes the handlers and replays the item and clothes already present. The handlers set
 * animator parameters, swap models and start timed routines; the animator's events come back
 * through the signal methods, which raise this class's own events for hits and shots. After each
 * update, ApplyPose reads the animator's state and offsets the pose object from its rest position.
 * Hit and shot state lives in the animator parameters, which the handlers read back as guards.
 */
#include "player/PlayerHandsView.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/BraskLibrary.h"
#include "items/InventoryManager.h"
#include "items/Slot.h"
#include "player/RunController.h"
#include "player/ShootHandler.h"
#include "player/Torch.h"
#include "world/MiniGame.h"

#include <algorithm>
#include <cmath>

namespace fp {

FP_REGISTER(PlayerHandsView);

void PlayerHandsView::Describe(TypeBuilder<PlayerHandsView>& t) {
    t.Field("_handsAnimator", &PlayerHandsView::_handsAnimator)
        .Field("_handsMesh", &PlayerHandsView::_handsMesh)
        .Field("_handsMaterial", &PlayerHandsView::_handsMaterial)
        .Field("_shirtClothes", &PlayerHandsView::_shirtClothes)
        .Field("_weapons", &PlayerHandsView::_weapons)
        .Field("_tools", &PlayerHandsView::_tools)
        .Field("_arrowStartPoint", &PlayerHandsView::_arrowStartPoint)
        .Field("_arrowPreloadModel", &PlayerHandsView::_arrowPreloadModel)
        .Field("_rifleShotFx", &PlayerHandsView::_rifleShotFx)
        .Field("_torchLight", &PlayerHandsView::_torchLight)
        .Field("_pose", &PlayerHandsView::_pose)
        .Field("_currentObjectInHands", &PlayerHandsView::_currentObjectInHands)
        .Field("_currentHitType", &PlayerHandsView::_currentHitType)
        .Field("_currentShotType", &PlayerHandsView::_currentShotType)
        .Field("_isChangingObject", &PlayerHandsView::_isChangingObject)
        .Field("_isHandsHiding", &PlayerHandsView::_isHandsHiding)
        .Field("_isAutoHit", &PlayerHandsView::_isAutoHit);
    // The state machine's events call these by name.
    t.Method("StartHitSignal", &PlayerHandsView::StartHitSignal)
        .Method("HitSignal", &PlayerHandsView::HitSignal)
        .Method("ShotSignal", &PlayerHandsView::ShotSignal)
        .Method("FinishShot", &PlayerHandsView::FinishShot);
}

namespace {

// Gives null both for an index outside the list and for an empty handle, so callers need one
// check.
GameObject* At(const std::vector<Handle<GameObject>>& models, int index) {
    if (index < 0 || index >= static_cast<int>(models.size())) return nullptr;
    return models[static_cast<size_t>(index)].Get();
}

// One key of a pose curve: at normalized time `t` the offset is `value`; between keys it eases.
struct PoseKey {
    float t;
    Vector3 position;
    Vector3 angles;
};

// Keys must be in ascending time, and t must not lie before the first. The first key at or after t
// closes the segment; past the last key its values hold. In SwingKeys, t = 0.45 lies halfway
// between 0.35 and 0.55, so k is 0.5 and the first angle is halfway from -55 to 60, which is 2.5.
template <size_t N> void Sample(const PoseKey (&keys)[N], float t, Vector3& position, Vector3& angles) {
    for (size_t i = 1; i < N; ++i) {
        if (t > keys[i].t) continue;
        const float span = keys[i].t - keys[i - 1].t;
        // Guards against dividing by zero when two keys share a time; the later key then wins.
        float k = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
        // Eases in and out of each key: 0.25 becomes about 0.16, 0.5 stays 0.5 and 0.75 becomes
        // about 0.84.
        k = k * k * (3 - 2 * k);
        position = keys[i - 1].position + (keys[i].position - keys[i - 1].position) * k;
        angles = keys[i - 1].angles + (keys[i].angles - keys[i - 1].angles) * k;
        return;
    }
    position = keys[N - 1].position;
    angles = keys[N - 1].angles;
}

// The swing: drawn back over the shoulder, brought down through the impact (the hit signal at
// 0.55 of the state) and back to rest.
constexpr PoseKey SwingKeys[] = {{0.0f, {0, 0, 0}, {0, 0, 0}},
                                 {0.35f, {0.02f, 0.06f, -0.06f}, {-55, 0, 18}},
                                 {0.55f, {-0.04f, -0.04f, 0.10f}, {60, 0, -12}},
                                 {0.75f, {-0.02f, -0.05f, 0.05f}, {35, 0, -6}},
                                 {1.0f, {0, 0, 0}, {0, 0, 0}}};
// A new model comes up from below.
constexpr PoseKey ChangeKeys[] = {{0.0f, {0, -0.25f, 0}, {30, 0, 0}}, {1.0f, {0, 0, 0}, {0, 0, 0}}};

} // namespace

// --- Parameters and showing ----------------------------------------------------------------

bool PlayerHandsView::Param(std::string_view name) const {
    // A missing animator reads as false for every parameter.
    Animator* animator = _handsAnimator.Get();
    return animator && animator->GetBool(name);
}

void PlayerHandsView::SetParam(std::string_view name, bool value) {
    if (Animator* animator = _handsAnimator.Get()) animator->SetBool(name, value);
}

void PlayerHandsView::ClearKindParams() {
    // Clears what depends on the item in hand. Walk, Run, Hit, Shot and LiftToAim are left as they
    // are.
    for (std::string_view name : {Axe, Pickaxe, Knife, Bow, Rifle, Pistol, Torch, Aim}) SetParam(name, false);
}

bool PlayerHandsView::IsShooting() const { return Param(Shot); }
bool PlayerHandsView::IsHitting() const { return Param(Hit); }

void PlayerHandsView::Awake() {
    if (!_handsAnimator) _handsAnimator = Handle<Animator>(GetComponent<Animator>());
    // Rest values are taken once, before any offset is applied. Hiding and posing both start from
    // them, so offsets can't pile up.
    _defaultHandsPosition = GetTransform().LocalPosition();
    if (GameObject* pose = _pose.Get()) {
        _restPosePosition = pose->GetTransform().LocalPosition();
        _restPoseRotation = pose->GetTransform().LocalRotation();
    }
}

void PlayerHandsView::ShowHands(bool show) {
    _isHandsHiding = !show;
    StopRoutine(_hideRoutine);
    // The target comes from the default position, not the current one, so a slide interrupted
    // halfway still ends in the right place.
    const Vector3 to = show ? _defaultHandsPosition : _defaultHandsPosition + HideOffset;
    _hideRoutine = StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&GetTransform()), to, HandsHideTime));
}

// --- Movement ------------------------------------------------------------------------------

void PlayerHandsView::OnIdle() {
    // Slides only when the hands are hidden, so repeated idle events don't restart the movement.
    if (_isHandsHiding) ShowHands(true);
    SetParam(Walk, false);
    SetParam(Run, false);
}

void PlayerHandsView::OnWalk() {
    // Brings hidden hands back and clears Run before Walk is set.
    OnIdle();
    SetParam(Walk, true);
}

void PlayerHandsView::OnRun() {
    if (!_isHandsHiding) ShowHands(false);
    SetParam(Hit, false); // the repeating swing is remembered and comes back with the target
}

// --- Swing ---------------------------------------------------------------------------------

void PlayerHandsView::OnStartHit() {
    // A swing already in progress, single or repeating, leaves the call without effect.
    if (Param(Hit)) return;
    SetParam(Hit, true);
    _isAutoHit = true;
}

void PlayerHandsView::OnStopHit() {
    if (!Param(Hit)) return;
    SetParam(Hit, false);
    _isAutoHit = false;
}

void PlayerHandsView::SwingOnce() {
    if (Param(Hit)) return;
    SetParam(Hit, true);
    // The parameter stays on for SingleHitTime, and calls made in that time are dropped by the
    // guard above.
    Invoke("EndSingleHit", SingleHitTime, [this] { SetParam(Hit, false); });
}

void PlayerHandsView::OnSingleHit() {
    // Counts requests, including those SwingOnce then drops.
    ++_singleHits;
    SwingOnce();
}

void PlayerHandsView::OnChopHit() {
    ++_chopHits;
    // Without a repeating swing a release plays one swing; with one, it only speeds up the
    // animator.
    if (!_isAutoHit) {
        SwingOnce();
        return;
    }
    // Every release keeps the quicker swing for a second after it.
    _speedIncreaseStartTime = Time::time();
    if (Animator* animator = _handsAnimator.Get()) animator->SetSpeed(AnimatorSpeedIncreaseKoef);
    Invoke("EndSpeedIncrease", AnimatorSpeedIncreaseTime, [this] { EndSpeedIncrease(); });
}

void PlayerHandsView::EndSpeedIncrease() {
    // Lets only the call belonging to the latest release restore the speed. With releases at 0 and
    // 0.5 seconds, a call at 1.0 sees 0.5 elapsed and returns, while the one at 1.5 sees 1.0 and
    // resets.
    if (Time::time() - _speedIncreaseStartTime <= 0.8f) return;
    if (Animator* animator = _handsAnimator.Get()) animator->SetSpeed(1);
}

void PlayerHandsView::StartHitSignal() {
    if (_currentObjectInHands) OnStartHitSignal.Raise();
}

void PlayerHandsView::HitSignal() { OnHitSignal.Raise(); }

// --- Equip ---------------------------------------------------------------------------------

void PlayerHandsView::PutOutTorchLight() {
    if (GameObject* held = _currentObjectInHands.Get())
        if (auto* torch = held->GetComponent<fp::Torch>()) torch->Deactivate();
    // The torch model may still be waiting for its delayed activation, which would otherwise show
    // it after it was put out.
    StopRoutine(_torchObjectRoutine);
    Light* light = _torchLight.Get();
    if (!light) return;
    StopRoutine(_torchLightRoutine);
    _torchLightRoutine = StartRoutine(BraskLibrary::ChangeLightIntensity(_torchLight, 0, 0.1f));
    // The light's object goes off at 0.15 seconds, after the 0.1 second fade has had time to
    // finish.
    StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(&light->GetGameObject()), 0.15f));
}

// keepTorchLight is true when the next item is a torch too, so its light isn't faded out just as
// OnGettingTool turns it up.
void PlayerHandsView::PutAwayModel(bool keepTorchLight) {
    if (GameObject* held = _currentObjectInHands.Get()) {
        held->SetActive(false);
        // Inside this class plain Torch is an animator parameter name, so the component type needs
        // its namespace.
        if (held->GetComponent<fp::Torch>() && !keepTorchLight) PutOutTorchLight();
    }
}

// Must follow PutAwayModel, which still needs the old model in _currentObjectInHands. A null model
// leaves the hands empty but still plays the change.
void PlayerHandsView::TakeModel(GameObject* model, float lock) {
    _currentObjectInHands = Handle<GameObject>(model);
    if (Animator* animator = _handsAnimator.Get()) animator->Play(Change);
    // While this is set, OnGettingTool and OnGettingWeapon return at once.
    _isChangingObject = true;
    Invoke("ReleaseChangeLock", lock, [this] { ReleaseChangeLock(); });
}

void PlayerHandsView::OnGettingTool(Tool::ToolTypes type) {
    // A request made during a change is dropped, not queued.
    if (_isChangingObject) return;
    ClearKindParams();
    PutAwayModel(type == Tool::ToolTypes::Torch);
    if (GameObject* arrow = _arrowPreloadModel.Get()) arrow->SetActive(false);
    // A bow may have an arrow waiting to appear; stopping the routine keeps it from showing beside
    // the tool.
    StopRoutine(_arrowRoutine);
    // The enum's number is the index into _tools, so the designer's list must follow the enum's
    // order.
    GameObject* model = At(_tools, static_cast<int>(type));
    RoutineHandle shown;
    if (model) shown = StartRoutine(BraskLibrary::Activate(Handle<GameObject>(model), ModelShowDelay));
    switch (type) {
    case Tool::ToolTypes::Torch:
        SetParam(Torch, true);
        _currentHitType = HitTypes::Torch;
        // Stored after PutAwayModel has run, so that PutOutTorchLight can later cancel this very
        // activation.
        _torchObjectRoutine = shown;
        if (model)
            if (auto* torch = model->GetComponent<fp::Torch>()) torch->Activate();
        if (Light* light = _torchLight.Get()) {
            // A fade-out still running would fight the fade-in. The object is then switched on at
            // zero intensity, so the light grows instead of flashing.
            StopRoutine(_torchLightRoutine);
            light->GetGameObject().SetActive(true);
            light->SetIntensity(0);
            _torchLightRoutine = StartRoutine(BraskLibrary::ChangeLightIntensity(_torchLight, 1, 0.1f));
        }
        break;
    case Tool::ToolTypes::Pickaxe:
        SetParam(Pickaxe, true);
        _currentHitType = HitTypes::Pickaxe;
        break;
    case Tool::ToolTypes::Axe:
        SetParam(Axe, true);
        _currentHitType = HitTypes::Axe;
        break;
    }
    TakeModel(model, ToolChangeLock);
}

void PlayerHandsView::OnGettingWeapon(Weapon* weapon) {
    if (_isChangingObject || !weapon) return;
    ClearKindParams();
    PutAwayModel(false);
    // As with tools, the weapon type's number is the index into _weapons.
    GameObject* model = At(_weapons, static_cast<int>(weapon->WeaponType));
    if (model) StartRoutine(BraskLibrary::Activate(Handle<GameObject>(model), ModelShowDelay));
    if (GameObject* arrow = _arrowPreloadModel.Get()) arrow->SetActive(false);
    StopRoutine(_arrowRoutine);
    switch (weapon->WeaponType) {
    case WeaponTypes::Knife:
        SetParam(Knife, true);
        _currentHitType = HitTypes::Knife;
        break;
    case WeaponTypes::Bow:
        SetParam(Bow, true);
        _currentShotType = ShotTypes::Bow;
        // With no arrows left the bow comes up bare.
        if (HasArrows()) ShowArrowAfter(0.5f);
        break;
    case WeaponTypes::Pistol: SetParam(Pistol, true); break;
    case WeaponTypes::Rifle:
        SetParam(Rifle, true);
        _currentShotType = ShotTypes::Rifle;
        break;
    case WeaponTypes::None: break;
    }
    TakeModel(model, WeaponChangeLock);
}

void PlayerHandsView::OnUnEquip() {
    Animator* animator = _handsAnimator.Get();
    // Unlike the equip handlers, this ignores the change lock. Without an animator it does nothing
    // at all, and the model stays in hand.
    if (!animator) return;
    ClearKindParams();
    animator->Play(Change);
    // Comes before the handle is cleared, because it finds the model, and a torch to put out,
    // through that handle.
    PutAwayModel(false);
    _currentObjectInHands = {};
    if (GameObject* arrow = _arrowPreloadModel.Get()) arrow->SetActive(false);
    StopRoutine(_arrowRoutine);
}

// --- Aim and shot --------------------------------------------------------------------------

bool PlayerHandsView::HasArrows() const {
    const InventoryManager* inventory = _inventory.Get();
    return inventory && inventory->ResourceCounter().Arrows() > 0;
}

void PlayerHandsView::ShowArrowAfter(float delay) {
    GameObject* arrow = _arrowPreloadModel.Get();
    if (!arrow) return;
    // Drops an earlier pending show, so the latest delay counts. A delay of zero or less shows the
    // arrow at once.
    StopRoutine(_arrowRoutine);
    if (delay <= 0) arrow->SetActive(true);
    else _arrowRoutine = StartRoutine(BraskLibrary::Activate(_arrowPreloadModel, delay));
}

void PlayerHandsView::OnStartAim() {
    SetParam(LiftToAim, true);
    if (_currentObjectInHands && _currentShotType == ShotTypes::Bow && HasArrows()) ShowArrowAfter(0);
}

void PlayerHandsView::OnCancelAim() {
    SetParam(LiftToAim, false);
    if (_currentObjectInHands && _currentShotType == ShotTypes::Bow && HasArrows()) ShowArrowAfter(0);
}

void PlayerHandsView::OnShoot() {
    // A shot needs the weapon raised and no other shot running. The parameter then stays on until
    // FinishShot clears it.
    if (Param(Shot) || !Param(LiftToAim)) return;
    SetParam(Shot, true);
}

void PlayerHandsView::ShotSignal() {
    if (_currentShotType == ShotTypes::Rifle)
        if (ParticleSystem* flash = _rifleShotFx.Get()) flash->Play();
    // Listeners run while the loaded arrow is still visible; it is hidden after them.
    OnShotSignal.Raise();
    if (GameObject* arrow = _arrowPreloadModel.Get()) arrow->SetActive(false);
}

void PlayerHandsView::FinishShot() {
    // Cleared before the finish signal is raised, so a listener that calls OnShoot isn't refused
    // because of the old shot.
    SetParam(Shot, false);
    // The arrow count is read anew here, so after the last arrow none reappears.
    if (_currentObjectInHands && _currentShotType == ShotTypes::Bow && HasArrows()) ShowArrowAfter(1.0f);
    OnFinishShotSignal.Raise();
}

// --- Sleeves -------------------------------------------------------------------------------

void PlayerHandsView::OnClothesChanged(const std::array<std::shared_ptr<Slot>, 4>& clothes) {
    // Index 1 is the body slot. When it is empty, the first hand material is used.
    const SlotPtr& body = clothes[1];
    Material* material = nullptr;
    if (!body || !body->HasItem()) {
        if (_handsMaterial.empty()) return;
        material = _handsMaterial[0];
    } else {
        const auto shirt = std::find(_shirtClothes.begin(), _shirtClothes.end(), body->GetItem());
        if (shirt == _shirtClothes.end()) return; // a body cloth without a sleeve of its own
        // Materials are shifted by one because entry 0 is for the empty slot: the shirt at index 2
        // uses material 3. The material list therefore needs one entry more than the shirt list.
        const size_t index = static_cast<size_t>(shirt - _shirtClothes.begin()) + 1;
        if (index >= _handsMaterial.size()) return;
        material = _handsMaterial[index];
    }
    if (!material) return;
    for (const Handle<MeshRenderer>& sleeve : _handsMesh)
        if (MeshRenderer* r = sleeve.Get()) r->SetSharedMaterial(material);
}

// --- Life ----------------------------------------------------------------------------------

void PlayerHandsView::Pause() {
    if (Animator* animator = _handsAnimator.Get()) animator->SetSpeed(0);
}

void PlayerHandsView::Resume() {
    if (Animator* animator = _handsAnimator.Get()) animator->SetSpeed(1);
}

void PlayerHandsView::SetEvents() {
    // Makes a repeated call replace the subscriptions instead of doubling them.
    _wiring.Reset();
    _wiring.Add(RunController::OnWalk, this, &PlayerHandsView::OnWalk);
    _wiring.Add(RunController::OnIdle, this, &PlayerHandsView::OnIdle);
    _wiring.Add(RunController::OnRun, this, &PlayerHandsView::OnRun);
    _wiring.Add(InventoryManager::OnGettingWeapon, this, &PlayerHandsView::OnGettingWeapon);
    _wiring.Add(InventoryManager::OnGettingTool, this, &PlayerHandsView::OnGettingTool);
    _wiring.Add(InventoryManager::OnClearActiveSlot, this, &PlayerHandsView::OnUnEquip);
    // A mini-game hides the hands just as running does. Finish and exit both lead to OnIdle, which
    // is harmless to call twice because it slides only hidden hands.
    _wiring.Add(MiniGame::OnStartMiniGame, this, &PlayerHandsView::OnRun);
    _wiring.Add(MiniGame::OnFinishMiniGameEvent, this, &PlayerHandsView::OnIdle);
    _wiring.Add(MiniGame::OnExitMiniGameEvent, this, &PlayerHandsView::OnIdle);
    _wiring.Add(ShootHandler::OnStartAim, this, &PlayerHandsView::OnStartAim);
    _wiring.Add(ShootHandler::OnFinishAim, this, &PlayerHandsView::OnCancelAim);

    // What is in hand already (a saved game takes its item before the hands are wired).
    InventoryManager* inventory = _inventory.Get();
    const SlotPtr held = inventory ? inventory->ActiveSlot() : nullptr;
    Item* item = held && held->HasItem() ? held->GetItem() : nullptr;
    // An item that is neither a tool nor a weapon takes no branch and leaves the hands unchanged.
    if (!item) OnUnEquip();
    else if (item->ItemType == ItemFilterType::Instrument && item->Is<fp::Tool>()) OnGettingTool(item->GetTool()->ToolType);
    else if (item->ItemType == ItemFilterType::Weapon && item->Is<fp::Weapon>()) OnGettingWeapon(item->GetWeapon());

    _wiring.Add(ClothesHandler::OnClothesChanged, this, &PlayerHandsView::OnClothesChanged);
    // Events raised before this subscription were missed, so the current clothes are applied by
    // hand.
    if (inventory) OnClothesChanged(inventory->Clothes().Clothes());
}

void PlayerHandsView::ClearEvents() { _wiring.Reset(); }

void PlayerHandsView::OnDestroy() { _wiring.Reset(); }

// --- Pose ----------------------------------------------------------------------------------

void PlayerHandsView::LateUpdate() { ApplyPose(); }

void PlayerHandsView::ApplyPose() {
    GameObject* pose = _pose.Get();
    Animator* animator = _handsAnimator.Get();
    if (!pose || !animator) return;
    const std::string state = animator->CurrentStateName();
    const float cycles = animator->NormalizedTime();
    // Change and shot play once and hold their end, while other states wrap: 1.3 cycles give 1.0
    // for the former and 0.3 for the latter.
    const float t = state == Change || state == "Shot" ? std::min(cycles, 1.0f) : cycles - std::floor(cycles);
    Vector3 position{0}, angles{0};
    if (state == Hit) {
        Sample(SwingKeys, t, position, angles);
    } else if (state == Change) {
        Sample(ChangeKeys, t, position, angles);
    } else if (state == LiftToAim || state == Shot) {
        // Raised to the middle of the view, the model upright before the eye.
        position = {-0.14f, 0.1f, 0.04f};
        angles = {-10, 0, 0};
        // The kick pulls the model back and returns it within one shot: z goes from 0.04 to 0 at t
        // = 0.5 and back to 0.04.
        if (state == Shot) position.z -= 0.04f * std::sin(t * math::Pi);
    } else if (state == Walk) {
        const float phase = t * 2 * math::Pi;
        // Sways once but dips twice per cycle, once for each step: t = 0.25 gives x 0.012 and t =
        // 0.75 gives -0.012, both with y at -0.015.
        position = {0.012f * std::sin(phase), -0.015f * std::abs(std::sin(phase)), 0};
    } else {
        position = {0, 0.004f * std::sin(t * 2 * math::Pi), 0};
    }
    // Set from the rest values each time, never added to the current transform, so the pose can't
    // drift from frame to frame.
    pose->GetTransform().SetLocalPosition(_restPosePosition + position);
    pose->GetTransform().SetLocalRotation(_restPoseRotation * math::Euler(angles));
}

} // namespace fp
