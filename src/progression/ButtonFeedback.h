// Frostpath: the interface click and the light haptic pulse every button of the quest and
// tutorial screens gives, as the live settings allow.
#pragma once

namespace fp {

void ButtonFeedback();

} // namespace fp
