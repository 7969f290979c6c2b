// Frostpath: the popup with a completed quest's text.
#pragma once

#include "foundation/SingletonBehaviour.h"

namespace fp {

class QuestCompleteUI : public Component, public IEventable {
    FP_TYPE(QuestCompleteUI, Component)
public:
    void SetEvents() override {}
    void ClearEvents() override {}
    static void Describe(TypeBuilder<QuestCompleteUI>&) {}
};

} // namespace fp
