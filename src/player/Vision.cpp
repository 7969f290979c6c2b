/*
 * Works out what the player is looking at and turns it into the context action, outlines,
 * pick-ups, break and fight focus, the shot target and a building position. Update runs a timer
 * per tier, CastTier sends that tier's active rays from the camera, and each result goes to OnHit
 * or OnMiss by the ray's kind. Remembered targets let these tell a new target from one still in
 * view, so most one-time reactions are not repeated with each cast.
 */
#include "player/Vision.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/GameController.h"
#include "foundation/MoneySource.h"
#include "foundation/QualitySystem.h"
#include "foundation/VibrateSystem.h"
#include "items/CollectableResource.h"
#include "items/InventoryManager.h"
#include "player/InteractionHandler.h"
#include "player/MobileController.h"
#include "player/Outline.h"
#include "player/PickupView.h"
#include "player/PlayerManager.h"
#include "player/ShootHandler.h"
#include "screens/GameUI.h"
#include "world/BonfireHealth.h"
#include "world/BreakHandler.h"
#include "world/IBreakableObject.h"

namespace fp {

FP_REGISTER(Vision);

void Vision::Describe(TypeBuilder<Vision>& t) {
    t.Field("_visions", &Vision::_visions).Field("_visionCamera", &Vision::_visionCamera)
        .Field("_pickupDelay", &Vision::_pickupDelay).Field("_interactionObject", &Vision::_interactionObject)
        .Field("_targetObject", &Vision::_targetObject).Field("_currentVisionPos", &Vision::_currentVisionPos)
        .Field("_currentVisionNormal", &Vision::_currentVisionNormal).Field("_isActive", &Vision::_isActive);
}

namespace {

// Set, even if the object behind it has gone since: a destroyed target still gets its miss
// handling, so nothing keeps hitting or highlighting on its behalf.
bool Held(const Handle<GameObject>& h) { return h.Raw() != nullptr; }

bool Is(const Handle<GameObject>& h, const GameObject& g) { return h.Get() == &g; }

void HighlightOn(GameObject* g) {
    if (!g) return;
    if (auto* o = g->GetComponent<Outline>()) o->EnableOutline();
}

void HighlightOff(GameObject* g) {
    if (!g) return;
    if (auto* o = g->GetComponent<Outline>()) o->DisableOutline();
}

} // namespace

float Vision::ScaledInterval(int tier) {
    const QualitySystem* quality = QualitySystem::Instance();
    // A higher quality factor means rarer casts; without a quality system the base interval
    // stands.
    return UpdateTimes[static_cast<size_t>(tier)] * (quality ? quality->VisionKoef() : 1.0f);
}

float Vision::Now() const { return Time::time(); }

void Vision::Start() {
    if (!_visionCamera) _visionCamera = Handle<Camera>(GetGameObject().GetComponentInChildren<Camera>(true));
    _pickupView = Handle<PickupView>(match::FindFirst<PickupView>(true));
    // Looks below this object first and then across the scene. The null pointer argument carries
    // no data; it only lets the lambda deduce T.
    auto near = [&]<class T>(T*) {
        T* c = GetGameObject().GetComponentInChildren<T>(true);
        return Handle<T>(c ? c : match::FindFirst<T>(true));
    };
    _inventory = near(static_cast<InventoryManager*>(nullptr));
    _interactionHandler = near(static_cast<InteractionHandler*>(nullptr));
    _breakHandler = near(static_cast<BreakHandler*>(nullptr));
    _shootHandler = near(static_cast<ShootHandler*>(nullptr));
    _controller = near(static_cast<MobileController*>(nullptr));
    _isActive = true;
    // The first cast of a tier comes after its base interval plus its scaled one.
    for (int i = 0; i < UpdateRayTierCount; ++i) _updateTimers[static_cast<size_t>(i)] = -UpdateTimes[static_cast<size_t>(i)];
}

void Vision::Update() {
    if (!_isActive) return;
    for (int i = 0; i < UpdateRayTierCount; ++i) {
        float& timer = _updateTimers[static_cast<size_t>(i)];
        timer += Time::deltaTime();
        // With a base of 0.2 s and a factor of 2, the timer starts at -0.2 and must reach 0.4, so
        // the first cast comes after 0.6 s and later ones every 0.4 s, give or take a frame.
        if (timer >= ScaledInterval(i)) {
            // Set to zero rather than reduced by the interval: the overshoot is dropped, and a
            // long frame causes one cast, not a burst.
            timer = 0;
            CastTier(static_cast<UpdateRayTypes>(i));
        }
    }
}

void Vision::CastTier(UpdateRayTypes tier) {
    Camera* camera = _visionCamera.Get();
    if (!camera) return;
    const Transform& view = camera->GetTransform();
    const Vector3 forward = view.Forward();
    // The ray starts one forward vector behind the camera, so an object right at the lens can
    // still be met. With a unit vector, a ray of length 3 reaches 2 units past the camera.
    const Vector3 origin = view.Position() - forward;
    // By index: a hit may switch rays of the list on or off.
    for (size_t i = 0; i < _visions.size(); ++i) {
        // A copy, so a handler that edits the list cannot change the ray being processed. Active
        // is read only now, so a ray switched off by an earlier hit in this pass is already
        // skipped.
        const VisionData ray = _visions[i];
        if (ray.UpdateType != tier || !ray.Active) continue;
        // An unknown kind ends the whole pass, including the rays after it.
        if (EnumName(ray.Type).empty()) {
            Log::Error("Vision: ray {} has the unknown kind {}", i, static_cast<int>(ray.Type));
            return;
        }
        RaycastHit hit;
        // A hit without an owning object is handled as a miss, since each hit handler needs a
        // target.
        if (Physics::Raycast(origin, forward, hit, ray.Length, ray.Layer, QueryTriggerInteraction::Ignore) && hit.owner) {
            _hit = hit;
            OnHit(ray.Type, *hit.owner, hit);
        } else {
            OnMiss(ray.Type);
        }
    }
}

// The interface is looked up through the object's handle each time instead of being stored, so a
// destroyed target gives null rather than a dangling pointer. The Breakable and Fight kinds share
// this source.
IBreakableObject* Vision::Breakable() const {
    GameObject* g = _breakableSource.Get();
    return g ? g->GetComponent<IBreakableObject>() : nullptr;
}

void Vision::SetInteraction(InteractionTypes type) {
    if (auto* h = _interactionHandler.Get()) h->SetInteractionType(type);
}

void Vision::ThoughtOf(LocalizationIDs key) {
    if (auto* player = PlayerManager::Instance()) player->Thought(Localize(key));
}

// Null means the aim has left the bonfire and hides the button.
void Vision::SetCookButton(GameObject* bonfire) {
    if (!PlayerManager::Instance()) return;
    // Asked every frame the aim passes a bonfire or leaves it: the HUD is looked up once.
    GameUI* hud = _hud.Get();
    if (!hud) {
        hud = match::FindFirst<GameUI>(true);
        _hud = hud;
    }
    if (!hud) return;
    bool show = false;
    if (bonfire) {
        const auto* health = bonfire->GetComponentInChildren<BonfireHealth>(true);
        const auto* game = GameController::Instance();
        // The fire must still have at least 1 health. With no game controller the tutorial counts
        // as not running.
        show = health && health->CurrentHealth >= 1 && !(game && game->IsTutorial);
    }
    hud->ShowCookButton(show);
}

void Vision::OnHit(VisionTypes type, GameObject& target, const RaycastHit& hit) {
    BreakHandler* breaker = _breakHandler.Get();
    switch (type) {
    case VisionTypes::Pickup:
        // A new target restarts the look timer, so the delay must be spent on one object. With a
        // delay of 0.5, a first hit at 10.0 and further ones at 10.3 and 10.6, the third takes it.
        if (!Is(_interactionObject, target)) {
            _interactionObject = Handle<GameObject>(&target);
            _startLookTime = Now();
            if (auto* view = _pickupView.Get()) view->StartPickupFiller(_pickupDelay);
        } else if (Now() - _startLookTime >= _pickupDelay) {
            // Forgotten before the attempt, so if the pick-up is refused and the aim stays, the
            // next hit starts a fresh countdown.
            _interactionObject.Reset();
            if (auto* view = _pickupView.Get()) view->OnBreakPickup();
            TakePickup(target);
        }
        break;
    case VisionTypes::Breakable: {
        // Everything below runs once per target; the thoughts would otherwise repeat with each
        // cast.
        if (Is(_breakableObject, target)) break;
        _breakableObject = Handle<GameObject>(&target);
        auto* breakable = target.GetComponent<IBreakableObject>();
        // The target is remembered even when it cannot be broken, but the source stays empty then,
        // so a later miss finds no focus to clear.
        _breakableSource = breakable ? Handle<GameObject>(&target) : Handle<GameObject>();
        if (breakable) {
            if (breaker && breaker->TryGetReadyToBreak(breakable)) {
                breakable->InitFocus();
                SetInteraction(InteractionTypes::Hit);
            } else {
                ThoughtOf(LocalizationIDs::Thought_EmptyHandsToMine);
            }
        } else if (breaker && breaker->HasInstrumentInHand()) {
            ThoughtOf(LocalizationIDs::Thought_TreeIsTooBig);
        }
        break;
    }
    case VisionTypes::Container:
        // The aim can slide from one container to the next without a miss between, so the old
        // outline is switched off here.
        if (Held(_openedObject) && !Is(_openedObject, target)) HighlightOff(_openedObject.Get());
        _openedObject = Handle<GameObject>(&target);
        // Set again on every hit, with no early return for the same target, because the context
        // button drops a label that is not confirmed.
        SetInteraction(InteractionTypes::Open);
        HighlightOn(&target);
        break;
    case VisionTypes::Outline:
        if (Is(_outlinedObject, target)) break;
        // Clears the previous outline first, so a target without an Outline leaves nothing held.
        OnMiss(VisionTypes::Outline);
        if (target.GetComponent<Outline>()) {
            _outlinedObject = Handle<GameObject>(&target);
            HighlightOn(&target);
        }
        break;
    case VisionTypes::Shelter:
        if (Held(_shelterObject) && !Is(_shelterObject, target)) HighlightOff(_shelterObject.Get());
        _shelterObject = Handle<GameObject>(&target);
        SetInteraction(InteractionTypes::Sleep);
        HighlightOn(&target);
        break;
    case VisionTypes::Bonfire:
        if (Held(_bonfireObject) && !Is(_bonfireObject, target)) HighlightOff(_bonfireObject.Get());
        _bonfireObject = Handle<GameObject>(&target);
        SetInteraction(InteractionTypes::BonfireFuel);
        SetCookButton(&target);
        HighlightOn(&target);
        break;
    case VisionTypes::Building:
        // Refreshed by each hit and left alone by a miss, so the last point and normal stay
        // available.
        _currentVisionPos = hit.point;
        _currentVisionNormal = hit.normal;
        break;
    case VisionTypes::Workbench:
        if (Held(_currentWorkbench) && !Is(_currentWorkbench, target)) HighlightOff(_currentWorkbench.Get());
        _currentWorkbench = Handle<GameObject>(&target);
        HighlightOn(&target);
        SetInteraction(InteractionTypes::Workbench);
        break;
    case VisionTypes::Aim:
        // The first target hit while aiming is kept as long as it exists and no miss comes, so
        // OnAim is raised once per lock rather than per cast.
        if (!_shootHandler || !_shootHandler->IsAiming() || _targetObject) break;
        _targetObject = Handle<GameObject>(&target);
        if (auto* controls = _controller.Get()) controls->SetShotTarget(&target.GetTransform());
        OnAim.Raise(PlayerActionsTypes::Aim);
        break;
    case VisionTypes::Fight: {
        // The player's own object is never taken as a fight target.
        if (Is(_attackableObject, target) || &target == &GetGameObject()) break;
        auto* breakable = target.GetComponent<IBreakableObject>();
        if (!breakable) break;
        _attackableObject = Handle<GameObject>(&target);
        _breakableSource = Handle<GameObject>(&target);
        if (breaker && breaker->TryGetReadyToBreak(breakable)) {
            breakable->InitFocus();
            SetInteraction(InteractionTypes::Hit);
        } else {
            ThoughtOf(LocalizationIDs::Thought_EmptyHandsToFight);
        }
        break;
    }
    case VisionTypes::Note:
        _noteObject = Handle<GameObject>(&target);
        SetInteraction(InteractionTypes::Note);
        break;
    case VisionTypes::MiniGame:
        if (Is(_miniGameObject, target)) break;
        _miniGameObject = Handle<GameObject>(&target);
        SetInteraction(InteractionTypes::MiniGame);
        break;
    case VisionTypes::Press:
        if (Is(_pressedObject, target)) break;
        _pressedObject = Handle<GameObject>(&target);
        SetInteraction(InteractionTypes::Press);
        break;
    }
}

void Vision::BreakableMiss() {
    // Misses arrive with each cast that finds nothing. Without this check each would set the
    // interaction to Empty and wipe a label another ray had just set.
    if (!Held(_breakableObject)) return;
    // The focus goes first: Breakable() resolves through the source that the next line resets.
    if (IBreakableObject* b = Breakable()) b->ClearFocus();
    _breakableSource.Reset();
    _breakableObject.Reset();
    if (auto* breaker = _breakHandler.Get()) breaker->StopReadyToBreak();
    SetInteraction(InteractionTypes::Empty);
}

void Vision::FightMiss() {
    // Same guard as in BreakableMiss: only the loss of a held target may empty the context action.
    if (!Held(_attackableObject)) return;
    if (IBreakableObject* b = Breakable()) b->ClearFocus();
    _breakableSource.Reset();
    _attackableObject.Reset();
    if (auto* breaker = _breakHandler.Get()) breaker->StopReadyToBreak();
    SetInteraction(InteractionTypes::Empty);
}

void Vision::OnMiss(VisionTypes type) {
    // Harmless with nothing held, because HighlightOff ignores null; these kinds therefore need no
    // Held check.
    auto clear = [](Handle<GameObject>& h) {
        HighlightOff(h.Get());
        h.Reset();
    };
    switch (type) {
    case VisionTypes::Pickup:
        _interactionObject.Reset();
        if (auto* view = _pickupView.Get()) view->OnBreakPickup();
        break;
    case VisionTypes::Breakable: BreakableMiss(); break;
    // The action of these lapses by itself (the context button drops an unconfirmed label).
    case VisionTypes::Container: clear(_openedObject); break;
    case VisionTypes::Shelter: clear(_shelterObject); break;
    case VisionTypes::Outline: clear(_outlinedObject); break;
    case VisionTypes::Bonfire:
        clear(_bonfireObject);
        SetCookButton(nullptr);
        break;
    case VisionTypes::Building: break;
    case VisionTypes::Workbench: clear(_currentWorkbench); break;
    case VisionTypes::Aim:
        // Runs on each missed cast, held target or not, so the controls lose their shot target as
        // soon as the ray finds nothing.
        _targetObject.Reset();
        if (auto* controls = _controller.Get()) controls->ClearShotTarget();
        break;
    case VisionTypes::Fight: FightMiss(); break;
    case VisionTypes::Note: _noteObject.Reset(); break;
    case VisionTypes::MiniGame:
        // Only a held target may clear the action, as with Breakable; the Press case below does
        // the same.
        if (!Held(_miniGameObject)) break;
        _miniGameObject.Reset();
        SetInteraction(InteractionTypes::Empty);
        break;
    case VisionTypes::Press:
        if (!Held(_pressedObject)) break;
        _pressedObject.Reset();
        SetInteraction(InteractionTypes::Empty);
        break;
    }
}

// Coins picked up in the world count as found coins, like those taken from containers.
static const MoneySource worldCoins{Vision::OnGettingMoney, MoneyKind::Containers};

void Vision::TakePickup(GameObject& target) {
    auto* pickup = target.GetComponent<CollectableResource>();
    // Stops an already collected object from being credited twice.
    if (!pickup || pickup->IsCollected()) return;
    Item* item = pickup->CollectableItem;
    if (!item) {
        Log::Warning("Vision: the pick-up '{}' names no item", target.Path());
        return;
    }
    InventoryManager* inventory = _inventory.Get();
    if (!inventory) {
        Log::Warning("Vision: no inventory to take '{}' into", target.Path());
        return;
    }
    // Checked before the kind of item is known, so coins have to pass the weight test as well.
    if (!inventory->HasFreeWeightToAdd(item, pickup->Quantity)) return;
    if (item->ItemType == ItemFilterType::Money) {
        // Money skips the backpack: the amount goes out through the event, and OnCollect is not
        // raised for it.
        OnGettingMoney.Raise(pickup->Quantity);
        ThoughtOf(LocalizationIDs::Thought_AboutShop);
    } else {
        // A backpack without a free cell keeps nothing: the pick-up stays where it lies.
        if (!inventory->Add(item, pickup->Quantity, Slot::FullCondition)) return;
        OnCollect.Raise(pickup);
    }
    // Reached only once the money is announced or the backpack has accepted the item; each refusal
    // above returns earlier and leaves the object uncollected.
    pickup->OnCollect(pickup->Quantity);
    if (auto* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

// --- Switches and getters ------------------------------------------------------------------

void Vision::SetRaysActive(bool active, VisionTypes type, bool onlyThisType) {
    // With onlyThisType false the type is ignored and each ray is switched.
    for (VisionData& ray : _visions)
        if (!onlyThisType || ray.Type == type) ray.Active = active;
}

void Vision::EnableVision(VisionTypes type) { SetRaysActive(true, type, true); }
// A switched-off ray produces neither hits nor misses, so a target it already holds stays held and
// highlighted.
void Vision::DisableVision(VisionTypes type) { SetRaysActive(false, type, true); }
// Sets each ray outright, so the named kind is switched off even if it was on before.
void Vision::EnableAllExcept(VisionTypes type) {
    for (VisionData& ray : _visions) ray.Active = ray.Type != type;
}
// Likewise switches the named kind on, whatever its earlier state.
void Vision::DisableAllExcept(VisionTypes type) {
    for (VisionData& ray : _visions) ray.Active = ray.Type == type;
}
// Overrides earlier selective switches: each ray comes back on, not just those active before
// Disable.
void Vision::Enable() {
    for (VisionData& ray : _visions) ray.Active = true;
    _isActive = true;
}
void Vision::Disable() {
    for (VisionData& ray : _visions) ray.Active = false;
    _isActive = false;
}

GameObject* Vision::GetBonfire() {
    // With no bonfire left to hand out, the stale label is emptied so the button does not keep
    // offering it; GetShelter and GetOpenedObject do likewise.
    if (!_bonfireObject) SetInteraction(InteractionTypes::Empty);
    return _bonfireObject.Get();
}

GameObject* Vision::GetShelter() {
    if (!_shelterObject) SetInteraction(InteractionTypes::Empty);
    return _shelterObject.Get();
}

GameObject* Vision::GetOpenedObject() {
    if (!_openedObject) {
        SetInteraction(InteractionTypes::Empty);
        return nullptr;
    }
    // Only the outline goes; the handle is kept, and a further hit would light it again.
    HighlightOff(_openedObject.Get());
    return _openedObject.Get();
}

// --- Life ------------------------------------------------------------------------------------

void Vision::Pause() { _isActive = false; }

void Vision::Resume() {
    // Pause clears only this flag, so the rays return with the selection they had.
    _isActive = true;
    // Drops the held breakable, so the next hit counts as a new target and is checked against
    // whatever is in hand by then.
    BreakableMiss();
}

void Vision::SetEvents() {
    // Clears old connections first, so a repeated call does not subscribe the handlers twice.
    _wiring.Reset();
    // A new item in hand: the next cast re-evaluates the breakable target with it.
    _wiring.Add(InventoryManager::OnGettingWeapon, [this](Weapon*) { ReevaluateBreakable(); });
    _wiring.Add(InventoryManager::OnGettingTool, [this](Tool::ToolTypes) { ReevaluateBreakable(); });
}

void Vision::ClearEvents() {
    // SetEvents does not undo this: casting needs both the rays and _isActive switched on again,
    // as Enable does.
    Disable();
    _wiring.Reset();
}

// The handlers are lambdas, which the event cannot skip once this component is gone.
void Vision::OnDestroy() { _wiring.Reset(); }

} // namespace fp
