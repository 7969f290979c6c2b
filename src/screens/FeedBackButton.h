// Frostpath: a mail button for the players' words: it opens a mail to the developers with a
// subject and a first line in the player's language, ready to be written on.
#pragma once

#include "engine/core/GameObject.h"

#include <string>

namespace fp {

class FeedBackButton : public Component {
    FP_TYPE(FeedBackButton, Component)
public:
    // The address; empty sends to the game's feedback address.
    std::string _devoloperEmail;
    // Localization keys of the subject and of the body; an empty key leaves that part empty.
    std::string _messageTheme;
    std::string _fillingLetter;

    // Bound to the button.
    void SendEmail();
    // The link SendEmail opens, in the current language.
    std::string MailLink() const;

    static void Describe(TypeBuilder<FeedBackButton>& t);
};

} // namespace fp
