// Frostpath: the interface click and the light haptic pulse a window's button gives (the quest,
// tutorial, reward, skills and offer windows), as the live settings allow.
#pragma once

namespace fp {

void ButtonFeedback();

} // namespace fp
