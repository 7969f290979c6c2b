// Frostpath: the survivor's thought bubble. One thought at a time: a thought that comes while
// another is up is dropped, not queued, so the bubble never lags behind what happens.
#pragma once

#include "screens/MainMessage.h"

#include <string>

namespace fp {

class CharacterThought : public MainMessage {
    FP_TYPE(CharacterThought, MainMessage)
public:
    // False when the bubble is busy and the text was dropped.
    bool TryToShowMessage(const std::string& text);
    // Seconds a text stays up: its length in characters times _delayPerSymbol, or the default.
    float ShowTimeOf(const std::string& text) const;

    const std::string& Shown() const { return _shown; }

    static void Describe(TypeBuilder<CharacterThought>& t);

private:
    float _delayPerSymbol = 0.06f;
    std::string _shown;
};

} // namespace fp
