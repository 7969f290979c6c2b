// Frostpath: how the reward windows hand out what they pay: items go into the backpack at full
// condition, and the save after a claim keeps them.
#pragma once

#include <functional>

namespace fp {

class Item;
enum class RewardedPlacementTypes;

// Adds `count` units of `item` to the scene player's backpack; false when there is no player.
bool AddRewardItem(Item* item, int count);
// The full save that follows a claim.
void SaveAfterReward();
// A doubled claim: pays with factor 2 once the rewarded advert of `placement` was watched, and
// saves again since the window's close has saved already; with no advert to show it pays with
// factor 1 at once. An advert closed early pays nothing.
void PayAfterAdvert(RewardedPlacementTypes placement, std::function<void(int koef)> pay);

} // namespace fp
