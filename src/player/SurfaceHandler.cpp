/*
 * Turns trigger contacts with Surface colliders into step-clip announcements. Start holds the
 * trigger off for a delay, ActivateSurfaceHandler then announces the default and opens it, and the
 * enter and exit callbacks keep the contact count and go through RaiseSurface.
 */
#include "player/SurfaceHandler.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace fp {

FP_REGISTER(Surface);
FP_REGISTER(SurfaceHandler);

void Surface::Describe(TypeBuilder<Surface>& t) { t.Field("Type", &Surface::SurfaceKind); }

void SurfaceSound::Describe(TypeBuilder<SurfaceSound>& t) {
    t.Field("Type", &SurfaceSound::Type).Field("StepSounds", &SurfaceSound::StepSounds);
}

void SurfaceHandler::Describe(TypeBuilder<SurfaceHandler>& t) {
    t.Field("_stepSounds", &SurfaceHandler::_stepSounds)
        .Field("_collider", &SurfaceHandler::_collider)
        .Field("_surfacesCount", &SurfaceHandler::_surfacesCount)
        .Method("ActivateSurfaceHandler", &SurfaceHandler::ActivateSurfaceHandler);
}

void SurfaceHandler::Start() {
    if (_collider) _collider->SetEnabled(false);
    // Invoke finds the method by its name, so this string must match the one registered in
    // Describe.
    Invoke("ActivateSurfaceHandler", DelayBetweenSurfaces);
}

void SurfaceHandler::ActivateSurfaceHandler() {
    // The default goes out before the trigger opens, so it cannot override a surface entered right
    // afterwards.
    RaiseSurface(0);
    if (_collider) _collider->SetEnabled(true);
}

void SurfaceHandler::OnTriggerEnter(Collider& other) {
    const Surface* surface = other.GetGameObject().GetComponent<Surface>();
    if (!surface) return;
    ++_surfacesCount;
    RaiseSurface(static_cast<int>(surface->SurfaceKind));
}

void SurfaceHandler::OnTriggerExit(Collider& other) {
    if (!other.GetGameObject().GetComponent<Surface>()) return;
    --_surfacesCount;
    // Leaving one of several touched surfaces announces nothing; with two touched, the first exit
    // leaves 1 and the second reaches 0 and raises the default.
    if (_surfacesCount <= 0) RaiseSurface(0);
}

void SurfaceHandler::RaiseSurface(int index) {
    if (index < 0 || index >= static_cast<int>(_stepSounds.size())) {
        Log::Warning("SurfaceHandler on {}: no step sounds for surface {}", GetGameObject().Name(), index);
        OnChangeSurface.Raise({});
        return;
    }
    OnChangeSurface.Raise(_stepSounds[index].StepSounds);
}

} // namespace fp
