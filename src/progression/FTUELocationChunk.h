// Frostpath: a part of a location the player has reached, recorded once per device for the
// first-visit figures: the chunk is a trigger volume, and its scene object's name is the
// preference it writes. Only a device that finished the base tutorial counts, and never during
// a tutorial.
#pragma once

#include "engine/core/Component.h"

namespace fp {

class Collider;

class FTUELocationChunk : public Component {
    FP_TYPE(FTUELocationChunk, Component)
public:
    void OnTriggerEnter(Collider& other) override;
    static void Describe(TypeBuilder<FTUELocationChunk>&) {}
};

} // namespace fp
