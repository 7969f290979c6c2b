// Frostpath engine: pointer input for the interface.
//
// The input layer reports pointers (touch fingers by id, the mouse as PointerEventData::MouseLeft
// and its siblings); the event system hit-tests the canvases top-down and sends the widgets
// their pointer events at once, in the order the calls arrive. It also lays out every canvas
// (layout groups, content-size fitters, screen fit) before a hit test and after LateUpdate, so
// rectangles read in Update and drawn in OnRender are current.
//
// Top-down means: higher canvas sort order first; within one order, what comes later in the
// hierarchy (later canvases, later siblings, children over parents) first. A graphic is hit when
// it is a raycast target, active and enabled, inside its rectangle and every mask above it, under
// enabled canvases whose pointer input is on, and no canvas group above lets pointers through.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace fp {

class Canvas;
class Graphic;

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortOrder = 0;
    int depth = 0; // position in drawing order; higher is on top
};

class EventSystem final : public EngineSystem {
public:
    // The running engine's event system, added on first use.
    static EventSystem& Current();

    // Movement (in pixels) a press must make before it becomes a drag.
    float dragThreshold = 10.0f;
    // Presses on the same object within this many unscaled seconds count up clickCount.
    float multiClickTime = 0.3f;
    // Off: pointer calls are ignored (but still tracked for positions).
    bool enabled = true;

    // The input layer's calls. A move of a pointer that is not down only updates enter/exit.
    void PointerDown(int pointerId, const Vector2& position, PointerButton button = PointerButton::Left);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    void Scroll(int pointerId, const Vector2& position, const Vector2& scrollDelta);

    // Every graphic under a screen position, topmost first; and the topmost one's object.
    std::vector<UiRaycastHit> RaycastAll(const Vector2& screen);
    GameObject* Raycast(const Vector2& screen);
    // Whether a pointer (the mouse by default) is over an interface graphic.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MouseLeft);
    // The tracked state of a pointer, or null when it never appeared.
    const PointerEventData* Pointer(int pointerId) const;

    // The screen centre of a widget's rectangle; none for an object without one.
    static std::optional<Vector2> ScreenCenter(const GameObject& widget);
    // Presses and releases at the widget's centre, as a finger would; false without a rectangle.
    bool Click(const GameObject& widget, int pointerId = PointerEventData::MouseLeft);
    // Presses at one widget's centre, moves in steps to the other's, releases there.
    bool Drag(const GameObject& from, const GameObject& to, int steps = 10, int pointerId = PointerEventData::MouseLeft);

    // Lays out every canvas now, after giving keyed texts their current language's text.
    void UpdateLayout();
    // The canvases the layout pass walks: every enabled canvas on an active object (Canvas
    // joins on OnEnable and leaves on OnDisable).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled content-size fitters on active objects (they count themselves in and out): with
    // none, the pass skips its walk of every tree for fitters.
    void CountFitter(int change) { _awakeFitters += change; }

    void AfterLateUpdate() override;
    void OnSceneUnloading(Scene&) override;

private:
    PointerEventData& Data(int pointerId);
    void UpdateEnter(PointerEventData& e, GameObject* hit);
    void ProcessDrag(PointerEventData& e);
    void Release(PointerEventData& e);
    void RelocalizeTexts(Engine& engine);
    std::map<int, PointerEventData> _pointers;
    std::map<int, Handle<GameObject>> _lastPress; // for counting repeated clicks
    uint64_t _textsRevision = 0; // the localization table's revision the texts were last read in
    std::vector<Handle<Canvas>> _canvases;
    int _awakeFitters = 0;
};

} // namespace fp
