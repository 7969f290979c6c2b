/*
 * Runs a puzzle in which batteries are dragged from a panel into matching slots. A press on a
 * Battery goes to OnBatteryPressed, Update moves the battery with the pointer, and the release
 * goes through Drop to either Return or a delayed PlaceEffect. PlaceEffect counts the seated
 * batteries down and finishes the puzzle at zero. Entering turns the batteries' colliders on, and
 * leaving sends them home and restores the count. The exit button is hidden during a drag and
 * comes back after it.
 */
#include "world/BatteryMiniGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(Battery);
FP_REGISTER(BatteryMiniGame);
FP_REGISTER(BatteryMiniGameUI);

// --- A battery --------------------------------------------------------------------------------

void Battery::Describe(TypeBuilder<Battery>& t) {
    t.Field("_miniGame", &Battery::_miniGame).Field("_dragCollider", &Battery::_dragCollider)
        .Field("_fxOnPlacing", &Battery::_fxOnPlacing).Field("_batteryNum", &Battery::_batteryNum);
}

// The home place is read here, before a drag or a slot can change the parent; Return relies on it.
void Battery::Awake() {
    _defaultParent = Handle<Transform>(GetTransform().Parent());
    _defaultPos = GetTransform().LocalPosition();
}

void Battery::OnPointerDown() {
    Collider* collider = _dragCollider.Get();
    if (!collider || !collider->Enabled()) return;
    // A battery that seats keeps its collider off and so cannot be picked up again; a missed drop
    // turns it back on through Return.
    collider->SetEnabled(false);
    if (BatteryMiniGame* game = _miniGame.Get()) game->OnBatteryPressed(_batteryNum);
}

void Battery::Return(bool shouldEnableCollider) {
    // A slide still running would go on writing the position against the new one.
    StopAllRoutines();
    GetTransform().SetParent(_defaultParent.Get(), true);
    // An inactive object is put in place at once instead of being animated.
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&GetTransform()), _defaultPos, AnimationTime));
    else GetTransform().SetLocalPosition(_defaultPos);
    if (_dragCollider) _dragCollider->SetEnabled(shouldEnableCollider);
}

void BatteriesTransforms::Describe(TypeBuilder<BatteriesTransforms>& t) {
    t.Field("Batteries", &BatteriesTransforms::Batteries).Field("TargetPoints", &BatteriesTransforms::TargetPoints);
}

// --- The window -------------------------------------------------------------------------------

void BatteryMiniGameUI::Describe(TypeBuilder<BatteryMiniGameUI>& t) {
    t.Field("_exitButton", &BatteryMiniGameUI::_exitButton);
    t.Method("EnableExitButton", &BatteryMiniGameUI::EnableExitButton);
}

void BatteryMiniGameUI::Awake() {
    MiniGameUI::Awake();
    SetTexts("MiniGame_Battery_Header", "MiniGame_Battery_Rules");
    // Both the hidden and the shown position are worked out from this one, so it is read before
    // the first slide.
    if (_exitButton) _defaultExitButtonPos = _exitButton->anchoredPosition;
}

namespace {
// Slides the rectangle in a straight line over `time`. The handle is tested again after each wait
// because the button may be destroyed between frames.
Routine SlideAnchored(Handle<RectTransform> rect, Vector2 to, float time) {
    if (!rect) co_return;
    const Vector2 from = rect->anchoredPosition;
    for (float r = 0; r < 1; r += Time::deltaTime() / time) {
        if (!rect) co_return;
        rect->anchoredPosition = from + (to - from) * r;
        co_await NextFrame{};
    }
    // The loop stops short of the end, so the exact target is written here; ExitButtonShown
    // compares for equality and depends on it.
    if (rect) rect->anchoredPosition = to;
}
} // namespace

void BatteryMiniGameUI::MoveExitButton(Vector2 to) {
    // Stops the earlier slide so that two never pull the button in different directions.
    StopRoutine(_exitMove);
    if (_exitButton) _exitMove = StartRoutine(SlideAnchored(_exitButton, to, AnimationTime));
}

void BatteryMiniGameUI::DisableExitButton() {
    MoveExitButton(_defaultExitButtonPos + Vector2(HiddenOffsetX, 0));
    _lastDisableTime = Time::time();
}

void BatteryMiniGameUI::EnableExitButtonDelayed(float delay) {
    _lastDelay = delay;
    Invoke("EnableExitButton", delay);
}

void BatteryMiniGameUI::EnableExitButton() {
    // Hidden at 10.0 and dropped at 10.5 with a delay of 0.3, the call comes at 10.8, and 0.3 <
    // 0.8 shows the button. If another battery was grabbed at 10.6, just 0.2 has passed and the
    // button stays hidden.
    if (!(_lastDelay < Time::time() - _lastDisableTime)) return; // hidden again since
    MoveExitButton(_defaultExitButtonPos);
}

bool BatteryMiniGameUI::ExitButtonShown() const { return _exitButton && _exitButton->anchoredPosition == _defaultExitButtonPos; }

