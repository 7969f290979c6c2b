/*
 * Runs placement of a structure as a mode. EnableBuildingMode spawns a preview, Update drags and
 * turns it towards the player's look point, and OnBuild swaps it for the real structure.
 * Confirming, pausing, pressing cancel and walking off go through OnCancel, which tears the
 * preview down and then tells the player and the listeners. _isBuildingModeActive gates these
 * steps, and the preview is held by handles that are looked up again at each use. SetView has to
 * come before SetEvents, or the view's buttons stay unconnected.
 */
#include "world/BuildingHandler.h"

#include "economy/ShopUI.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "foundation/GameController.h"
#include "foundation/Initializer.h"
#include "items/InventoryView.h"
#include "player/PlayerManager.h"
#include "player/Vision.h"
#include "world/BuildingControlView.h"
#include "world/BuildingDummy.h"

namespace fp {

FP_REGISTER(BuildingHandler);

void BuildingHandler::Describe(TypeBuilder<BuildingHandler>& t) {
    t.Field("_buildedObjectsTemplates", &BuildingHandler::_buildedObjectsTemplates)
        .Field("_buildedObjectsDummiesTemplates", &BuildingHandler::_buildedObjectsDummiesTemplates)
        // The state dump's names from before the preview existed.
        .Field("_type", &BuildingHandler::_currentBuildingType)
        .Field("_isBuildingMode", &BuildingHandler::_isBuildingModeActive)
        .Field("_targetYaw", &BuildingHandler::_targetYaw)
        .Field("_isRotating", &BuildingHandler::_isRotating)
        .Field("_rotateSpeed", &BuildingHandler::_rotateSpeed)
        .Field("_builtCount", &BuildingHandler::_builtCount);
}

namespace {

// Only the presence of this key is tested, not its value. Renaming it would make installs that
// already reported send the event again.
constexpr const char* FirstCraftMarker = "AnalyticFirstCraft";

// The first structure of an install, once the base tutorial is behind the player.
void ReportFirstCraft() {
    const GameController* game = GameController::Instance();
    if (!game || game->IsTutorial || !Services::Installed()) return;
    Preferences& prefs = Services::Prefs();
    // With the tutorial key absent nothing is written, so a later build can still report. Once
    // past this check the marker is stored before the event goes out, which keeps it to one
    // report.
    if (prefs.HasKey(FirstCraftMarker) || !prefs.HasKey(Initializer::AnalyticFTUETutorial)) return;
    prefs.SetInt(FirstCraftMarker, 1);
    OutsideServices::Analytics().DesignEvent("First_Craft", 1);
}

} // namespace

void BuildingHandler::Awake() {
    _vision = GetGameObject().GetComponentInParent<Vision>();
    // Calls DisableBuildingMode directly rather than OnCancel, so reaching the off state at
    // startup raises no cancel event.
    Invoke("DisableBuildingMode", 0.3f, [this] { DisableBuildingMode(); });
}

void BuildingHandler::OnDestroy() { ClearEvents(); }

void BuildingHandler::SetEvents() {
    // Dropping old connections first lets SetEvents run repeatedly without a handler firing twice.
    ClearEvents();
    if (BuildingControlView* view = _view.Get()) {
        _wiring.Add(view->OnStartRotate, this, &BuildingHandler::OnStartRotate);
        _wiring.Add(view->OnStopRotate, this, &BuildingHandler::OnStopRotate);
        _wiring.Add(view->OnCancel, this, &BuildingHandler::OnCancel);
    }
    // Pause ends in OnCancel, which returns at once when nothing is being placed, so opening these
    // windows at other times has no effect here.
    _wiring.Add(InventoryView::OnOpenInventory, this, &BuildingHandler::Pause);
    _wiring.Add(ShopUI::OnOpenShop, this, &BuildingHandler::Pause);
}

void BuildingHandler::ClearEvents() { _wiring.Reset(); }

void BuildingHandler::SetView(BuildingControlView* view) { _view = view; }

float BuildingHandler::RealTime() const { return Time::realtimeSinceStartup(); }

const std::string* BuildingHandler::TemplateOf(const std::vector<std::string>& templates) const {
    // The enum value is the index, so both template lists must follow the enum's order:
    // LargeContainer is 3 and needs a fourth entry. A short list or an empty name gives a warning
    // and null.
    const size_t index = static_cast<size_t>(_currentBuildingType);
    if (index < templates.size() && !templates[index].empty()) return &templates[index];
    Log::Warning("BuildingHandler: no template for {}", EnumName(_currentBuildingType));
    return nullptr;
}

// --- Placing ---------------------------------------------------------------------------

void BuildingHandler::EnableBuildingMode(BuildingTypes type) {
    // A second start replaces the preview rather than leaving one behind.
    if (_isBuildingModeActive) DisableBuildingMode();
    _currentBuildingType = type;
    _isBuildingModeActive = true;
    // Starts the grace period during which Update does not cancel for distance.
    _buildingModeActivateTime = RealTime();
    _isRotating = false;
    if (Vision* vision = _vision.Get()) vision->EnableVision(VisionTypes::Building);
    if (BuildingControlView* view = _view.Get()) view->ShowBuildingButtons();

    const Vector3 at = _vision ? _vision->GetTransform().Position() : GetTransform().Position();
    const std::string* preview = TemplateOf(_buildedObjectsDummiesTemplates);
    GameObject* dummy = preview ? Engine::Current().Instantiate(*preview, nullptr, at, Quaternion(1, 0, 0, 0)) : nullptr;
    _currentDummy = dummy ? dummy->GetComponent<BuildingDummy>() : nullptr;
    if (dummy && !_currentDummy) Log::Warning("BuildingHandler: the preview \"{}\" has no BuildingDummy", *preview);
    // The preview has two parts: the root takes position and slope, its first child takes the yaw.
    // Without a child there is nothing to turn and OnBuild refuses.
    _rotationDummy = dummy && dummy->GetTransform().ChildCount() > 0 ? dummy->GetTransform().GetChild(0) : nullptr;
    // Starting from the child's present yaw keeps the preview from swinging round on its first
    // frames.
    _targetYaw = _rotationDummy ? _rotationDummy->LocalEulerAngles().y : 0;
    OnStartBuilding.Raise();
}

// OnBuild does not ask this itself, so a caller must check it before confirming.
bool BuildingHandler::IsReadyToBuild() const {
    const BuildingDummy* dummy = _currentDummy.Get();
    return _isBuildingModeActive && dummy && dummy->Condition();
}

void BuildingHandler::Update() {
    if (!_isBuildingModeActive) return;
    BuildingDummy* dummy = _currentDummy.Get();
    Vision* vision = _vision.Get();
    if (!dummy || !vision) return;
    Transform& preview = dummy->GetTransform();
    // Closes 30% of the remaining gap each frame: a gap of 1 becomes 0.7, then 0.49.
    preview.SetPosition(preview.Position() + (vision->Position() - preview.Position()) * FollowFactor);
    if (_isRotating) _targetYaw += _rotateSpeed * Sensivity;
    preview.SetEulerAngles(vision->Normal() * 90.0f);
    dummy->RefreshAngleCondition();
    if (Transform* turning = _rotationDummy.Get()) {
        Vector3 local = turning->LocalEulerAngles();
        // DeltaAngle takes the shorter way, so _targetYaw may grow past 360. From 350 towards 10
        // the difference is +20, and this frame turns 4 degrees.
        local.y += math::DeltaAngle(local.y, _targetYaw) * TurnFactor;
        turning->SetLocalEulerAngles(local);
    }
    if (RealTime() - _buildingModeActivateTime <= BuildingModeTimerToDisable) return;
    const Vector3 away = vision->GetTransform().Position() - preview.Position();
    // Both sides are squared, so the limit is about 13.4 units, measured from the vision object
    // itself and not from the point it looks at.
    if (glm::dot(away, away) > DistanceToDisableBuildingMode) OnCancel();
}

void BuildingHandler::OnBuild() {
    BuildingDummy* dummy = _currentDummy.Get();
    Transform* turning = _rotationDummy.Get();
    if (!dummy || !turning || !_isBuildingModeActive) return;
    const std::string* structure = TemplateOf(_buildedObjectsTemplates);
    GameObject* built = structure ? Engine::Current().Instantiate(*structure, nullptr) : nullptr;
    if (built) {
        built->SetName(*structure);
        Transform& place = built->GetTransform();
        // The pose is put together from both preview parts: position from the turning child, slope
        // from the root, and yaw copied onto the structure's own first child if it has one.
        place.SetPosition(turning->Position());
        place.SetEulerAngles(dummy->GetTransform().EulerAngles());
        if (place.ChildCount() > 0) {
            Transform* part = place.GetChild(0);
            Vector3 local = part->LocalEulerAngles();
            local.y = turning->LocalEulerAngles().y;
            part->SetLocalEulerAngles(local);
        }
        _lastBuilt = built;
        ++_builtCount;
        ReportFirstCraft();
    }
    // Runs even if no structure could be made, so placing ends either way. OnCancelBuilding
    // therefore also follows a successful build; _builtCount has already risen by then.
    OnCancel();
}

void BuildingHandler::OnCancel() {
    if (!_isBuildingModeActive) return;
    // The mode goes off before anyone is told, so a listener that calls OnCancel again returns at
    // the guard instead of recursing.
    DisableBuildingMode();
    if (PlayerManager* player = PlayerManager::Instance()) player->OnCancelBuilding();
    OnCancelBuilding.Raise();
}

// Can be called with nothing placed: each handle is checked, and both preview handles are cleared
// so that later calls find no preview.
void BuildingHandler::DisableBuildingMode() {
    _isBuildingModeActive = false;
    _isRotating = false;
    if (Vision* vision = _vision.Get()) vision->DisableVision(VisionTypes::Building);
    if (BuildingControlView* view = _view.Get()) view->HideBuildingButtons();
    if (BuildingDummy* dummy = _currentDummy.Get()) Object::Destroy(dummy->GetGameObject());
    _currentDummy.Reset();
    _rotationDummy.Reset();
}

} // namespace fp
