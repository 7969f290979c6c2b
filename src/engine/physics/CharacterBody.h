// Frostpath engine: the body a first-person character walks with.
//
// A dynamic capsule that the movement code drives with impulses: frictionless (so speed comes
// only from impulses and drag, and the body does not stick to walls), upright (rotation frozen;
// the movement code turns the transform), interpolated for drawing, and swept each step so it
// does not tunnel. Ground probes, stair rays and drag are the movement code's business; the
// body only makes them behave predictably.
#pragma once

#include "engine/core/Math.h"

namespace fp {

class CapsuleCollider;
class GameObject;
class Rigidbody;

struct CharacterBodySettings {
    float radius = 0.4f;
    float height = 1.8f;
    Vector3 center{0};
    float mass = 10.0f;
};

class CharacterBody {
public:
    // Adds (or reuses) the object's CapsuleCollider and Rigidbody and sets them up as above.
    static Rigidbody& Setup(GameObject& object, const CharacterBodySettings& settings = {});
};

} // namespace fp
