// Frostpath engine: steps every enabled animator once a frame, after Update, on scaled frame
// time, so parameters set in Update take effect in the same frame.
#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace fp {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    void AfterUpdate() override;

    // Animators join when enabled and leave when disabled or destroyed.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    int Count() const;

private:
    std::vector<Handle<Animator>> _animators;
    bool _stepping = false;
    bool _holes = false;
};

} // namespace fp
