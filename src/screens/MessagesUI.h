// Frostpath: the thoughts and messages layer over the HUD. It keeps the last popups for the
// state dump until the screens draw them.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class MessagesUI : public Component {
    FP_TYPE(MessagesUI, Component)
public:
    void CallThought(const std::string& text);
    void CallResourceThought(const std::string& icon, int count);
    void CallMoneyThought(int count);
    void OnOpenConfirmationWindow() {}
    void OnCloseConfirmationWindow() {}

    const std::string& LastThought() const { return _lastThought; }
    const std::string& LastResourceIcon() const { return _lastResourceIcon; }
    int LastResourceCount() const { return _lastResourceCount; }
    int ThoughtCount() const { return _thoughtCount; }

    static void Describe(TypeBuilder<MessagesUI>& t);

private:
    std::string _lastThought;
    std::string _lastResourceIcon;
    int _lastResourceCount = 0;
    int _thoughtCount = 0;
};

} // namespace fp
