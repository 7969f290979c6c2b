/*
 * Covers the screen with a dimmed, fading overlay for a short fixed time. Create makes one from a
 * template; the new object's Start then begins the fade, sets the waiting text and schedules its
 * own removal, so the caller keeps no handle and has nothing to clean up.
 */
#include "economy/PaymentBlockerUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibrary.h"

namespace fp {

FP_REGISTER(PaymentBlockerUI);

void PaymentBlockerUI::Describe(TypeBuilder<PaymentBlockerUI>& t) {
    t.Field("_background", &PaymentBlockerUI::_background)
        .Field("_paymentText", &PaymentBlockerUI::_paymentText)
        .Field("_targetAlpha", &PaymentBlockerUI::_targetAlpha)
        .Field("_useForAndroid", &PaymentBlockerUI::_useForAndroid)
        .Field("_delayForAndroid", &PaymentBlockerUI::_delayForAndroid)
        .Field("_useForiOS", &PaymentBlockerUI::_useForiOS)
        .Field("_delayForiOS", &PaymentBlockerUI::_delayForiOS);
    t.Method("Remove", &PaymentBlockerUI::Remove);
}

void PaymentBlockerUI::Create(const std::string& templateName) {
    // An empty name means no overlay and no warning; a name that can't be instantiated is logged.
    if (templateName.empty()) return;
    if (!Engine::Current().Instantiate(templateName)) Log::Warning("The payment overlay template \"{}\" is missing", templateName);
}

void PaymentBlockerUI::Start() {
    if (Image* back = _background.Get()) {
        // Starts fully transparent, so the fade climbs from 0 to the target alpha, 0.7 by default,
        // in half a second.
        back->color = Color{0, 0, 0, 0};
        StartRoutine(BraskLibrary::ChangeImageAlpha(_background, _targetAlpha, FadeTime));
    }
    if (Text* text = _paymentText.Get()) text->SetKey("Menu_WaitPaymentSystem");
    if (_useForAndroid) Invoke("Remove", _delayForAndroid);
    else Remove();
}

void PaymentBlockerUI::Remove() { Object::Destroy(&GetGameObject()); }

} // namespace fp
