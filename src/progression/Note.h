// Frostpath: a note lying in the world. The note look-ray finds it and the context button opens
// it in the note window; the record says which texts and which extra buttons it shows.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace fp {

class Note : public Component {
    FP_TYPE(Note, Component)
public:
    struct NoteData {
        FP_RECORD(NoteData)
        std::string HeaderCode = "Note_Header";
        std::string DescriptionCode = "Note_Description";
        std::string OkButtonCode = "Note_GotIt";
        bool IsShowFeedbackButton = false;
        std::string FeedbackCode = "Note_Feedback";
        bool IsShowDonateButton = false;
        std::string DonateCode = "Menu_Main_About_Help";
        bool IsShowChatButton = false;
        static void Describe(TypeBuilder<NoteData>& t);
    };

    const NoteData& Data() const { return _data; }
    static void Describe(TypeBuilder<Note>& t) { t.Field("_data", &Note::_data); }

private:
    NoteData _data;
};

} // namespace fp
