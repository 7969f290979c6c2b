/*
 * Runs the safe from drawing its code to swinging its door open. The saver loads or draws the code
 * and then tells the puzzle, which shows an already opened safe as open. On entering, the keys
 * come alive and the window gets the shuffled digits; each key switches itself off and reports its
 * number, and the puzzle collects the numbers until the entry is as long as the code. The verdict
 * follows after a short delay, and leaving early must cancel it. The saver's data has to be filled
 * before the puzzle reads its length or code.
 */
#include "world/SafeMiniGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/runner/Services.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"
#include "foundation/GameRecords.h"
#include "items/InventoryManager.h"
#include "items/Item.h"
#include "player/PlayerManager.h"
#include "world/PasswordGenerator.h"
#include "world/SafeParts.h"
#include "world/SafeSaver.h"

#include <algorithm>

namespace fp {

FP_REGISTER(SafeSaver);
FP_REGISTER(SafeMiniGame);
FP_REGISTER(LockButton);
FP_REGISTER(LockDisplayView);
FP_REGISTER(SafeMiniGameUI);

// --- The code -----------------------------------------------------------------------------------

bool PasswordGenerator::CheckPreviousNumbers(const std::vector<int>& password, int checkedNum) {
    return std::find(password.begin(), password.end(), checkedNum) == password.end();
}

std::vector<int> PasswordGenerator::GeneratePassword(int length) {
    if (length < MinLength || length > MaxLength) {
        Log::Warning("Safe: a code of {} digits cannot be drawn from 0..8 without repeats; {} used", length,
                     std::clamp(length, MinLength, MaxLength));
        length = std::clamp(length, MinLength, MaxLength);
    }
    std::vector<int> password;
    password.push_back(Random::Run().Range(1, 8));
    // The redraws end because a code of at most 9 digits never needs more than the nine distinct
    // values 0 to 8; without the clamp above, a length of 10 would loop forever.
    while (static_cast<int>(password.size()) < length) {
        int digit = Random::Run().Range(0, 8);
        while (!CheckPreviousNumbers(password, digit)) digit = Random::Run().Range(0, 8);
        password.push_back(digit);
    }
    return password;
}

// --- The record ---------------------------------------------------------------------------------

void SafeData::Describe(TypeBuilder<SafeData>& t) {
    t.Field("Code", &SafeData::Code).Field("CodeLength", &SafeData::CodeLength).Field("IsOpen", &SafeData::IsOpen);
}

void SafeSaver::Describe(TypeBuilder<SafeSaver>& t) {
    t.Field("_codeLength", &SafeSaver::_codeLength).Field("_safeMiniGame", &SafeSaver::_safeMiniGame);
}

void SafeSaver::Clear() { GameRecords::DeleteIfExists(RecordKey); }

void SafeSaver::Load() {
    if (GameRecords::Exists(RecordKey)) {
        _data = GameRecords::Load<SafeData>(RecordKey);
    } else {
        _data.Code = PasswordGenerator::GeneratePassword(_codeLength);
        // The length comes from the code actually drawn, not from _codeLength: a setting of 12
        // yields 9 digits and a stored length of 9.
        _data.CodeLength = static_cast<int>(_data.Code.size());
        _data.IsOpen = false;
    }
    // A stored length the code cannot fill would ask for digits that do not exist.
    if (_data.CodeLength < 1 || _data.CodeLength > static_cast<int>(_data.Code.size())) {
        Log::Warning("Safe: the stored code length {} does not fit its {} digits; the digits stored are used", _data.CodeLength,
                     _data.Code.size());
        // A record with no digits gets a new code, while one with 3 digits and a length of 5 keeps
        // its digits and becomes length 3. IsOpen is left as stored.
        if (_data.Code.empty()) _data.Code = PasswordGenerator::GeneratePassword(_codeLength);
        _data.CodeLength = static_cast<int>(_data.Code.size());
    }
    Initialize();
}

void SafeSaver::Initialize() {
    SaveableBehaviour::Initialize();
    if (SafeMiniGame* safe = _safeMiniGame.Get()) safe->OnInitialize();
}

void SafeSaver::Save() {
    if (_isInitialized) GameRecords::Save(RecordKey, _data);
}

std::string SafeSaver::GetCodeAsString() const {
    std::string code;
    // Each digit gives one character, so 4, 1, 7 becomes "417" and can be compared directly with
    // the keys typed.
    for (int i = 0; i < _data.CodeLength && i < static_cast<int>(_data.Code.size()); ++i) code += std::to_string(_data.Code[i]);
    return code;
}

// --- Keypad, display, window ----------------------------------------------------------------------

void LockButton::Describe(TypeBuilder<LockButton>& t) {
    t.Field("_miniGame", &LockButton::_miniGame).Field("_buttonPressed", &LockButton::_buttonPressed)
        .Field("_pressedDistance", &LockButton::_pressedDistance).Field("_number", &LockButton::_number);
}

void LockButton::Awake() {
    _defaultPos = GetTransform().LocalPosition();
    _pressedPos = _defaultPos + Vector3(0, 0, _pressedDistance);
}

void LockButton::OnPointerDown() {
    Collider* collider = _buttonPressed.Get();
    if (!collider || !collider->Enabled()) return;
    // The key goes dead before it reports, and stays so until Return. Each key therefore counts
    // once per entry, which works only because the code has no repeated digit; a code such as 4,
    // 4, 1 could not be typed.
    collider->SetEnabled(false);
    if (SafeMiniGame* safe = _miniGame.Get()) safe->OnLockButtonPressed(_number);
}

void LockButton::Press() { StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&GetTransform()), _pressedPos, AnimationTime)); }

