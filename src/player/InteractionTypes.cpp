/*
 * Builds text keys from enum member names, so renaming a member also changes the key its label
 * needs.
 */
#include "player/InteractionTypes.h"

namespace fp {

std::string InteractionLabelKey(InteractionTypes type) { return "Interaction_" + EnumToString(type); }

} // namespace fp
