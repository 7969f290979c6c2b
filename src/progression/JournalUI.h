// Frostpath: the quest journal window and the HUD quest panel it owns.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class JournalUI : public Component, public IEventable {
    FP_TYPE(JournalUI, Component)
public:
    void SetEvents() override {}
    void ClearEvents() override {}
    static void Describe(TypeBuilder<JournalUI>&) {}
};

} // namespace fp
