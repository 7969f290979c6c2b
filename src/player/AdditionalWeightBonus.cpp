#include "player/AdditionalWeightBonus.h"

namespace fp {

FP_REGISTER(AdditionalWeightBonus);

void AdditionalWeightBonus::Describe(TypeBuilder<AdditionalWeightBonus>& t) {
    t.Field("_isBonusActive", &AdditionalWeightBonus::_isBonusActive);
}

} // namespace fp
