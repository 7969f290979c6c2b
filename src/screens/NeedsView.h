// Frostpath: the HUD's needs panel and its rewarded refill.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace fp {

class NeedsView : public Component {
    FP_TYPE(NeedsView, Component)
public:
    // The rewarded needs-refill advert was watched.
    static inline Event<> OnRefill;

    static void Describe(TypeBuilder<NeedsView>&) {}
};

} // namespace fp
