/*
 * Holds the shared life cycle of the close-up puzzles and their window. Entry checks the
 * conditions, pauses the game, enables the close-up camera and creates the window; exit and finish
 * both go through CloseView and differ in whether the puzzle counts as finished. While the view is
 * open, Update casts a ray for a press and hands press and release to the same part. Derived games
 * extend the virtual methods and call back into these.
 */
#include "world/MiniGame.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "foundation/GameController.h"
#include "foundation/Settings.h"
#include "foundation/TimeSystem.h"
#include "foundation/VibrateSystem.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/PCInputHelper.h"
#include "player/PlayerManager.h"
#include "progression/QuestSystem.h"
#include "screens/SoundSystem.h"
#include "world/MiniGameUI.h"

namespace fp {

FP_REGISTER(MiniGame);
FP_REGISTER(MiniGameUI);

namespace {
// How far into the close-up a press looks for a part.
constexpr float PointerReach = 50.0f;
} // namespace

void MiniGameItemNeeds::Describe(TypeBuilder<MiniGameItemNeeds>& t) {
    t.Field("IsDeleteItemsOnFinish", &MiniGameItemNeeds::IsDeleteItemsOnFinish).Field("Items", &MiniGameItemNeeds::Items)
        .Field("Counts", &MiniGameItemNeeds::Counts);
}

// Each item is checked on its own against the count at the same index, and entries beyond the
// shorter list are ignored. Needing 2 and 1 while holding 2 and 0 fails at the second pair; empty
// lists pass.
bool MiniGameItemNeeds::AreHeld(const std::function<int(const Item*)>& heldCount) const {
    for (size_t i = 0; i < Items.size() && i < Counts.size(); ++i)
        if (heldCount(Items[i]) < Counts[i]) return false;
    return true;
}

void MiniGameTimeNeed::Describe(TypeBuilder<MiniGameTimeNeed>& t) {
    t.Field("StartHour", &MiniGameTimeNeed::StartHour).Field("EndHour", &MiniGameTimeNeed::EndHour);
}

void MiniGame::Describe(TypeBuilder<MiniGame>& t) {
    t.Field("_camera", &MiniGame::_camera).Field("_closeUpLightAnimator", &MiniGame::_closeUpLightAnimator)
        .Field("_interactionCollider", &MiniGame::_interactionCollider).Field("_miniGameUITemplate", &MiniGame::_miniGameUITemplate)
        .Field("ThoughtNotReady_Code", &MiniGame::ThoughtNotReady_Code).Field("_useInventoryCheck", &MiniGame::_useInventoryCheck)
        .Field("_itemsToCheck", &MiniGame::_itemsToCheck).Field("_useTimeCheck", &MiniGame::_useTimeCheck)
        .Field("_timeNeed", &MiniGame::_timeNeed).Field("_ui", &MiniGame::_ui).Field("_isFinished", &MiniGame::_isFinished);
}

void MiniGame::SetEvents() {
    // Resetting before adding keeps a repeated call from connecting the quest handler twice.
    _wiring.Reset();
    _wiring.Add(QuestSystem::OnNewQuest, this, &MiniGame::OnNewQuest);
}

void MiniGame::ClearEvents() { _wiring.Reset(); }

void MiniGame::EnableMiniGame() {
    if (_interactionCollider) _interactionCollider->SetEnabled(true);
}

bool MiniGame::TryToEnterMiniGame() {
    // The refusals all come before the first change to the game, so a false result leaves the
    // pause, camera and collider as they were.
    if (_isFinished || IsOpen()) return false;
    if (_useInventoryCheck) {
        if (_itemsToCheck.Items.size() != _itemsToCheck.Counts.size())
            Log::Warning("MiniGame {}: {} items needed but {} counts", GetGameObject().Name(), _itemsToCheck.Items.size(),
                         _itemsToCheck.Counts.size());
        InventoryManager* inventory = PlayerManager::Instance() ? PlayerManager::Instance()->Inventory() : nullptr;
        // Without an inventory each item counts as 0, so a need of 1 or more refuses entry.
        const auto held = [inventory](const Item* item) { return inventory ? inventory->GetItemCount(item) : 0; };
        if (!_itemsToCheck.AreHeld(held)) return false;
    }
    if (_useTimeCheck) {
        const TimeSystem* clock = TimeSystem::Instance();
        // A time need cannot be met without a clock, so a missing TimeSystem refuses entry too.
        if (!clock || !_timeNeed.IsOpenAt(clock->ActiveHour())) return false;
    }
    if (auto* cursor = PCInputHelper::Current()) cursor->EnableMouseCursor();
    GameController::Pause();
    if (_camera) _camera->SetEnabled(true);
    if (_closeUpLightAnimator) _closeUpLightAnimator->SetBool(AppearState, true);
    // CloseView does not turn this back on; that takes EnableMiniGame or the exit of a derived
    // game.
    if (_interactionCollider) _interactionCollider->SetEnabled(false);
    Engine& engine = Engine::Current();
    GameObject* root = PlayerManager::Instance() ? PlayerManager::Instance()->UIRoot() : nullptr;
    _ui = engine.Instantiate(_miniGameUITemplate, root ? &root->GetTransform() : nullptr);
    if (!_ui) Log::Error("MiniGame {}: the window template \"{}\" is missing", GetGameObject().Name(), _miniGameUITemplate);
    OnStartMiniGame.Raise();
    // Pausing dropped the frame rate; the puzzle is played, so it gets the player's rate back.
    if (const Settings* settings = Settings::Instance()) Time::SetTargetFrameRate(settings->Data.FPS);
    return true;
}

// Exit and finish both end here; the safe runs both on success, and a window destroyed already
// reads as gone, so the second pass only resumes the game again.
void MiniGame::CloseView() {
    if (GameObject* window = _ui.Get()) Object::Destroy(window);
    _ui.Reset();
    _pressedPart.Reset();
    if (auto* cursor = PCInputHelper::Current()) cursor->DisableMouseCursor();
    GameController::Resume();
    if (_camera) _camera->SetEnabled(false);
    if (_closeUpLightAnimator) _closeUpLightAnimator->SetBool(AppearState, false);
}

// _isFinished is left alone, so an abandoned puzzle can be entered again.
void MiniGame::ExitMiniGame() {
    CloseView();
    OnExitMiniGameEvent.Raise();
}

void MiniGame::OnFinishMiniGame() {
    // Set before the event goes out, so a listener that tries to enter again is refused.
    _isFinished = true;
    CloseView();
    OnFinishMiniGameEvent.Raise();
}

// Restores a puzzle solved earlier: it marks the end state directly, raising no finish event and
// leaving pause and cursor alone.
void MiniGame::LoadOpenState() {
    _isFinished = true;
    if (_camera) _camera->SetEnabled(false);
    if (_interactionCollider) _interactionCollider->SetEnabled(false);
}

MiniGameUI* MiniGame::WindowUI() const {
    GameObject* window = _ui.Get();
    return window ? window->GetComponentInChildren<MiniGameUI>(true) : nullptr;
}

MiniGame::Pointer MiniGame::PrimaryPointer() {
    Pointer p;
    // The first finger takes priority over the mouse, which is read only when there are no
    // touches.
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        p.position = touch.position;
        p.down = touch.phase == TouchPhase::Began;
        p.up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A lifted or cancelled finger counts as released in that same frame, so held and up are
        // never both true for touch.
        p.held = !p.up;
        return p;
    }
    p.position = Input::mousePosition();
    p.down = Input::GetMouseButtonDown(0);
    p.up = Input::GetMouseButtonUp(0);
    p.held = Input::GetMouseButton(0);
    return p;
}