void LockButton::Return() {
    StartRoutine(BraskLibrary::LocalSmoothMovement(Handle<Transform>(&GetTransform()), _defaultPos, AnimationTime));
    if (_buttonPressed) _buttonPressed->SetEnabled(true);
}

void LockDisplayView::Describe(TypeBuilder<LockDisplayView>& t) {
    t.Field("_wrongFx", &LockDisplayView::_wrongFx).Field("_correctFx", &LockDisplayView::_correctFx)
        .Field("_displayText", &LockDisplayView::_displayText).Field("_shown", &LockDisplayView::_shown);
}

void LockDisplayView::ShowText(const std::string& text) {
    _shown = text;
    if (_displayText) _displayText->SetText(text);
    if (_mirror) _mirror->SetText(text);
}

void LockDisplayView::Initialize(int length) { ShowText(std::string(static_cast<size_t>(std::max(length, 0)), '*')); }

void LockDisplayView::UpdatePasswordText(const std::string& input, int passwordLength) {
    // Besides keeping the old text, this stops the unsigned subtraction below from wrapping.
    // Within the limit, "41" for a code of 4 shows as "41**".
    if (static_cast<int>(input.size()) > passwordLength) return;
    ShowText(input + std::string(static_cast<size_t>(passwordLength) - input.size(), '*'));
}

void LockDisplayView::RenderCorrect() {
    if (_correctFx) _correctFx->Play();
}

void LockDisplayView::RenderError() {
    if (_wrongFx) _wrongFx->Play();
}

void LockDisplayView::MirrorOn(Text* text) {
    _mirror = Handle<Text>(text);
    if (text) text->SetText(_shown);
}

void SafeMiniGameUI::Describe(TypeBuilder<SafeMiniGameUI>& t) {
    t.Field("_passwordNumbers", &SafeMiniGameUI::_passwordNumbers).Field("_display", &SafeMiniGameUI::_display);
}

void SafeMiniGameUI::Awake() {
    MiniGameUI::Awake();
    SetTexts("MiniGame_Safe_Header", "MiniGame_Safe_Rules");
}

void SafeMiniGameUI::SetPasswordNumbers(const std::vector<int>& numbers) {
    std::vector<int> left = numbers;
    std::string hint = Services::Localization().Get("MiniGame_Safe_Password") + " ";
    while (!left.empty()) {
        // Range includes both ends, hence the minus one. Drawing from a shrinking copy uses each
        // digit exactly once, so 4, 1, 7 may read "7, 4, 1".
        const int pick = Random::Run().Range(0, static_cast<int>(left.size()) - 1);
        hint += std::to_string(left[static_cast<size_t>(pick)]);
        left.erase(left.begin() + pick);
        if (!left.empty()) hint += ", ";
    }
    if (_passwordNumbers) _passwordNumbers->SetText(hint);
}

