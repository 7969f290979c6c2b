// Frostpath: the window that shows a note's texts.
#pragma once

#include "engine/core/Component.h"
#include "progression/Note.h"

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

    static void Describe(TypeBuilder<NoteWindow>&) {}

private:
    Note::NoteData _shown;
    int _openCount = 0;
};

} // namespace fp
