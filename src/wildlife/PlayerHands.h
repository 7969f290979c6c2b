// Frostpath: what the player holds, as the animals' side of the game asks it (the strike's
// damage, a corpse's throw, the torch's reach).
#pragma once

namespace fp {

class Item;

// The item in the player's active slot; none without a player, an inventory or an item in hand.
Item* ItemInPlayersHand();

} // namespace fp
