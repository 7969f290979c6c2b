// Frostpath: a message panel that pops in, stays for a while, then floats up as it fades; only
// once it has faded is it ready for the next message.
#pragma once

#include "engine/core/GameObject.h"

namespace fp {

class Image;
class Text;

class MainMessage : public Component {
    FP_TYPE(MainMessage, Component)
public:
    bool IsReady() const { return _readyToShow; }
    float ShowTime() const { return _showTime; }
    // Seconds from the start of the fade until the panel takes a new message.
    float FadeTime() const { return _hideTime * 1.2f; }

    void Awake() override;

    static void Describe(TypeBuilder<MainMessage>& t);

protected:
    // A showTime of 0 keeps the panel up for the designer's _showTime.
    void ShowMessage(float showTime);
    virtual void HideMessage();
    virtual void ReadyToShow();
    // Up the screen by _percentUpScreen of its height, in the canvas's units.
    float RiseDistance() const;

    Handle<Text> _messageText;
    Handle<Image> _backgroundPanel;
    Color _colorText{1, 1, 1, 1};
    float _panelScaleTime = 0.2f;
    float _showTime = 2.0f;
    float _hideTime = 0.5f;
    float _percentUpScreen = 0.05f;

    Vector3 _panelStartPosition{0};
    Color _backgroundPanelStartColor{1, 1, 1, 1};
    bool _readyToShow = true;
};

} // namespace fp
