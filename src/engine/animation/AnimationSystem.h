// Frostpath engine: steps every enabled animator once a frame, after Update, on scaled frame
// time, so parameters set in Update take effect in the same frame.
#pragma once

#include "engine/core/Engine.h"

#include <unordered_map>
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

    // In the order they joined; a removed animator leaves a hole until the next compaction, so
    // joining and leaving cost the same however many animators there are.
    std::vector<Handle<Animator>> _animators;
    std::unordered_map<const Animator*, size_t> _slots; // where each member sits in _animators
    size_t _holes = 0;
    bool _stepping = false;
};

} // namespace fp
