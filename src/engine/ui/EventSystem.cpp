/*
 * Turns pointer reports into handler calls on widgets and runs the interface's layout pass. A
 * press, move, release or scroll first updates the pointer's record in _pointers. While input is
 * enabled it then hit-tests through Raycast, which lays out the canvases before walking them, and
 * events go to the nearest object at or above the hit with a matching handler. PointerDown stores
 * the objects meant for the later release, click and drag, and ProcessDrag and Release read them
 * back, so both depend on an earlier press. Handlers run between these steps and may change the
 * record, so the order of writes and calls matters.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ComponentMatch.h"
#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <unordered_set>

namespace fp {

namespace {

// The object at or above `start` that has an active handler of interface I.
template <class I>
GameObject* HandlerOf(GameObject* start) {
    // The walk includes the start object and passes over disabled handlers, so an ancestor can
    // take the event when the nearer handler is off. A null start gives null.
    for (GameObject* g = start; g; g = g->GetTransform().Parent() ? &g->GetTransform().Parent()->GetGameObject() : nullptr)
        for (const auto& c : g->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return g;
    return nullptr;
}

// Calls every active handler of I on the object. Handlers may destroy, disable or add
// components, so the list is taken first and each one is checked again before its call.
template <class I, class F>
void Execute(GameObject* g, const char* what, F&& call) {
    if (!g) return;
    // Disabled handlers are listed too: one that an earlier handler enables still gets this event,
    // while a component added during the calls does not.
    std::vector<Handle<Component>> targets;
    for (const auto& c : g->Components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // The cast cannot fail here, since the list holds just the components that already passed
        // it.
        Engine::SafeCall(*c, what, [&] { call(*dynamic_cast<I*>(c)); });
    }
}

template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* start, const char* what, F&& call) {
    GameObject* g = HandlerOf<I>(start);
    Execute<I>(g, what, std::forward<F>(call));
    return g;
}

GameObject* ParentObject(GameObject* g) {
    Transform* p = g->GetTransform().Parent();
    return p ? &p->GetGameObject() : nullptr;
}

// The point must lie in every enabled mask from the object itself up to the root, so nested masks
// cut down to their overlap. A mask without a RectTransform limits nothing.
bool InsideMasks(const GameObject& g, const Vector2& screen) {
    for (const Transform* t = &g.GetTransform(); t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        auto* mask = o.GetComponent<RectMask2D>();
        if (!mask || !mask->Enabled()) continue;
        auto* rect = o.GetComponent<RectTransform>();
        if (rect && !RectTransformUtility::RectangleContainsScreenPoint(*rect, screen)) return false;
    }
    return true;
}

// Walks a canvas tree parent first, numbering active objects as it goes: a root gets 0, its first
// child 1, that child's child 2, the root's second child 3. One collector serves all canvases of a
// raycast, so the numbers keep rising from one canvas to the next.
struct Collector {
    Vector2 screen;
    std::vector<UiRaycastHit>& hits;
    int depth = 0;

    void Visit(GameObject& g, int sortOrder) {
        if (!g.ActiveInHierarchy()) return;
        // The order is passed by value, so an overriding canvas changes it for its own subtree and
        // not for its siblings.
        if (auto* canvas = g.GetComponent<Canvas>(); canvas && canvas->overrideSorting) sortOrder = canvas->sortingOrder;
        // Taken before the children are visited, which gives them higher numbers and puts them on
        // top of their parent. Objects without a graphic use up a number too.
        const int myDepth = depth++;
        for (Graphic* graphic : g.GetComponents<Graphic>()) {
            if (!graphic->Enabled() || !graphic->raycastTarget) continue;
            const UiState state = UiState::Of(g);
            if (!state.receivesPointer || !state.blocksRaycasts) continue;
            if (!graphic->HitsScreenPoint(screen) || !InsideMasks(g, screen)) continue;
            hits.push_back({graphic, &g, sortOrder, myDepth});
        }
        for (Transform* child : g.GetTransform().Children()) Visit(child->GetGameObject(), sortOrder);
    }
};

} // namespace

EventSystem& EventSystem::Current() { return Engine::Current().GetOrAddSystem<EventSystem>(); }

void EventSystem::RelocalizeTexts(Engine& engine) {
    // Texts made later read their key when they wake, so a walk is only due after a change;
    // inactive texts are included so a panel opened later shows the current language too.
    if (!Services::Installed() || Services::Localization().Revision() == _textsRevision) return;
    _textsRevision = Services::Localization().Revision();
    // Each text compares the revision with the one it last read, so texts that are already current
    // keep their string.
    engine.ForEachComponent([](Component& c) {
        if (auto* text = dynamic_cast<Text*>(&c)) text->Relocalize();
    }, true);
}

void EventSystem::UpdateLayout() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // Texts come before the layout because their length decides the preferred sizes measured
    // there.
    RelocalizeTexts(*engine);
    // By index: a layout that enables a canvas adds it at the end, laid out from the next pass.
    const size_t count = _canvases.size();
    for (size_t i = 0; i < count; ++i) {
        Canvas* canvas = _canvases[i].Get();
        // A nested canvas is skipped here, as the walk from its root canvas reaches it.
        if (!canvas || !canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) continue;
        // The root's rectangle must be settled first, because the rebuild places everything else
        // inside it.
        canvas->FitToScreen();
        RebuildLayout(canvas->GetGameObject(), _awakeFitters > 0);
    }
    // Empty slots go after the loop, so the indexes above stay valid while layout code runs.
    std::erase_if(_canvases, [](const Handle<Canvas>& h) { return !h; });
}

void EventSystem::AddCanvas(Canvas& canvas) {
    // A second entry would lay the same canvas out twice in a pass.
    for (const Handle<Canvas>& h : _canvases)
        if (h.Get() == &canvas) return;
    _canvases.emplace_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    // The slot is emptied, not erased, so a canvas that is disabled during a layout pass does not
    // shift the ones after it. UpdateLayout drops it at the end of a pass.
    for (Handle<Canvas>& h : _canvases)
        if (h.Raw() == &canvas) h.Reset();
}

void EventSystem::AfterLateUpdate() { UpdateLayout(); }

void EventSystem::OnSceneUnloading(Scene&) {
    // Presses into the old scene end without events: their objects are about to go.
    for (auto& [id, e] : _pointers) {
        // With pressed cleared, a release that arrives later for this pointer returns early in
        // PointerUp. Position and click count are kept.
        e.pressed = e.dragging = e.eligibleForClick = false;
        e.pointerPress = e.rawPointerPress = e.pointerDrag = nullptr;
    }
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(const Vector2& screen) {
    std::vector<UiRaycastHit> hits;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return hits;
    // Hit tests read rectangles, so changes made since the last pass have to be laid out first.
    UpdateLayout();
    Collector collector{screen, hits};
    // Starting from root canvases keeps a nested canvas's graphics from being collected twice.
    for (Canvas* canvas : match::FindAll<Canvas>())
        if (canvas->IsRootCanvas()) collector.Visit(canvas->GetGameObject(), canvas->sortingOrder);
    // Hits given as (order, depth) of (0,5), (1,2), (0,7) come out as (1,2), (0,7), (0,5).
    // Graphics on one object tie on both values, and the stable sort leaves them in component
    // order.
    std::stable_sort(hits.begin(), hits.end(), [](const UiRaycastHit& a, const UiRaycastHit& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* EventSystem::Raycast(const Vector2& screen) {
    // Every call repeats the layout and the whole walk, so callers here keep the result instead of
    // asking twice.
    const auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerEventData* e = Pointer(pointerId);
    // Tests the stored position again instead of using the last hit, so a panel that opened under
    // a resting pointer counts.
    return e && Raycast(e->position) != nullptr;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

PointerEventData& EventSystem::Data(int pointerId) {
    // Makes the record on a pointer's first report. A std::map keeps references valid when other
    // entries are added, so callers may hold this one while handlers run.
    auto [it, added] = _pointers.try_emplace(pointerId);
    if (added) it->second.pointerId = pointerId;
    return it->second;
}

void EventSystem::UpdateEnter(PointerEventData& e, GameObject* hit) {
    GameObject* old = e.pointerEnter.Get();
    if (old == hit) return;
    // With C inside B inside A, and D also inside A, moving from C to D sends exits to C and B,
    // stops at A, then sends an enter to D. A null hit leaves this set empty, so the whole old
    // chain gets exits.
    std::unordered_set<GameObject*> newChain;
    for (GameObject* g = hit; g; g = ParentObject(g)) newChain.insert(g);
    // Leave what the pointer is no longer over, innermost first, up to the shared ancestor.
    GameObject* common = nullptr;
    for (Handle<GameObject> g = old; g; g = ParentObject(g.Get())) {
        if (newChain.count(g.Get())) {
            common = g.Get();
            break;
        }
        Execute<IPointerExitHandler>(g.Get(), "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers the new one.
    e.pointerEnter = hit;
    for (Handle<GameObject> g = hit; g && g.Get() != common; g = ParentObject(g.Get()))
        Execute<IPointerEnterHandler>(g.Get(), "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::PointerDown(int pointerId, const Vector2& position, PointerButton button) {
    PointerEventData& e = Data(pointerId);
    if (e.pressed) Release(e); // a press without its release: finish the old one first
    // Position is followed even while disabled, so the first delta after enabling does not jump.
    e.delta = position - e.position;
    e.position = position;
    if (!enabled) return;
    // A press is no movement, so its handlers see a zero delta.
    e.delta = {0.0f, 0.0f};
    e.pressPosition = position;
    e.button = button;
    e.scrollDelta = {0.0f, 0.0f};
    e.pressed = true;
    e.dragging = false;
    e.eligibleForClick = true;
    // Set before the handlers run, so one that clears it lets the drag begin without the distance
    // check in ProcessDrag.
    e.useDragThreshold = true;

    GameObject* hit = Raycast(position);
    e.pointerCurrentRaycast = hit;
    UpdateEnter(e, hit);
    Handle<GameObject> hitHandle = hit;

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    hit = hitHandle.Get(); // a handler may have destroyed it
    // An object that handles clicks but not presses still becomes the press target, or Release
    // would have nothing to click.
    if (!press) press = HandlerOf<IPointerClickHandler>(hit);

    const float now = static_cast<float>(Engine::Current().GetClock().unscaledTime);
    // Time runs from press to press, and the object must match the one Release stored. With 0.3
    // seconds allowed, presses at 10.0 and 10.2 count 1 and 2, and one at 10.6 starts again at 1.
    // OnPointerDown has already run by now and saw the previous count.
    const bool repeat = press && _lastPress[pointerId].Get() == press && now - e.clickTime < multiClickTime;
    e.clickCount = repeat ? e.clickCount + 1 : 1;
    e.clickTime = now;

    e.pointerPress = press;
    e.rawPointerPress = hit;
    // Looked up apart from the press target, so a scroll view can own the drag while a button
    // inside it owns the press.
    GameObject* drag = HandlerOf<IDragHandler>(hit);
    e.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(drag, "OnInitializePotentialDrag", [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
    PointerEventData& e = Data(pointerId);
    e.delta = position - e.position;
    e.position = position;
    if (!enabled) return;
    // A lifted finger is nowhere; only the mouse hovers.
    if (pointerId >= 0 && !e.pressed) return;
    GameObject* hit = Raycast(position);
    e.pointerCurrentRaycast = hit;
    // Exit and enter events go out before any drag event of the same move.
    UpdateEnter(e, hit);
    if (e.pressed) ProcessDrag(e);
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        const Vector2 moved = e.position - e.pressPosition;
        // Compares squared lengths. With a threshold of 10, a move of (6, 7) gives 85 against 100
        // and waits, while (6, 8) gives exactly 100 and starts the drag.
        if (e.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Set after the call, so OnBeginDrag handlers still see false. The drag object is read
        // from the record again below because those handlers may have changed it.
        e.dragging = true;
    }
    // A drag taken by another object (a scroll view under a button) cancels the press.
    if (GameObject* press = e.pointerPress.Get(); press && press != e.pointerDrag.Get()) {
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // Keeps Release from sending a click, and clearing the press target keeps it from sending
        // a second OnPointerUp.
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // The move that crosses the threshold can therefore send OnBeginDrag and OnDrag in one call.
    if (e.IsPointerMoving())
        Execute<IDragHandler>(e.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
    PointerEventData& e = Data(pointerId);
    // A release at a new place is handled as a move first, so enter, exit and drag events catch up
    // before the press ends.
    if (position != e.position) PointerMove(pointerId, position);
    if (!e.pressed) return;
    if (!enabled) {
        // Input was turned off during the press: it ends without events, so no stale press is left
        // when input comes back.
        e.pressed = e.dragging = e.eligibleForClick = false;
        e.pointerPress = e.rawPointerPress = e.pointerDrag = nullptr;
        return;
    }
    Release(e);
}

void EventSystem::Release(PointerEventData& e) {
    GameObject* hit = Raycast(e.position);
    e.pointerCurrentRaycast = hit;
    Handle<GameObject> hitHandle = hit;
    // A copy, because handlers receive the record and may change it, while the click test and
    // _lastPress below need the object as it was.
    Handle<GameObject> press = e.pointerPress;
    Execute<IPointerUpHandler>(press.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click needs the release to resolve to the pressed object. Pressing a button's label and
    // releasing on its icon both lead to the button and click it; releasing elsewhere sends just
    // OnPointerUp.
    GameObject* clickTarget = HandlerOf<IPointerClickHandler>(hitHandle.Get());
    if (press && press.Get() == clickTarget && e.eligibleForClick)
        Execute<IPointerClickHandler>(press.Get(), "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // A press that a drag cancelled stores null here, so the next press counts from 1.
    _lastPress[e.pointerId] = press;
    e.pressed = e.dragging = e.eligibleForClick = false;
    e.pointerPress = e.rawPointerPress = e.pointerDrag = nullptr;
    // A lifted finger leaves everything it was over; the mouse, with its negative ids, goes on
    // hovering.
    if (e.pointerId >= 0) UpdateEnter(e, nullptr);
}

void EventSystem::Scroll(int pointerId, const Vector2& position, const Vector2& scrollDelta) {
    PointerEventData& e = Data(pointerId);
    e.delta = position - e.position;
    e.position = position;
    if (!enabled) return;
    e.scrollDelta = scrollDelta;
    ExecuteHierarchy<IScrollHandler>(Raycast(position), "OnScroll", [&](IScrollHandler& h) { h.OnScroll(e); });
    // Cleared so that later events of this pointer do not carry an old scroll.
    e.scrollDelta = {0.0f, 0.0f};
}

std::optional<Vector2> EventSystem::ScreenCenter(const GameObject& widget) {
    auto* rect = widget.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    // Lays out first, so a widget created or moved this frame reports its final place.
    if (Engine* engine = Engine::TryCurrent()) engine->GetOrAddSystem<EventSystem>().UpdateLayout();
    return rect->ScreenRect().Center();
}

bool EventSystem::Click(const GameObject& widget, int pointerId) {
    const auto at = ScreenCenter(widget);
    if (!at) return false;
    // Brings the mouse over the widget before the press. For a finger that is not down it just
    // records the position.
    PointerMove(pointerId, *at);
    PointerDown(pointerId, *at);
    PointerUp(pointerId, *at);
    // True means the events were sent, not that this widget got them: another graphic on top takes
    // the press.
    return true;
}

bool EventSystem::Drag(const GameObject& from, const GameObject& to, int steps, int pointerId) {
    // Both centres are fixed before the press, so a target that moves during the drag is not
    // followed.
    const auto a = ScreenCenter(from), b = ScreenCenter(to);
    if (!a || !b) return false;
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    PointerMove(pointerId, *a);
    PointerDown(pointerId, *a);
    // From x 0 to x 100 in 4 steps the pointer moves to 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i) PointerMove(pointerId, *a + (*b - *a) * (static_cast<float>(i) / steps));
    PointerUp(pointerId, *b);
    return true;
}

} // namespace fp
