/*
 * Checks which widget a screen point hits and which button a click then reaches. Two JSON scenes
 * supply overlapping rectangles, so each point has several candidates and one rule decides between
 * them. The first test asks for the hit path directly, then switches off canvas components step by
 * step. The second sends clicks and separate presses and releases through the event system and
 * counts the callbacks. Both tests change their scene as they go, so the order of their steps
 * matters.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace fp;
using namespace fp::test;

namespace {

// Everything on one 1920x1080 canvas, plus a canvas sorted above it. Rectangles are given by
// anchors at the bottom left, so anchoredPosition is the pivot (the centre) in screen pixels.
const char* kScreen = R"({
  "name": "UI",
  "components": [{"type": "Canvas"}, {"type": "CanvasRaycaster"}],
  "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [400, 400]}},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Front", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [400, 400], "sizeDelta": [200, 200]}},
      {"type": "Image"}, {"type": "Button"}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}},
        {"type": "Text", "fields": {"text": "OK", "raycastTarget": false}}]}]},
    {"name": "Glass", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [400, 400]}},
      {"type": "Image", "fields": {"raycastTarget": false}}]},
    {"name": "Ghost Group", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "CanvasGroup", "fields": {"blocksRaycasts": false}}],
     "children": [
      {"name": "Ghost", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [100, 100]}},
        {"type": "Image"}, {"type": "Button"}]}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1000, 500], "sizeDelta": [100, 100]}},
      {"type": "Image"}]},
    {"name": "Off Image", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1200, 500], "sizeDelta": [100, 100]}},
      {"type": "Image", "enabled": false}]},
    {"name": "Nested", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1500, 500], "sizeDelta": [100, 100]}},
      {"type": "Canvas", "enabled": false}, {"type": "Image"}]}
  ]
})";

// Popup spans 100 to 200 on both axes, inside Back's 100 to 500, so at (150, 150) both are
// candidates and the sorting order of 5 has to decide.
const char* kOverlay = R"({
  "name": "Overlay",
  "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}, {"type": "CanvasRaycaster"}],
  "children": [
    {"name": "Popup", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [150, 150], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "Button"}]}]
})";

} // namespace

TEST(UiHitTest, TopmostRaycastTargetWins) {
    UiFixture f;
    f.Build(kOverlay); // built first, but its sort order puts it on top
    f.Build(kScreen);
    struct Case {
        Vector2 at;
        const char* hit;
        const char* why;
    };
    // Back spans 100 to 500 and Front 300 to 500 on both axes. So (450, 450) lies in both, (500,
    // 500) is the upper right corner of both, and (300, 300) is Front's lower left corner as well
    // as the centre of Ghost and Glass, which come later in the tree.
    const Case cases[] = {
        {{250, 250}, "UI/Back", "only the back button is there"},
        {{450, 450}, "UI/Front", "a later sibling covers an earlier one"},
        {{400, 400}, "UI/Front", "a child that is no raycast target passes the hit to what lies beneath"},
        {{500, 500}, "UI/Front", "the edge of a rectangle belongs to it"},
        {{300, 300}, "UI/Front", "a group that does not block raycasts is skipped; the glass is no target"},
        {{150, 150}, "Overlay/Popup", "a higher canvas sort order is on top of later canvases"},
        {{1000, 500}, "", "inactive objects are not hit"},
        {{1200, 500}, "", "a disabled image is not hit"},
        {{1500, 500}, "", "a disabled nested canvas hides its graphics"},
        {{1900, 1000}, "", "nothing there"},
    };
    // These run before anything is switched off below, since they need both canvases working. The
    // reason is printed with a failure, and the remaining cases still run.
    for (const Case& c : cases) EXPECT_EQ(f.HitAt(c.at), c.hit) << c.why;

    // Switching a canvas's pointer input off leaves it visible but lets pointers through.
    f.Find("Overlay")->GetComponent<CanvasRaycaster>()->SetEnabled(false);
    // With Popup out of the way the point falls through to Back, whose rectangle also holds (150,
    // 150).
    EXPECT_EQ(f.HitAt({150, 150}), "UI/Back");
    // The overlay's raycaster is still off here, so once this canvas is disabled no candidate is
    // left at the point.
    f.Find("UI")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(f.HitAt({150, 150}), "");
}

TEST(UiHitTest, ClicksReachTheButtonUnderThePointerOnly) {
    UiFixture f;
    f.Build(kScreen);
    // The callbacks capture these by reference and nothing resets them, so each expectation below
    // is a running total, not the count for one step.
    int back = 0, front = 0, ghost = 0;
    f.Find("UI/Back")->GetComponent<Button>()->onClick.Attach([&] { ++back; });
    f.Find("UI/Front")->GetComponent<Button>()->onClick.Attach([&] { ++front; });
    f.Find("UI/Ghost Group/Ghost")->GetComponent<Button>()->onClick.Attach([&] { ++ghost; });

    EXPECT_TRUE(f.Events().Click(*f.Find("UI/Front")));
    EXPECT_EQ(front, 1);
    // The ghost's centre lies on the front button; the click goes to what is on top.
    EXPECT_TRUE(f.Events().Click(*f.Find("UI/Ghost Group/Ghost")));
    // Click still returns true although the object passed to it got nothing: Front received the
    // click at (300, 300), taking its total from 1 to 2.
    EXPECT_EQ(front, 2);
    EXPECT_EQ(ghost, 0);

    // A press on one button released over another clicks neither.
    f.Events().PointerDown(0, {250, 250});
    // The press lands on Back alone of the two buttons and the release on Front, so both totals
    // must stay as they were.
    f.Events().PointerUp(0, {450, 450});
    EXPECT_EQ(back, 0);
    EXPECT_EQ(front, 2);

    // A locked button still covers what lies beneath but does nothing.
    f.Find("UI/Front")->GetComponent<Button>()->interactable = false;
    // Back also contains (450, 450), so its count staying at 0 shows that the locked button does
    // not pass the click down.
    f.Events().PointerDown(0, {450, 450});
    f.Events().PointerUp(0, {450, 450});
    EXPECT_EQ(front, 2);
    EXPECT_EQ(back, 0);
}