// --- The puzzle -------------------------------------------------------------------------------------

void SafeMiniGame::Describe(TypeBuilder<SafeMiniGame>& t) {
    t.Field("_lockDisplay", &SafeMiniGame::_lockDisplay).Field("_safeContainer", &SafeMiniGame::_safeContainer)
        .Field("_safeCollider", &SafeMiniGame::_safeCollider).Field("_safeDoor", &SafeMiniGame::_safeDoor)
        .Field("_dataSaver", &SafeMiniGame::_dataSaver).Field("_buttonsColliders", &SafeMiniGame::_buttonsColliders)
        .Field("_lockButtons", &SafeMiniGame::_lockButtons).Field("_audioSource", &SafeMiniGame::_audioSource)
        .Field("_buttonClick", &SafeMiniGame::_buttonClick).Field("_wrongSound", &SafeMiniGame::_wrongSound)
        .Field("_correctSound", &SafeMiniGame::_correctSound).Field("_inputPassword", &SafeMiniGame::_inputPassword);
}

int SafeMiniGame::CodeLength() const {
    const SafeSaver* saver = _dataSaver.Get();
    // Without a saver the length is 0, which an entry of one or more digits never equals, so no
    // verdict is ever scheduled.
    return saver ? saver->Data().CodeLength : 0;
}

void SafeMiniGame::SetButtonColliders(bool on) {
    for (auto& c : _buttonsColliders)
        if (c) c->SetEnabled(on);
}

void SafeMiniGame::ReturnButtons() {
    for (auto& b : _lockButtons)
        if (b) b->Return();
}

void SafeMiniGame::Awake() {
    SetButtonColliders(false);
    // Taken while the door is still shut; ClearMiniGameProgress puts the door back to this angle.
    if (_safeDoor) _doorClosedAngle = _safeDoor->LocalEulerAngles();
    if (_lockDisplay) _lockDisplay->Initialize(3);
}

void SafeMiniGame::OnInitialize() {
    const SafeSaver* saver = _dataSaver.Get();
    if (!saver || !saver->Data().IsOpen) return;
    SetOpenState();
    if (_safeCollider) _safeCollider->SetEnabled(false);
}

// Shows the result only: no quest event is raised and no items are taken, so loading an opened
// safe does not count as solving it again.
void SafeMiniGame::SetOpenState() {
    if (_safeContainer) _safeContainer->SetEnabled(true);
    if (LockDisplayView* display = _lockDisplay.Get()) {
        display->RenderCorrect();
        if (const SafeSaver* saver = _dataSaver.Get()) display->ShowText(saver->GetCodeAsString());
    }
    if (_safeDoor) StartRoutine(BraskLibrary::RotateLocalEuler(_safeDoor, _doorOpenedAngle, DoorAnimationTime));
}

bool SafeMiniGame::TryToEnterMiniGame() {
    if (!MiniGame::TryToEnterMiniGame()) return false;
    for (auto& c : _buttonsColliders)
        if (c) StartRoutine(BraskLibrary::ActivateCollider(c, ButtonsReadyDelay, true));
    auto* window = _ui ? _ui->GetComponentInChildren<SafeMiniGameUI>(true) : nullptr;
    if (LockDisplayView* display = _lockDisplay.Get()) {
        // The mirror is attached before the display is reset, so the stars for the real code
        // length reach the window too. Without a window the display works alone.
        display->MirrorOn(window ? window->_display.Get() : nullptr);
        display->Initialize(CodeLength());
    }
    _windowWiring.Reset();
    if (window) {
        _windowWiring.Add(window->OnExitMiniGamePressed, this, &SafeMiniGame::OnExitMiniGame);
        if (const SafeSaver* saver = _dataSaver.Get()) window->SetPasswordNumbers(saver->Data().Code);
    }
    return true;
}

