// Frostpath: a tree, rock, crate or creature body part the player's tools can hit.
#pragma once

#include "engine/core/Math.h"

namespace fp {

class BreakableObjectSettings;
class GameObject;
class Transform;

class IBreakableObject {
public:
    virtual ~IBreakableObject() = default;
    virtual const BreakableObjectSettings* GetSettings() const = 0;
    // Takes the damage struck at a world point.
    virtual void GetHit(const Vector3& forcePos, float damage) = 0;
    virtual bool IsAlive() const = 0;
    // Where the look's auto-aim turns while hitting.
    virtual Transform* GetBreakPoint() const = 0;
    // Shows the target's health bar on the HUD while it is aimed at; ClearFocus hides it.
    virtual void InitFocus() = 0;
    virtual void ClearFocus() = 0;
    virtual GameObject* GetSceneObject() = 0;
};

} // namespace fp