void MiniGame::Update() {
    if (!IsOpen()) return;
    const Pointer pointer = PrimaryPointer();
    if (pointer.down && _camera) {
        Vector3 origin, direction;
        _camera->ScreenPointToRay(pointer.position, origin, direction);
        RaycastHit hit;
        // Collide makes the ray report trigger colliders too, so a part may use one as its press
        // area.
        const bool got = Physics::Raycast(origin, direction, hit, PointerReach, Physics::AllLayers, QueryTriggerInteraction::Collide);
        if (got && hit.collider) {
            GameObject& part = hit.collider->GetGameObject();
            // Remembering the part sends the release to where the press began, even when the
            // pointer has since moved off it.
            _pressedPart = Handle<GameObject>(&part);
            if (auto* target = part.GetComponent<IMiniGamePointerTarget>()) target->OnPointerDown();
        }
    }
    if (pointer.up) {
        // The handle gives null if the part was destroyed during the press, and the release is
        // then dropped.
        if (GameObject* part = _pressedPart.Get())
            if (auto* target = part->GetComponent<IMiniGamePointerTarget>()) target->OnPointerUp();
        _pressedPart.Reset();
    }
}

bool MiniGame::SoundOn() { return !Settings::Instance() || Settings::Instance()->Sound(); }

void MiniGame::PlayOnce(AudioSource* source, const AudioClip& clip, float volume) {
    if (source && clip && SoundOn()) source->PlayOneShot(clip, volume);
}

void MiniGame::LightPulse() {
    if (auto* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Light);
}

void MiniGame::MediumPulse() {
    if (auto* haptics = VibrateSystem::Instance()) haptics->TryToPulse(HapticPulseTypes::Medium);
}

// --- The window -------------------------------------------------------------------------------

void MiniGameUI::Describe(TypeBuilder<MiniGameUI>& t) {
    t.Field("_header", &MiniGameUI::_header).Field("_rules", &MiniGameUI::_rules).Field("_exit", &MiniGameUI::_exit);
    t.Method("OnExitMiniGameButtonPress", &MiniGameUI::OnExitMiniGameButtonPress);
}

// Derived windows must call this from their own Awake to get the exit label.
void MiniGameUI::Awake() {
    if (_exit) _exit->SetKey("Menu_Main_ExitGame");
}

void MiniGameUI::OnExitMiniGameButtonPress() {
    // The click comes first, as a handler of the event raised next may destroy this window.
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
    OnExitMiniGamePressed.Raise();
}

void MiniGameUI::SetTexts(const char* headerKey, const char* rulesKey) {
    if (_header) _header->SetKey(headerKey);
    if (_rules) _rules->SetKey(rulesKey);
}

} // namespace fp
