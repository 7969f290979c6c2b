// Frostpath: the safe of the fourth location, opened by its code on the keypad. The window
// hints the code's digits out of order; a full wrong entry clears after a moment, the right one
// swings the door open, unlocks the container inside and counts for the quest.
#pragma once

#include "engine/audio/AudioClip.h"
#include "world/MiniGame.h"

#include <string>
#include <vector>

namespace fp {

class LockButton;
class LockDisplayView;
class SafeSaver;

class SafeMiniGame : public MiniGame {
    FP_TYPE(SafeMiniGame, MiniGame)
public:
    static constexpr float AnimationTime = 0.3f;
    static constexpr float DoorAnimationTime = 2.0f;
    static constexpr float ButtonsReadyDelay = 0.5f;

    Handle<LockDisplayView> _lockDisplay;
    Handle<Collider> _safeContainer; // the container inside; shut until the safe is opened
    Handle<Collider> _safeCollider;  // the body, off once a safe saved open is loaded
    Handle<Transform> _safeDoor;
    Handle<SafeSaver> _dataSaver;
    std::vector<Handle<Collider>> _buttonsColliders;
    std::vector<Handle<LockButton>> _lockButtons;
    Handle<AudioSource> _audioSource;
    AudioClip _buttonClick, _wrongSound, _correctSound;

    void Awake() override;
    bool TryToEnterMiniGame() override;
    // The saved state is known: a safe opened before shows open.
    void OnInitialize();
    // A key was pressed.
    void OnLockButtonPressed(int num);
    void SetOpenState();
    const std::string& InputPassword() const { return _inputPassword; }

    static void Describe(TypeBuilder<SafeMiniGame>& t);

protected:
    void ClearMiniGameProgress() override;

private:
    void OnExitMiniGame();
    void PressedNumber(int num);
    void CheckEntry(bool right);
    void ReturnButtons();
    void SetButtonColliders(bool on);
    int CodeLength() const;

    std::string _inputPassword;
    Vector3 _doorOpenedAngle{0, -90, 0};
    Vector3 _doorClosedAngle{0, 0, 0};
    EventConnections _windowWiring;
};

} // namespace fp
