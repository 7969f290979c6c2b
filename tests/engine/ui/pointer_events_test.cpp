/*
 * Feeds presses, moves and releases into the UI event system by hand and checks what the objects
 * beneath receive. A JSON tree supplies a panel with a smaller child on top of it and, elsewhere
 * on screen, a button inside a masked scroll view. The probe components append to one shared
 * journal, so a test can compare the order of events across objects and not just whether they
 * arrived. The scroll and destroy tests look at button clicks, rectangles and hit results instead.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

using namespace fp;
using namespace fp::test;

namespace {

// Writes every pointer event it gets as "<object>.<event>" into the test journal.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    FP_TYPE(PointerProbe, Component)
public:
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    // The click count becomes part of the entry, so a first tap reads "Click1" and a quick second
    // one "Click2".
    void OnPointerClick(PointerEventData& e) override { Note("Click" + std::to_string(e.clickCount)); }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    // Only the x movement of this event is kept, cut to a whole number: a move from 127 to 130 is
    // written as "Drag3". A purely vertical drag would read "Drag0".
    void OnDrag(PointerEventData& e) override { Note("Drag" + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    static void Describe(TypeBuilder<PointerProbe>&) {}

private:
    // The object's name comes first so that entries from the panel and the knob can be told apart
    // in the one journal.
    void Note(const std::string& what) { Journal().push_back(GetGameObject().Name() + "." + what); }
};
// The JSON tree asks for this component by its type name, so the type has to be registered before
// a test builds the tree.
FP_REGISTER(PointerProbe);

// Copies the journal and then empties it, so the result holds just what was written since the last
// call. Calling it and ignoring the result clears leftovers.
std::vector<std::string> TakeJournal() {
    auto out = Journal();
    Journal().clear();
    return out;
}

// A probe panel with a probe child, and a button inside a scroll view.
const char* kTree = R"({
  "name": "UI",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [200, 200]}},
      {"type": "Image"}, {"type": "PointerProbe"}],
     "children": [
      {"name": "Knob", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}},
        {"type": "Image"}, {"type": "PointerProbe"}]}]},
    {"name": "List", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1000, 500], "sizeDelta": [400, 400]}},
      {"type": "Image"}, {"type": "RectMask2D"},
      {"type": "ScrollRect", "fields": {"content": "List/Content", "horizontal": false, "movementType": "Clamped"}}],
     "children": [
      {"name": "Content", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]}}],
       "children": [
        {"name": "Row", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [300, 100]}},
          {"type": "Image"}, {"type": "Button"}]}]}]}
  ]
})";

} // namespace

// The panel is centred on (200, 200) with size 200, so it covers 100 to 300 on both axes, and the
// knob covers 175 to 225 inside it. That makes (200, 200) a hit on the knob, (120, 120) a hit on
// the panel alone and (700, 700) empty space, since the list starts at x 800. One fixture serves
// the whole table, so a new case must end with its finger lifted.
TEST(UiPointerEvents, PressMoveAndReleaseSequences) {
    UiFixture f;
    f.Build(kTree);
    auto& ev = f.Events();
    // Set here because the distances in the table are built around it: 7 units stay below it and
    // exactly 10 start a drag.
    ev.dragThreshold = 10;
    struct Step {
        char kind; // d = down, m = move, u = up
        Vector2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> journal;
    };
    // Drag amounts follow from the step positions. In the third case the move to 127 is 7 from the
    // press and stays silent; the move to 130 is 10 from the press and begins the drag, yet
    // reports only the 3 since the previous move, and the move to 150 reports 20. On release the
    // order is Up, then Click if the release hits the pressed object, then EndDrag, then the
    // exits.
    const Case cases[] = {
        {"a tap on the child is handled by the child alone; the parent is entered too, after it",
         {{'d', {200, 200}}, {'u', {200, 200}}},
         {"Knob.Enter", "Panel.Enter", "Knob.Down", "Knob.Up", "Knob.Click1", "Knob.Exit", "Panel.Exit"}},
        {"movement below the drag threshold is no drag and the click stands",
         {{'d', {120, 120}}, {'m', {127, 120}}, {'u', {127, 120}}},
         {"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click1", "Panel.Exit"}},
        {"at the threshold the drag begins and gets the movement; the click on the same object stands",
         {{'d', {120, 120}}, {'m', {127, 120}}, {'m', {130, 120}}, {'m', {150, 120}}, {'u', {150, 120}}},
         {"Panel.Enter", "Panel.Down", "Panel.BeginDrag", "Panel.Drag3", "Panel.Drag20", "Panel.Up", "Panel.Click1", "Panel.EndDrag", "Panel.Exit"}},
        {"moving from the parent onto the child enters the child only; release there clicks nothing",
         {{'d', {120, 120}}, {'m', {200, 200}}, {'u', {200, 200}}},
         {"Panel.Enter", "Panel.Down", "Knob.Enter", "Panel.BeginDrag", "Panel.Drag80", "Panel.Up", "Panel.EndDrag", "Knob.Exit", "Panel.Exit"}},
        {"leaving everything exits innermost first; a release over nothing clicks nothing",
         {{'d', {200, 200}}, {'m', {700, 700}}, {'u', {700, 700}}},
         {"Knob.Enter", "Panel.Enter", "Knob.Down", "Knob.Exit", "Panel.Exit", "Knob.BeginDrag", "Knob.Drag500", "Knob.Up", "Knob.EndDrag"}},
    };
    for (const Case& c : cases) {
        f.Frames(30); // apart enough that no click counts as a repeat
        // Drops what the previous case or the frames may have written, so the comparison starts at
        // this case's first press.
        TakeJournal();
        for (const Step& s : c.steps) {
            if (s.kind == 'd') ev.PointerDown(3, s.at);
            else if (s.kind == 'm') ev.PointerMove(3, s.at);
            else ev.PointerUp(3, s.at);
        }
        EXPECT_EQ(TakeJournal(), c.journal) << c.name;
    }
}

// Both rules rest on time and pointer id: taps with no frames between them add up, a gap of 30
// frames starts the count again, and another finger keeps its own count.
TEST(UiPointerEvents, RepeatedTapsCountClicksAndFingersAreIndependent) {
    UiFixture f;
    f.Build(kTree);
    auto& ev = f.Events();
    ev.PointerDown(0, {120, 120});
    ev.PointerUp(0, {120, 120});
    ev.PointerDown(0, {120, 120});
    ev.PointerUp(0, {120, 120});
    f.Frames(30); // half a second later the count starts again
    ev.PointerDown(0, {120, 120});
    ev.PointerUp(0, {120, 120});
    // A second finger pressing and lifting elsewhere leaves the first finger's press alone.
    ev.PointerDown(0, {120, 120});
    // The second finger taps the knob while the first still holds the panel. The knob's click
    // therefore comes before the panel's, and the panel's reads 2 because no frames have passed
    // since that finger's previous tap.
    ev.PointerDown(1, {200, 200});
    ev.PointerUp(1, {200, 200});
    ev.PointerUp(0, {120, 120});
    // Enter, exit, down and up entries are filtered out, as only the counts and their order matter
    // here.
    std::vector<std::string> clicks;
    for (const auto& j : TakeJournal())
        if (j.find("Click") != std::string::npos) clicks.push_back(j);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Panel.Click1", "Panel.Click2", "Panel.Click1", "Knob.Click1", "Panel.Click2"}));
}

// The view covers y 300 to 700 and the content hangs from its top edge with a height of 1000, so
// 600 units are hidden below. Position 1 is the top and 0 the bottom. Dragging upward moves the
// content up and lowers the position.
TEST(UiPointerEvents, ScrollViewDragCancelsTheButtonPressAndStopsAtTheEdges) {
    UiFixture f;
    f.Build(kTree);
    auto& ev = f.Events();
    int clicks = 0;
    f.Find("UI/List/Content/Row")->GetComponent<Button>()->onClick.Attach([&] { ++clicks; });
    auto* scroll = f.Find("UI/List")->GetComponent<ScrollRect>();
    const Rect row = f.ScreenRectOf("UI/List/Content/Row");
    EXPECT_EQ(row, (Rect{{850, 600}, {1150, 700}})); // the top row of the view
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // A tap on the row clicks it.
    ev.Click(*f.Find("UI/List/Content/Row"));
    EXPECT_EQ(clicks, 1);
    // A drag that starts on the row scrolls the list and does not click.
    ev.PointerDown(0, {1000, 650});
    // The moves are 50 and then 150 units. The row follows the full 200, from 600 to 800, so the
    // distance covered by the first move is not lost.
    ev.PointerMove(0, {1000, 700});
    ev.PointerMove(0, {1000, 850});
    ev.PointerUp(0, {1000, 850});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(f.ScreenRectOf("UI/List/Content/Row").min.y, 800.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-4f); // 600 of the content are hidden
    // The row is now above the viewport: the mask keeps it from being hit there.
    EXPECT_EQ(f.HitAt({1000, 850}), "");
    // Dragging far past the bottom edge stops with the content's bottom on the view's bottom.
    ev.PointerDown(0, {1000, 500});
    // Only 600 - 200 = 400 units are left to scroll, so a move of 1500 has to be clamped. The
    // press at y 500 lands on the list itself, since the row has gone up to 800.
    ev.PointerMove(0, {1000, 2000});
    ev.PointerUp(0, {1000, 2000});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(f.ScreenRectOf("UI/List/Content/Row"), row);
}

// The click handler removes the very object that is being pressed and dragged. EndDrag comes after
// Click on release, as the table above shows, so there is still an event due for the panel once
// the handler has run.
TEST(UiPointerEvents, HandlersThatDestroyTheirObjectEndThePressQuietly) {
    UiFixture f;
    f.Build(kTree);
    GameObject* panel = f.Find("UI/Panel");
    auto* button = panel->AddComponent<Button>();
    button->onClick.Attach([panel] { Object::Destroy(panel); });
    f.Events().PointerDown(0, {120, 120});
    f.Events().PointerMove(0, {160, 120}); // drags the panel about to go
    f.Events().PointerUp(0, {160, 120});
    // One frame runs before the lookup, so the test asks only that the panel is gone by then.
    f.Frames(1);
    EXPECT_EQ(f.Find("UI/Panel"), nullptr);
    // A new press on the same spot must cope with nothing being there, and must not reach back to
    // the destroyed panel.
    f.Events().PointerDown(0, {120, 120});
    f.Events().PointerUp(0, {120, 120});
    EXPECT_EQ(f.HitAt({120, 120}), "");
}
