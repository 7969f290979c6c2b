// Frostpath: the window that shows a note's texts.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "progression/Note.h"

#include <string>

namespace fp {

class NoteWindow : public Component {
    FP_TYPE(NoteWindow, Component)
public:
    virtual void Init(const Note::NoteData& data) {
        _shown = data;
        ++_openCount;
    }
    const Note::NoteData& Shown() const { return _shown; }
    int OpenCount() const { return _openCount; }

    // The developers' coffee bought from the last note: currency, price, type, place, cart.
    static inline Event<std::string, int, std::string, std::string, std::string> OnBuyCoffee;

    static void Describe(TypeBuilder<NoteWindow>&) {}

private:
    Note::NoteData _shown;
    int _openCount = 0;
};

} // namespace fp
