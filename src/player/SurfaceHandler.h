// Frostpath: the player's footstep-surface tracker. A trigger on the player counts the Surface
// colliders it touches and announces the step clips of the last one entered; with none left
// it falls back to entry 0, the default surface.
#pragma once

#include "engine/core/Event.h"
#include "player/Surface.h"

#include <vector>

namespace fp {

class Collider;

class SurfaceHandler : public Component {
    FP_TYPE(SurfaceHandler, Component)
public:
    // The trigger stays off this long after start, so the scene's first overlaps settle first.
    static constexpr float DelayBetweenSurfaces = 1.0f;

    // The step clips now in use (the sound layer listens).
    static inline Event<const std::vector<AudioClip>&> OnChangeSurface;

    int SurfacesCount() const { return _surfacesCount; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<SurfaceHandler>& t);

private:
    void ActivateSurfaceHandler();
    // Entry i holds the clips of the SurfaceType with value i; a missing entry is logged and
    // reads as no clips.
    void RaiseSurface(int index);

    std::vector<SurfaceSound> _stepSounds;
    Handle<Collider> _collider;
    int _surfacesCount = 0;
};

} // namespace fp
