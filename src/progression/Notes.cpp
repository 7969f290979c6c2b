#include "progression/Note.h"
#include "progression/NoteWindow.h"

#include "engine/runner/Services.h"
#include "foundation/SaveParticipant.h"

namespace fp {
FP_REGISTER(Note);
FP_REGISTER(NoteWindow);

// Which notes the player has read are preferences, forgotten by a new game.
static const SaveParticipant readNotes{{
    .key = "ViewedNotes",
    .order = SaveOrder::Notes,
    .newGame =
        [] {
            if (!Services::Installed()) return;
            Services::Prefs().DeleteKey("ViewedNotes");
            Services::Prefs().DeleteKey("TotalNotes");
        },
}};
} // namespace fp
