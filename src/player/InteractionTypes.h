// Frostpath: the action of the context button. Its label key is "Interaction_" followed by the
// member name.
#pragma once

#include "engine/core/Enum.h"
#include "foundation/LocalizationIDs.h"

#include <string>

namespace fp {

enum class InteractionTypes : int {
    Empty = 0, Take = 1, Open = 2, Hit = 3, Mine = 4, Build = 5, BonfireFuel = 6, Sleep = 7, Shop = 8,
    Workbench = 9, Note = 10, MiniGame = 11, Press = 12,
};

inline constexpr int InteractionTypesCount = 13;

// "Interaction_Open" for Open; the text key the button's label is looked up by.
std::string InteractionLabelKey(InteractionTypes type);

} // namespace fp

FP_ENUM_NAMES(fp::InteractionTypes, Empty, Take, Open, Hit, Mine, Build, BonfireFuel, Sleep, Shop, Workbench, Note,
              MiniGame, Press)
