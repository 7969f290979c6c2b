// Frostpath engine: a canvas, the root of an interface tree drawn over the screen.
//
// A root canvas covers the screen: its rectangle is the screen size divided by the scale
// factor, so layouts are written for the reference resolution and scaled to the real screen.
// Disabling a canvas hides its tree and takes it out of pointer input. A nested canvas shares
// its root's scale and sorts with it unless overrideSorting gives it its own order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace fp {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
    FP_TYPE(Canvas, Component)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;                  // the scale in ConstantPixelSize mode
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 scales by the width's ratio, 1 by the height's, between them by a blend of the two.
    float matchWidthOrHeight = 1.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The scale in effect (the root's, for a nested canvas).
    float ScaleFactor() const;
    // The order among canvases: higher draws, and takes pointers, on top.
    int SortOrder() const;
    // Fits a root canvas to the screen; nested canvases take no part.
    void FitToScreen();

    void Awake() override;
    // An enabled canvas on an active object is in its event system's registry, which the
    // layout pass walks instead of searching every object for canvases.
    void OnEnable() override;
    void OnDisable() override;
    // Moves on whenever any canvas is enabled or disabled, so a drawer can keep its list of
    // canvases from one frame to the next instead of searching every object.
    static uint64_t EnabledRevision();

    static void Describe(TypeBuilder<Canvas>& t);
};

// A canvas's pointer input. Switching it off makes the canvas (and nested canvases that have
// no input of their own) ignore pointers while it stays visible. A canvas without one takes
// pointers as long as it is enabled.
class CanvasRaycaster : public Component {
    FP_TYPE(CanvasRaycaster, Component)
public:
    static void Describe(TypeBuilder<CanvasRaycaster>&) {}
};

// Fades and locks a whole subtree: alpha multiplies into every widget below it; a group that is
// not interactable locks its buttons, toggles and sliders; one that does not block raycasts lets
// pointers through to what lies beneath. ignoreParentGroups stops the groups above from applying.
class CanvasGroup : public Component {
    FP_TYPE(CanvasGroup, Component)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

// Clips pointer hits (and drawing) of its descendants to its own rectangle: scroll views put one
// on their viewport so rows scrolled out of view cannot be clicked.
class RectMask2D : public Component {
    FP_TYPE(RectMask2D, Component)
public:
    static void Describe(TypeBuilder<RectMask2D>&) {}
};

// What the groups, canvases and masks above an object allow, walked up from the object.
struct UiState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool visible = true;        // every canvas above is enabled
    bool receivesPointer = true; // visible, and the nearest raycaster (if any) is enabled
    static UiState Of(const GameObject& object);
};

} // namespace fp

FP_ENUM_NAMES(fp::CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)
