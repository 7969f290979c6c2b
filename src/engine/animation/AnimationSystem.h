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
    // Closes the holes removals left, keeping the stepping order.
    void Compact();

    // Whether the animator sits in this system's list (it keeps its own place there).
    bool Holds(const Animator& animator) const;

    // In the order they joined; a removed animator leaves a hole until the next compaction, so
    // joining and leaving cost the same however many animators there are. Plain pointers: an
    // animator leaves in its OnDisable, which runs before it is freed, and one destroyed during
    // the step stays in memory to the frame's end and reads as disabled.
    std::vector<Animator*> _animators;
    size_t _holes = 0;
    bool _stepping = false;
};

} // namespace fp