// --- The puzzle -------------------------------------------------------------------------------

void BatteryMiniGame::Describe(TypeBuilder<BatteryMiniGame>& t) {
    t.Field("_batteriesPanel", &BatteryMiniGame::_batteriesPanel).Field("_batteries", &BatteryMiniGame::_batteries)
        .Field("_cameraToInput", &BatteryMiniGame::_cameraToInput).Field("_distanceToApply", &BatteryMiniGame::_distanceToApply)
        .Field("_offLight", &BatteryMiniGame::_offLight).Field("_onLight", &BatteryMiniGame::_onLight)
        .Field("_tutorialFinger", &BatteryMiniGame::_tutorialFinger).Field("_finishFx", &BatteryMiniGame::_finishFx)
        .Field("_placeBatterySound", &BatteryMiniGame::_placeBatterySound).Field("_audioSource", &BatteryMiniGame::_audioSource)
        .Field("_targetCount", &BatteryMiniGame::_targetCount).Field("_isDragged", &BatteryMiniGame::_isDragged);
}

Battery* BatteryMiniGame::BatteryAt(int num) const {
    // Gives null for a number outside the list as well as for a battery that is gone, so callers
    // test the result once.
    return num >= 0 && num < static_cast<int>(_batteries.Batteries.size()) ? _batteries.Batteries[static_cast<size_t>(num)].Get() : nullptr;
}

void BatteryMiniGame::ReturnAll(bool enableColliders) {
    for (auto& b : _batteries.Batteries)
        if (b) b->Return(enableColliders);
}

void BatteryMiniGame::Awake() {
    // Set before the early return, so the count is right even without a panel. It is the list's
    // size, empty entries included.
    _targetCount = static_cast<int>(_batteries.Batteries.size());
    if (!_batteriesPanel) return;
    _panelDefaultPos = _batteriesPanel->LocalPosition();
    // The panel waits 2 units below its scene position, and entering the puzzle raises it from
    // there.
    _batteriesPanel->SetLocalPosition(_panelDefaultPos + Offset);
}

bool BatteryMiniGame::TryToEnterMiniGame() {
    // If the base class refuses entry, nothing here has been changed yet.
    if (!MiniGame::TryToEnterMiniGame()) return false;
    auto* window = _ui ? _ui->GetComponentInChildren<BatteryMiniGameUI>(true) : nullptr;
    _batteryUI = Handle<BatteryMiniGameUI>(window);
    if (_batteriesPanel) _batteriesPanel->GetGameObject().SetActive(true);
    if (_tutorialFinger) _tutorialFinger->SetActive(true);
    // Leaving turned the colliders off, so they must come back on before a battery can be pressed.
    ReturnAll(true);
    // Clears the wiring of an earlier visit so that one press of the exit button is handled once.
    _windowWiring.Reset();
    if (window) _windowWiring.Add(window->OnExitMiniGamePressed, this, &BatteryMiniGame::OnExitMiniGame);
    if (_batteriesPanel) StartRoutine(BraskLibrary::LocalLinearMovement(_batteriesPanel, _panelDefaultPos, AnimationTime));
    if (_tutorialFinger) StartRoutine(BraskLibrary::Deactivate(_tutorialFinger, FingerTime));
    return true;
}

void BatteryMiniGame::OnBatteryPressed(int num) {
    // One battery is dragged at a time; a second press must not change the number that Update is
    // following.
    if (_isDragged) return;
    _isDragged = true;
    if (_batteryUI) _batteryUI->DisableExitButton();
    _draggedNumber = num;
    LightPulse();
}

void BatteryMiniGame::Update() {
    MiniGame::Update();
    if (!_isDragged) return;
    const Pointer pointer = PrimaryPointer();
    Battery* battery = BatteryAt(_draggedNumber);
    if (battery && _cameraToInput) {
        // Stops a slide home that is still running, which would otherwise fight the pointer for
        // the position.
        battery->StopAllRoutines();
        // On a screen 1920 wide, x stays between 480 and 1440; y is not limited.
        const Vector2 at{ClampX(pointer.position.x, static_cast<float>(Screen::Width())), pointer.position.y};
        battery->GetTransform().SetPosition(_cameraToInput->ScreenToWorldPoint(at, DragDepth));
    }
    // Tested after the move, so Drop measures from the point of release.
    if (!pointer.up) return;
    _isDragged = false;
    if (_batteryUI) _batteryUI->EnableExitButtonDelayed(ExitButtonDelay);
    Drop(_draggedNumber);
    LightPulse();
}

