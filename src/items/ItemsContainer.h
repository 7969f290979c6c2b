// Frostpath: a world item store (chest, box). Its cells and saved record grow with the world
// containers; the context button opens it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace fp {

class ItemsContainer : public Component {
    FP_TYPE(ItemsContainer, Component)
public:
    virtual void OpenContainer() { ++_openCount; }
    int OpenCount() const { return _openCount; }

    static void Describe(TypeBuilder<ItemsContainer>&) {}

private:
    int _openCount = 0;
};

} // namespace fp
