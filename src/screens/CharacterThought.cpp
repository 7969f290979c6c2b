#include "screens/CharacterThought.h"

#include "engine/ui/Graphic.h"

namespace fp {

FP_REGISTER(CharacterThought);

void CharacterThought::Describe(TypeBuilder<CharacterThought>& t) {
    t.Field("_delayPerSymbol", &CharacterThought::_delayPerSymbol).Field("_shown", &CharacterThought::_shown);
}

namespace {

// Characters as the player reads them, not bytes: a Thai or Japanese thought stays up as long
// as an English one of the same length.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

float CharacterThought::ShowTimeOf(const std::string& text) const {
    const float time = _delayPerSymbol * static_cast<float>(CharacterCount(text));
    return time > 0 ? time : _showTime;
}

bool CharacterThought::TryToShowMessage(const std::string& text) {
    if (!IsReady()) return false;
    _shown = text;
    if (Text* label = _messageText.Get()) label->SetText(text);
    ShowMessage(ShowTimeOf(text));
    return true;
}

} // namespace fp
