/*
 * Builds a mailto link from the configured address, subject and body keys, and opens it on a
 * click.
 */
#include "screens/FeedBackButton.h"

#include "engine/localization/Localization.h"
#include "engine/runner/Services.h"
#include "engine/services/ExternalLink.h"
#include "screens/PauseUI.h"
#include "screens/SoundSystem.h"

namespace fp {

FP_REGISTER(FeedBackButton);

namespace {

std::string Localized(const std::string& key) {
    if (key.empty()) return {};
    // Without installed services the key itself stands in for the text, so the link can still be
    // built.
    return Services::Installed() ? Services::Localization().Get(key) : key;
}

} // namespace

void FeedBackButton::Describe(TypeBuilder<FeedBackButton>& t) {
    t.Field("_devoloperEmail", &FeedBackButton::_devoloperEmail)
        .Field("_messageTheme", &FeedBackButton::_messageTheme)
        .Field("_fillingLetter", &FeedBackButton::_fillingLetter);
    t.Method("SendEmail", &FeedBackButton::SendEmail);
}

std::string FeedBackButton::MailLink() const {
    const std::string& address = _devoloperEmail.empty() ? PauseUI::FeedbackMailAddress : _devoloperEmail;
    // The subject and body are escaped because a raw "&" or "#" in a translation would end its
    // field early and cut the text. The address is joined as it stands.
    return "mailto:" + address + "?subject=" + PauseUI::MyEscapeURL(Localized(_messageTheme)) + "&body=" +
           PauseUI::MyEscapeURL(Localized(_fillingLetter));
}

void FeedBackButton::SendEmail() {
    // The link is built at each press, so a language change since the last one is picked up.
    ExternalLink::Open(MailLink());
    if (SoundSystem* sound = SoundSystem::Instance()) sound->TryToClick();
}

} // namespace fp
