// Frostpath: the player actions that complete tutorial steps. Gameplay components raise them
// through their own static events; the tutorial controller compares them with a step's wait.
#pragma once

#include "engine/core/Enum.h"

namespace fp {

enum class PlayerActionsTypes : int {
    Rotate = 0, Move = 1, OpenInventory = 2, PlacingAxeToCharZone = 3, CloseInventory = 4, GoToChopping = 5,
    InfoOK = 6, CallContext = 7, ApplyContext = 8, StartCrafting = 9, Build = 10, AddFuel = 11,
    EnterSleepMode = 12, StartSleep = 13, OnLessonClick = 14, TriggerCollision = 15, Collectable = 16,
    ChopTree = 17, PlacingFoodToCharZone = 18, PlacingClothToCharZone = 19, OpenContainer = 20,
    ExitTrigger = 21, PlacingBowToCharZone = 22, StartAim = 23, Aim = 24, Shot = 25, FinishAim = 26,
};

} // namespace fp

FP_ENUM_NAMES(fp::PlayerActionsTypes, Rotate, Move, OpenInventory, PlacingAxeToCharZone, CloseInventory, GoToChopping,
              InfoOK, CallContext, ApplyContext, StartCrafting, Build, AddFuel, EnterSleepMode, StartSleep,
              OnLessonClick, TriggerCollision, Collectable, ChopTree, PlacingFoodToCharZone, PlacingClothToCharZone,
              OpenContainer, ExitTrigger, PlacingBowToCharZone, StartAim, Aim, Shot, FinishAim)
