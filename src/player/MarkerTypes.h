// Frostpath: what a compass marker points at; the value indexes the marker icon list.
#pragma once

#include "engine/core/TypeInfo.h"

namespace fp {

// The numbers run from 0 to 20 without a gap, so a list indexed by them needs 21 entries in this
// order. Add new markers at the end; a renumbered value would pick another marker's icon.
enum class MarkerTypes : int {
    QuestPoint = 0, Food = 1, Resource = 2, Weapons = 3, Area = 4, Workbench = 5, Antenna = 6, Hungar = 7,
    Quest_EnterGates = 8, Quest_Transformator = 9, Quest_Battery = 10, Quest_EnterToKPP = 11, Quest_EnterPassword = 12,
    Quest_CraftKnife = 13, Quest_BreakTheDoor = 14, Quest_ElevatorEngine = 15, Quest_Winch = 16, Quest_WinchToEngine = 17,
    Quest_BonfireElevator = 18, Quest_BuildTheBridge = 19, Quest_ExitScene05 = 20,
};

} // namespace fp

// Repeats the enum's names in the same order, so a new marker has to be added here as well.
FP_ENUM_NAMES(fp::MarkerTypes, QuestPoint, Food, Resource, Weapons, Area, Workbench, Antenna, Hungar, Quest_EnterGates,
              Quest_Transformator, Quest_Battery, Quest_EnterToKPP, Quest_EnterPassword, Quest_CraftKnife, Quest_BreakTheDoor,
              Quest_ElevatorEngine, Quest_Winch, Quest_WinchToEngine, Quest_BonfireElevator, Quest_BuildTheBridge, Quest_ExitScene05)