void SafeMiniGame::OnLockButtonPressed(int num) {
    const int length = CodeLength();
    _inputPassword += std::to_string(num);
    if (_lockDisplay) _lockDisplay->UpdatePasswordText(_inputPassword, length);
    PressedNumber(num);
    // Only an exact match in length is judged. A further key pressed during the delay makes the
    // entry too long, so it changes neither the display nor the verdict and schedules no second
    // check.
    if (static_cast<int>(_inputPassword.size()) != length) return;
    const bool right = _dataSaver && _inputPassword == _dataSaver->GetCodeAsString();
    if (!right && _lockDisplay) _lockDisplay->RenderError();
    // The verdict is fixed now and carried into the delayed call, giving the last key 0.3 seconds
    // to move in. The name lets ClearMiniGameProgress cancel it.
    Invoke("CheckEntry", AnimationTime, [this, right] { CheckEntry(right); });
}

void SafeMiniGame::PressedNumber(int num) {
    for (auto& b : _lockButtons)
        if (b && b->Number() == num) b->Press();
    PlayOnce(_audioSource.Get(), _buttonClick, 0.2f);
    LightPulse();
}

void SafeMiniGame::CheckEntry(bool right) {
    if (!right) {
        _inputPassword.clear();
        if (_lockDisplay) _lockDisplay->Initialize(CodeLength());
        ReturnButtons();
        PlayOnce(_audioSource.Get(), _wrongSound);
        return;
    }
    if (_lockDisplay) _lockDisplay->RenderCorrect();
    _windowWiring.Reset();
    // The base exit is called directly instead of OnExitMiniGame, which would clear the progress
    // and set the door back to its closed angle.
    MiniGame::ExitMiniGame();
    MiniGame::OnFinishMiniGame();
    if (_safeContainer) _safeContainer->SetEnabled(true);
    if (_safeDoor) StartRoutine(BraskLibrary::RotateLocalEuler(_safeDoor, _doorOpenedAngle, DoorAnimationTime));
    ReturnButtons();
    SetButtonColliders(false);
    if (SafeSaver* saver = _dataSaver.Get()) saver->OnOpenSafe();
    // Both lists are checked because index 0 is read from each. The first item is removed one
    // piece per call, so a count of 2 makes two calls.
    if (_itemsToCheck.IsDeleteItemsOnFinish && !_itemsToCheck.Items.empty() && !_itemsToCheck.Counts.empty()) {
        InventoryManager* inventory = PlayerManager::Instance() ? PlayerManager::Instance()->Inventory() : nullptr;
        for (int i = 0; inventory && i < _itemsToCheck.Counts[0]; ++i) inventory->Remove(_itemsToCheck.Items[0], 1, false);
    }
    PlayOnce(_audioSource.Get(), _correctSound);
    // Raised last, so listeners find the saver already told and the needed items already taken.
    OnCompleteMiniGame.Raise(QuestActionTypes::EnterCode);
}

// The container stays shut: only a solved or saved-open safe unlocks it.
void SafeMiniGame::OnExitMiniGame() {
    if (_interactionCollider) _interactionCollider->SetEnabled(true);
    _windowWiring.Reset();
    // Progress is cleared before the view closes, so the display lets go of the window's text
    // first.
    ClearMiniGameProgress();
    MiniGame::ExitMiniGame();
}

void SafeMiniGame::ClearMiniGameProgress() {
    // Leaving within the 0.3 seconds after a right last digit would otherwise still solve the safe
    // once the view had closed; that entry is dropped instead.
    CancelInvoke("CheckEntry");
    ReturnButtons();
    // This has to follow ReturnButtons, which switches the keys' colliders back on; in the other
    // order they could stay pressable after leaving.
    SetButtonColliders(false);
    _inputPassword.clear();
    if (_lockDisplay) {
        _lockDisplay->Initialize(CodeLength());
        _lockDisplay->MirrorOn(nullptr);
    }
    if (_safeDoor) _safeDoor->SetLocalEulerAngles(_doorClosedAngle);
}

} // namespace fp
