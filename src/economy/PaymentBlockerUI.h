// Frostpath: the full-screen overlay every seller puts up while it asks the store. It keeps the
// player from pressing buy twice in the first moments; it removes itself on its own timer and
// does not wait for the store's answer.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fp {

class Image;
class Text;

class PaymentBlockerUI : public Component {
    FP_TYPE(PaymentBlockerUI, Component)
public:
    static constexpr float FadeTime = 0.5f;

    Handle<Image> _background;
    Handle<Text> _paymentText;
    float _targetAlpha = 0.7f;
    bool _useForAndroid = true;
    float _delayForAndroid = 1.5f;
    bool _useForiOS = true; // not read by this build
    float _delayForiOS = 1.5f;

    // Puts an overlay from its template on the screen.
    static void Create(const std::string& templateName);

    void Start() override;
    void Remove();
    static void Describe(TypeBuilder<PaymentBlockerUI>& t);
};

} // namespace fp
