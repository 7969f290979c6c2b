// Frostpath: the safe's keypad buttons, its code display and its window.
#pragma once

#include "world/MiniGame.h"
#include "world/MiniGameUI.h"

#include <string>
#include <vector>

namespace fp {

class Collider;
class ParticleSystem;
class SafeMiniGame;
class Text;
class TextMesh;

// One key; a press counts once until the keypad returns it.
class LockButton : public Component, public IMiniGamePointerTarget {
    FP_TYPE(LockButton, Component)
public:
    static constexpr float AnimationTime = 0.3f;

    Handle<SafeMiniGame> _miniGame;
    Handle<Collider> _buttonPressed;
    float _pressedDistance = 0.03f; // along the key's local z
    int _number = 0;

    int Number() const { return _number; }
    Vector3 PressedPos() const { return _pressedPos; }
    void Awake() override;
    void OnPointerDown() override;
    void Press();  // moves the key in
    void Return(); // back up, pressable again

    static void Describe(TypeBuilder<LockButton>& t);

private:
    Vector3 _defaultPos{0, 0, 0};
    Vector3 _pressedPos{0, 0, 0};
};

// The digits entered and a star for each one missing. The window mirrors it, so the player
// reads it whichever way the close-up faces.
class LockDisplayView : public Component {
    FP_TYPE(LockDisplayView, Component)
public:
    Handle<ParticleSystem> _wrongFx;
    Handle<ParticleSystem> _correctFx;
    Handle<TextMesh> _displayText;

    void Initialize(int length);
    // An entry longer than the code leaves the display as it is.
    void UpdatePasswordText(const std::string& input, int passwordLength);
    void ShowText(const std::string& text);
    void RenderCorrect();
    void RenderError();
    void MirrorOn(Text* text);
    const std::string& Shown() const { return _shown; }

    static void Describe(TypeBuilder<LockDisplayView>& t);

private:
    std::string _shown;
    Handle<Text> _mirror;
};

class SafeMiniGameUI : public MiniGameUI {
    FP_TYPE(SafeMiniGameUI, MiniGameUI)
public:
    Handle<Text> _passwordNumbers; // the hint
    Handle<Text> _display;         // the keypad's display, mirrored

    // The hint: the code's digits in a fresh random order.
    void SetPasswordNumbers(const std::vector<int>& numbers);
    void Awake() override;

    static void Describe(TypeBuilder<SafeMiniGameUI>& t);
};

} // namespace fp
