/*
 * Builds buttons, a toggle and a slider from JSON and drives them with simulated clicks and drags.
 * The first test follows loaded fields into the components and button calls into a probe that
 * counts ticks. The other two attach listeners after loading, so their lists of changes hold only
 * what the test itself caused. Comparing these whole lists also proves which actions raised no
 * event.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace fp;
using namespace fp::test;

namespace {

// Some entries are odd on purpose: the middle onClick call names a method that does not exist, and
// the slider's value of 9 lies outside its range of 1 to 5. References inside the JSON leave out
// the root, as in "Switch/Mark", while the tests look up "UI/Switch/Mark".
const char* kWidgets = R"({
  "name": "UI",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Receiver", "components": [{"type": "Probe"}]},
    {"name": "Tick Button", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [100, 100]}},
      {"type": "Image", "fields": {"color": "#FF000080", "sprite": "button_red", "fillAmount": 0.25, "type": "Filled", "fillMethod": "Radial360"}},
      {"type": "Button", "fields": {"onClick": [
        {"target": "Receiver", "component": "Probe", "method": "Tick"},
        {"target": "Receiver", "component": "Probe", "method": "NoSuchMethod"},
        {"target": "Receiver", "component": "Probe", "method": "Tick"}]}}]},
    {"name": "Locked", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "CanvasGroup", "fields": {"interactable": false, "alpha": 0.5}}],
     "children": [
      {"name": "Locked Button", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 100], "sizeDelta": [100, 100]}},
        {"type": "Image"}, {"type": "Button", "fields": {"onClick": [{"target": "Receiver", "component": "Probe", "method": "Tick"}]}}]}]},
    {"name": "Switch", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [500, 100], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "Toggle", "fields": {"isOn": false, "graphic": "Switch/Mark"}}],
     "children": [{"name": "Mark", "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1000, 100], "sizeDelta": [400, 40]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "value": 9, "fillRect": "Volume/Fill"}}],
     "children": [{"name": "Fill", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Image", "fields": {"raycastTarget": false}}]}]}
  ]
})";

} // namespace

TEST(UiWidgets, ContentBindsButtonCallsAndSkipsBrokenOnes) {
    UiFixture f;
    // Capturing starts before the tree is built, so the message about the missing method is caught
    // whether it is logged on loading or on the click.
    LogCapture log;
    f.Build(kWidgets);
    f.Frames(1);
    auto* probe = f.Find("UI/Receiver")->GetComponent<Probe>();
    auto* image = f.Find("UI/Tick Button")->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "button_red");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    // The hex colour carries its alpha last: 80 is 128 of 255, so the image is about half
    // transparent.
    EXPECT_EQ(image->color, (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));

    f.Events().Click(*f.Find("UI/Tick Button"));
    EXPECT_EQ(probe->ticks, 2) << "the call after a broken one still runs";
    EXPECT_TRUE(log.Contains("no method 'NoSuchMethod'"));

    // A group that is not interactable locks its buttons, and fades them.
    f.Events().Click(*f.Find("UI/Locked/Locked Button"));
    EXPECT_EQ(probe->ticks, 2);
    // The image's own alpha is 1 and the group's is 0.5, and the drawn colour is their product.
    // The image's colour field is not what changes.
    EXPECT_FLOAT_EQ(f.Find("UI/Locked/Locked Button")->GetComponent<Image>()->DrawnColor().a, 0.5f);
    // Unlocking takes effect on the very next click; no frame has to run in between.
    f.Find("UI/Locked")->GetComponent<CanvasGroup>()->interactable = true;
    f.Events().Click(*f.Find("UI/Locked/Locked Button"));
    EXPECT_EQ(probe->ticks, 3);

    // Values outside 0 to 1 are pulled to the nearer end, not refused: 1.7 gives 1 and -0.2 gives
    // 0.
    image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

TEST(UiWidgets, ToggleFlipsOnClickAndShowsItsMark) {
    UiFixture f;
    f.Build(kWidgets);
    f.Frames(1);
    auto* toggle = f.Find("UI/Switch")->GetComponent<Toggle>();
    auto* mark = f.Find("UI/Switch/Mark")->GetComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.Attach([&](bool on) { changes.push_back(on); });
    // The JSON does not disable the mark; it is hidden because the toggle loads with isOn false.
    EXPECT_FALSE(mark->Enabled());
    f.Events().Click(*f.Find("UI/Switch"));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->Enabled());
    toggle->SetIsOn(true); // no change, no event
    // Turns the toggle off silently, so the next click turns it on again. Had this call done
    // nothing, that click would have added false to the list; had it notified, an extra false
    // would stand between the two trues.
    toggle->SetIsOnWithoutNotify(false);
    f.Events().Click(*f.Find("UI/Switch"));
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST(UiWidgets, SliderFollowsThePointerWithinItsRange) {
    UiFixture f;
    f.Build(kWidgets);
    f.Frames(1);
    auto* slider = f.Find("UI/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f) << "a loaded value beyond the range is clamped";
    std::vector<float> changes;
    slider->onValueChanged.Attach([&](float v) { changes.push_back(v); });

    // The slider spans x 800..1200; a press sets the value at once, without a drag threshold.
    f.Events().PointerDown(0, {900, 100});
    // The pointer is 100 of 400 units along, a quarter of the way, so the value is 1 + 0.25 * 4 =
    // 2. The fill's right edge lies under the pointer at 900.
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    EXPECT_EQ(f.ScreenRectOf("UI/Volume/Fill"), (Rect{{800, 80}, {900, 120}}));
    f.Events().PointerMove(0, {902, 100});
    // Two units further is 102 / 400 = 0.255, which gives 1 + 0.255 * 4 = 2.02. Even so small a
    // move counts.
    EXPECT_FLOAT_EQ(slider->Value(), 2.02f);
    f.Events().PointerMove(0, {5000, 100}); // far past the end
    f.Events().PointerUp(0, {5000, 100});
    EXPECT_FLOAT_EQ(slider->Value(), 5.0f);

    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f) << "NaN is refused";
    slider->SetMaxValue(2.0f); // shrinking the range pulls the value in
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);
    // One entry per real change. The release at the far end does not repeat the 5, the refused NaN
    // adds nothing, and the last 2 comes from the smaller maximum and not from a SetValue call.
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 2.02f, 5.0f, 3.0f, 2.0f}));
}