void BatteryMiniGame::Drop(int num) {
    // Battery and slot share the same number. A battery with no slot goes home, as does one
    // dropped too far away.
    Battery* battery = BatteryAt(num);
    if (!battery) return;
    Transform* slot = num < static_cast<int>(_batteries.TargetPoints.size()) ? _batteries.TargetPoints[static_cast<size_t>(num)].Get() : nullptr;
    const Vector3 d = slot ? battery->GetTransform().Position() - slot->Position() : Vector3{1e6f, 0, 0};
    // The limit is a squared distance: the default 0.01 means nearer than 0.1 units, and exactly
    // 0.01 does not seat.
    if (!slot || !Seats(glm::dot(d, d), _distanceToApply)) {
        battery->Return(true);
        return;
    }
    Transform& t = battery->GetTransform();
    t.SetParent(slot, true);
    // An inactive battery skips the settling slides, but its effect is still scheduled below and
    // it still counts.
    if (battery->GetGameObject().ActiveInHierarchy()) {
        battery->StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&t), {0, 0, 0}, AnimationTime));
        battery->StartRoutine(BraskLibrary::RotateLocalEuler(Handle<Transform>(&t), {0, 0, 0}, AnimationTime));
    }
    // The effect belongs to the battery dropped now, whatever is grabbed before it shows.
    Invoke("PlaceEffect", AnimationTime, [this, num] { PlaceEffect(num); });
}

// Runs once the battery has had time to settle, and is the step that counts it as seated. With
// three batteries the count goes 2, 1, 0, and the third call lights the machine and finishes.
void BatteryMiniGame::PlaceEffect(int num) {
    Battery* battery = BatteryAt(num);
    if (battery) {
        if (battery->_fxOnPlacing) battery->_fxOnPlacing->Play();
        if (battery->GetGameObject().ActiveInHierarchy())
            battery->StartRoutine(BraskLibrary::PopScale(Handle<Transform>(&battery->GetTransform()), Battery::AnimationTime, true));
    }
    PlayOnce(_audioSource.Get(), _placeBatterySound);
    LightPulse();
    if (--_targetCount > 0) return;
    if (_offLight) _offLight->SetActive(false);
    if (_onLight) _onLight->SetActive(true);
    if (_finishFx) _finishFx->Play();
    OnFinishMiniGame();
}

void BatteryMiniGame::OnFinishMiniGame() {
    MiniGame::OnFinishMiniGame();
    if (AudioSource* hum = _audioSource.Get(); hum && SoundOn()) {
        hum->loop = true;
        hum->Play();
    }
    // Raised last, when the base class has already finished the puzzle and the hum has been
    // started.
    OnCompleteMiniGame.Raise(QuestActionTypes::InsertItems);
}

// Puts the puzzle straight into its solved state: same lights, batteries in their slots and the
// hum, but without slides, placing effects or the completion event.
void BatteryMiniGame::LoadOpenState() {
    MiniGame::LoadOpenState();
    if (_offLight) _offLight->SetActive(false);
    if (_onLight) _onLight->SetActive(true);
    if (_batteriesPanel) {
        _batteriesPanel->GetGameObject().SetActive(true);
        _batteriesPanel->SetLocalPosition(_panelDefaultPos);
    }
    // Stops at the shorter list, so a battery without a slot stays where it is.
    for (size_t i = 0; i < _batteries.Batteries.size() && i < _batteries.TargetPoints.size(); ++i) {
        Battery* battery = _batteries.Batteries[i].Get();
        Transform* slot = _batteries.TargetPoints[i].Get();
        if (!battery || !slot) continue;
        battery->GetTransform().SetParent(slot, false);
        battery->GetTransform().SetLocalPosition({0, 0, 0});
        battery->GetTransform().SetLocalEulerAngles({0, 0, 0});
        // Keeps a battery that is already in its slot from being dragged out.
        if (battery->_dragCollider) battery->_dragCollider->SetEnabled(false);
    }
    _targetCount = 0;
    if (AudioSource* hum = _audioSource.Get(); hum && SoundOn() && hum->GetGameObject().ActiveInHierarchy()) {
        hum->loop = true;
        hum->Play();
    }
}

void BatteryMiniGame::OnExitMiniGame() {
    // Colliders stay off between visits; TryToEnterMiniGame turns them on again.
    ReturnAll(false);
    // Lets the player interact with the machine again after leaving.
    if (_interactionCollider) _interactionCollider->SetEnabled(true);
    _windowWiring.Reset();
    ClearMiniGameProgress();
    MiniGame::ExitMiniGame();
}

void BatteryMiniGame::ClearMiniGameProgress() {
    // A seat still settling when the puzzle is left must not count toward the next visit.
    CancelInvoke("PlaceEffect");
    _isDragged = false;
    if (_batteriesPanel) {
        StartRoutine(BraskLibrary::LocalLinearMovement(_batteriesPanel, _panelDefaultPos + Offset, AnimationTime));
        // Waits twice the slide's time, so the panel is down before it is hidden.
        StartRoutine(BraskLibrary::Deactivate(Handle<GameObject>(&_batteriesPanel->GetGameObject()), 2 * AnimationTime));
    }
    ReturnAll(false);
    // Seated batteries were sent home too, so the count starts over: leaving with two of three
    // placed sets it back to 3.
    _targetCount = static_cast<int>(_batteries.Batteries.size());
}

} // namespace fp
