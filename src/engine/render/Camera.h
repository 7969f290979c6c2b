// Frostpath engine: a camera's values. Virtual cameras (the player's view, close-ups) are
// cameras with a priority: the view is drawn from the enabled camera with the highest one.
#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace fp {

class Camera : public Component {
    FP_TYPE(Camera, Component)
public:
    // The enabled camera on an active object with the highest priority; the first in hierarchy
    // order wins a tie. None when the scene has no camera.
    static Camera* Active();

    // Vertical field of view in degrees, kept within (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return _nearClip; }
    void SetNearClip(float d) { _nearClip = d; }
    float FarClip() const { return _farClip; }
    void SetFarClip(float d) { _farClip = d; }
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool o) { _orthographic = o; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float s) { _orthographicSize = s; }
    int Priority() const { return _priority; }
    void SetPriority(int p) { _priority = p; }
    // Amplitude of the shake noise; 0 is a still camera.
    float NoiseGain() const { return _noiseGain; }
    void SetNoiseGain(float g) { _noiseGain = g; }

    // The view as drawn on a screen of Screen's size: the world ray through a pixel (origin at the
    // bottom left), and the world point `depth` in front of the camera under a pixel, which is how
    // close-up puzzles turn the pointer into a place among their parts.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;
    Vector3 ScreenToWorldPoint(const Vector2& screen, float depth) const;
    // The pixel a world point is drawn at; none behind the camera.
    std::optional<Vector2> WorldToScreenPoint(const Vector3& world) const;

    // Enabled cameras are registered, so Active need not search the scene every frame.
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("_fieldOfView", &Camera::_fieldOfView).Field("_nearClip", &Camera::_nearClip).Field("_farClip", &Camera::_farClip)
            .Field("_orthographic", &Camera::_orthographic).Field("_orthographicSize", &Camera::_orthographicSize)
            .Field("_priority", &Camera::_priority).Field("_noiseGain", &Camera::_noiseGain);
    }

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    int _priority = 10;
    float _noiseGain = 0.0f;
};

} // namespace fp
