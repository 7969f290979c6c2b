/*
 * Lets the player draw cables by dragging their free ends, and counts down the ones still loose.
 * Entering the puzzle enables the ends' colliders, which a press needs before it starts a drag.
 * Update then extends the spline until the end is near its socket and reports to OnCableFinished,
 * which finishes the puzzle when the count reaches zero. Leaving early resets the count and the
 * cables together, while LoadOpenState shows the solved result directly.
 */
#include "world/ConnectCablesMiniGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibrary.h"
#include "world/SplineMesh.h"

namespace fp {

FP_REGISTER(SplineTouchPoint);
FP_REGISTER(ConnectCablesMiniGame);
FP_REGISTER(ConnectCablesMiniGameUI);

namespace {
float SquaredDistance(const Vector3& a, const Vector3& b) { return glm::dot(a - b, a - b); }
} // namespace

// --- A cable end --------------------------------------------------------------------------------

void SplineTouchPoint::Describe(TypeBuilder<SplineTouchPoint>& t) {
    t.Field("_cameraToInput", &SplineTouchPoint::_cameraToInput).Field("_miniGame", &SplineTouchPoint::_miniGame)
        .Field("_spline", &SplineTouchPoint::_spline).Field("_drawPointCollider", &SplineTouchPoint::_drawPointCollider)
        .Field("_targetPoint", &SplineTouchPoint::_targetPoint).Field("_startPoint", &SplineTouchPoint::_startPoint)
        .Field("_finishFx", &SplineTouchPoint::_finishFx).Field("_distance", &SplineTouchPoint::_distance)
        .Field("_isDragged", &SplineTouchPoint::_isDragged);
}

void SplineTouchPoint::Start() {
    // Clear later puts the end back at this position, so it relies on Start having run.
    _startPosition = _lastPosition = GetTransform().Position();
    AddPoint(_lastPosition);
}

void SplineTouchPoint::AddPoint(const Vector3& point) {
    SplineMesh* spline = _spline.Get();
    if (!spline) return;
    std::vector<SplinePoint> points = spline->Points();
    // Earlier points get full size and the new one size 0, so the cable tapers to its tip: after a
    // third point the sizes are 1, 1, 0.
    for (SplinePoint& p : points) p.size = 1;
    points.push_back({point, {0, 1, 0}, 0});
    spline->SetPoints(std::move(points));
    spline->Rebuild();
}

void SplineTouchPoint::EnableCollider() {
    if (_drawPointCollider) _drawPointCollider->SetEnabled(true);
}

void SplineTouchPoint::Clear() {
    // The cable restarts at _startPoint when there is one, while the draggable end returns to
    // where it stood at Start. _lastPosition follows the cable, so the next point is measured from
    // there.
    const Vector3 start = _startPoint ? _startPoint->Position() : _startPosition;
    if (SplineMesh* spline = _spline.Get()) {
        spline->SetPoints({{start, {0, 1, 0}, 1}});
        spline->Rebuild();
    }
    _lastPosition = start;
    _isDragged = false;
    GetTransform().SetPosition(_startPosition);
    if (_drawPointCollider) _drawPointCollider->SetEnabled(false);
}

void SplineTouchPoint::Hide() {
    if (_startPoint) _startPoint->GetGameObject().SetActive(false);
    if (_targetPoint) _targetPoint->GetGameObject().SetActive(false);
}

void SplineTouchPoint::OnPointerDown() {
    // The collider doubles as permission to drag. It is off before the puzzle is entered through
    // EnableCollider again after a Clear, and off once the cable is plugged in, so a finished end
    // cannot be counted twice.
    if (_drawPointCollider && _drawPointCollider->Enabled()) _isDragged = true;
}

void SplineTouchPoint::OnPointerUp() {
    // Drag clears the flag on plugging in, so the release that follows does nothing. An earlier
    // release leaves the cable as drawn, and a new press continues from it.
    if (!_isDragged) return;
    _isDragged = false;
    if (_finishFx) _finishFx->SetActive(true);
}

void SplineTouchPoint::Update() {
    if (_isDragged) Drag();
}

// The cable grows only while the end moves sideways; straight up or down holds it in place.
void SplineTouchPoint::Drag() {
    const Camera* camera = _cameraToInput.Get();
    if (!camera) return;
    const Vector2 pointer = MiniGame::PrimaryPointer().position;
    Transform& end = GetTransform();
    // The end jumps to the pointer first; the checks below put it back at _lastPosition if the
    // move is not allowed.
    end.SetPosition(camera->ScreenToWorldPoint(pointer, _distance));
    const float across = pointer.x / static_cast<float>(Screen::Width());
    // On a screen 1920 wide the pointer works from x 350 to 1620. Outside that band the method
    // returns early, so the end cannot plug in either.
    if (across < MinMouseX || across > MaxMouseX) {
        end.SetPosition(_lastPosition);
        return;
    }
    // The threshold is squared, about 0.032 units. A move of 0.04 straight up passes it (0.0016)
    // but has no side step, so it is undone. Shorter moves stand without adding a point.
    if (SquaredDistance(end.Position(), _lastPosition) > DistanceToCreatePoint) {
        if (std::abs(end.Position().x - _lastPosition.x) < MinSideStep) {
            end.SetPosition(_lastPosition);
            return;
        }
        AddPoint(end.Position());
        _lastPosition = end.Position();
    }
    // Also tested on moves too short to add a point. The reach is about 0.11 units, the root of
    // 0.012.
    if (!_targetPoint || !Connects(SquaredDistance(end.Position(), _targetPoint->Position()))) return;
    // Dragging stops and the collider goes off before the puzzle hears of it, because
    // OnCableFinished may finish the whole game at once. The last point sits exactly on the
    // socket, closing the small remaining gap.
    _isDragged = false;
    if (_finishFx) _finishFx->SetActive(true);
    AddPoint(_targetPoint->Position());
    if (_drawPointCollider) _drawPointCollider->SetEnabled(false);
    if (ConnectCablesMiniGame* game = _miniGame.Get()) game->OnCableFinished();
}

void ConnectCablesMiniGameUI::Awake() {
    MiniGameUI::Awake();
    SetTexts("MiniGame_Cables_Header", "MiniGame_Cables_Rules");
}

// --- The puzzle ---------------------------------------------------------------------------------

void ConnectCablesMiniGame::Describe(TypeBuilder<ConnectCablesMiniGame>& t) {
    t.Field("_notConnectedFX", &ConnectCablesMiniGame::_notConnectedFX).Field("_touchPoints", &ConnectCablesMiniGame::_touchPoints)
        .Field("_cabelSpline", &ConnectCablesMiniGame::_cabelSpline).Field("_tutorialFinger", &ConnectCablesMiniGame::_tutorialFinger)
        .Field("_connectCableSound", &ConnectCablesMiniGame::_connectCableSound).Field("_finishSound", &ConnectCablesMiniGame::_finishSound)
        .Field("_audioSource", &ConnectCablesMiniGame::_audioSource).Field("_targetCount", &ConnectCablesMiniGame::_targetCount)
        .Field("_currentCount", &ConnectCablesMiniGame::_currentCount);
}

// _targetCount is set apart from _touchPoints, so the two must agree: three targets with two ends
// would leave the count at 1.
void ConnectCablesMiniGame::Awake() { _currentCount = _targetCount; }

void ConnectCablesMiniGame::Buzz(bool on) {
    AudioSource* buzz = _audioSource.Get();
    if (!buzz) return;
    // Stopping does not depend on the sound setting; only starting does.
    if (!on) buzz->Stop();
    else if (SoundOn() && buzz->IsActiveAndEnabled()) buzz->Play();
}

void ConnectCablesMiniGame::EnableMiniGame() {
    MiniGame::EnableMiniGame();
    Buzz(true);
    if (_notConnectedFX) _notConnectedFX->SetActive(true);
}

bool ConnectCablesMiniGame::TryToEnterMiniGame() {
    // A refused entry leaves the sparks and the buzz as they were.
    if (!MiniGame::TryToEnterMiniGame()) return false;
    Buzz(false);
    if (_notConnectedFX) _notConnectedFX->SetActive(false);
    if (_tutorialFinger) _tutorialFinger->SetActive(true);
    // Clearing first keeps a second entry from connecting the exit handler twice.
    _windowWiring.Reset();
    if (auto* window = _ui ? _ui->GetComponentInChildren<MiniGameUI>(true) : nullptr)
        _windowWiring.Add(window->OnExitMiniGamePressed, this, &ConnectCablesMiniGame::OnExitMiniGame);
    for (auto& end : _touchPoints)
        if (end) end->EnableCollider();
    if (_tutorialFinger) StartRoutine(BraskLibrary::Deactivate(_tutorialFinger, FingerTime));
    return true;
}

void ConnectCablesMiniGame::OnCableFinished() {
    --_currentCount;
    PlayOnce(_audioSource.Get(), _connectCableSound);
    LightPulse();
    // With two cables the first takes the count from 2 to 1 and stops here; the second reaches 0
    // and finishes.
    if (_currentCount > 0) return;
    OnFinishMiniGame();
    PlayOnce(_audioSource.Get(), _finishSound);
}

void ConnectCablesMiniGame::OnFinishMiniGame() {
    // From here the window's exit button can no longer reach OnExitMiniGame, which would wipe the
    // finished cables and bring the sparks back.
    _windowWiring.Reset();
    MiniGame::OnFinishMiniGame();
    if (_notConnectedFX) _notConnectedFX->SetActive(false);
    if (_interactionCollider) _interactionCollider->SetEnabled(false);
    OnCompleteMiniGame.Raise(QuestActionTypes::ConnectCabels);
}

void ConnectCablesMiniGame::LoadOpenState() {
    MiniGame::LoadOpenState();
    if (_cabelSpline) _cabelSpline->SetActive(true);
    for (auto& end : _touchPoints)
        if (end) {
            // The markers are objects of their own, so they are hidden as well as the end.
            end->Hide();
            end->GetGameObject().SetActive(false);
        }
    if (_notConnectedFX) _notConnectedFX->SetActive(false);
    Buzz(false);
}

void ConnectCablesMiniGame::OnExitMiniGame() {
    if (_notConnectedFX) _notConnectedFX->SetActive(true);
    Buzz(true);
    if (_interactionCollider) _interactionCollider->SetEnabled(true);
    _windowWiring.Reset();
    // Progress is thrown away before the base class leaves the puzzle, so the next entry starts
    // with every cable loose.
    ClearMiniGameProgress();
    MiniGame::ExitMiniGame();
}

void ConnectCablesMiniGame::ClearMiniGameProgress() {
    // Count and cables must be reset together. Keeping a count of 1 after clearing two cables
    // would finish the puzzle with one still loose.
    _currentCount = _targetCount;
    for (auto& end : _touchPoints)
        if (end) end->Clear();
}

} // namespace fp
