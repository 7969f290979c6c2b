// Frostpath: how a pick-up is drawn in the world. Nobody models the pick-ups, so their look is
// built from primitives: a shape class and a colour from the item's content, fitted to the
// pick-up's collider (what the look-ray hits is what the player sees), on a darker base that
// sets it off from the snow.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace fp {

class GameObject;

// Box is the fallback for items without a shape class of their own.
enum class PickupShape { Box, Log, Stick, Stone, BerryBush };

// The drawn parts go under a "Look" child of the pick-up, on its collider's centre and size; a log
// taller than wide stands as a pile of upright logs, a flat one lies on its side. The item's
// colour is the main part's; shades of it and the bush's green make up the rest.
void BuildPickupLook(GameObject& pickup, PickupShape shape, const Color& color, const Vector3& size, const Vector3& center);

} // namespace fp

FP_ENUM_NAMES(fp::PickupShape, Box, Log, Stick, Stone, BerryBush)
