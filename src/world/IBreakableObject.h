// Frostpath: a tree, rock, crate or creature body part the player's tools can hit.
#pragma once

namespace fp {

class IBreakableObject {
public:
    virtual ~IBreakableObject() = default;
    // Shows the target's health bar on the HUD while it is aimed at; ClearFocus hides it.
    virtual void InitFocus() = 0;
    virtual void ClearFocus() = 0;
};

} // namespace fp
