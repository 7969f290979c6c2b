// Frostpath: the container panel of the inventory window. Its rewarded extra-coins button is not
// in the window yet; what it pays is announced here, so the money record and analytics already
// take it.
#pragma once

#include "engine/core/Event.h"

namespace fp {

class ContainerItemsView {
public:
    // The extra-coins advert has paid: the coins granted.
    static inline Event<int> OnGettingRVMoney;
};

} // namespace fp
