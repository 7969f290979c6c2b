// Frostpath: the timed carry-weight bonus granted for watching a rewarded advert. The inventory's
// weight model hears its grant and end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/SingletonBehaviour.h"

namespace fp {

class AdditionalWeightBonus : public Component, public IEventable {
    FP_TYPE(AdditionalWeightBonus, Component)
public:
    // A bonus was granted: the total timed bonus.
    static inline Event<float> OnAddAdditionalWeight;
    // The timed bonus ended or is absent.
    static inline Event<> OnRemoveAdditionalWeight;

    bool IsActive() const { return _isBonusActive; }
    void SetEvents() override {}
    void ClearEvents() override {}
    static void Describe(TypeBuilder<AdditionalWeightBonus>& t);

private:
    bool _isBonusActive = false;
};

} // namespace fp
