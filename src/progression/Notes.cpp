#include "progression/Note.h"
#include "progression/NoteWindow.h"

namespace fp {
FP_REGISTER(Note);
FP_REGISTER(NoteWindow);
} // namespace fp
