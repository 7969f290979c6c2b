// Frostpath engine: a mask with graded edges over interface content; its alpha fades everything
// it masks at once (the loading curtain, vignettes).
#pragma once

#include "engine/core/Component.h"

namespace fp {

class SoftMask : public Component {
    FP_TYPE(SoftMask, Component)
public:
    float Alpha() const { return _alpha; }
    // Kept within 0..1: a fade that overshoots must not leave the mask brighter than opaque.
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }

    static void Describe(TypeBuilder<SoftMask>& t) { t.Field("_alpha", &SoftMask::_alpha).Field("_softness", &SoftMask::_softness); }

private:
    float _alpha = 1.0f;
    float _softness = 0.1f; // width of the graded edge, as a share of the mask's size
};

} // namespace fp
