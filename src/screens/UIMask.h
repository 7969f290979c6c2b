// Frostpath: a full-screen tint that fades in and out. A newer fade always replaces the running
// one, and showing a shown mask or hiding a hidden one does nothing, so callers need no guards.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace fp {

class Image;

class UIMask : public Component {
    FP_TYPE(UIMask, Component)
public:
    virtual void TryToShowMask();
    virtual void TryToHideMask();
    bool IsMaskShowed() const { return _isMaskShowed; }

    void Awake() override { OnCreate(); }

    static void Describe(TypeBuilder<UIMask>& t);

protected:
    virtual void OnCreate() {}

private:
    void FadeTo(float alpha);

    Handle<Image> _mask;
    float _animationTime = 0.5f;
    float _alpha = 0.6f;
    RoutineHandle _fade;
    // Flips when a fade starts, not when it ends.
    bool _isMaskShowed = false;
};

} // namespace fp
