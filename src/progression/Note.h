// Frostpath: a note lying in the world, read through the note window.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fp {

class Note : public Component {
    FP_TYPE(Note, Component)
public:
    struct NoteData {
        FP_RECORD(NoteData)
        std::string Header;
        std::string Text;
        static void Describe(TypeBuilder<NoteData>& t) { t.Field("Header", &NoteData::Header).Field("Text", &NoteData::Text); }
    };
    NoteData Data;

    static void Describe(TypeBuilder<Note>& t) { t.Field("Data", &Note::Data); }
};

} // namespace fp
