// Routines on interface widgets: switches, fades, colours, fills, sizes and screen-relative moves.
#include "foundation/BraskLibrary.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "foundation/BraskLibraryFrame.h"

namespace fp {

using namespace brask;

namespace {

// Changes interface widgets either once after a delay or step by step over frames. The stepped
// routines pick a start value, a curve and a stop test and hand them to the shared ratio routine;
// fades reach the widget's live colour through the two accessors defined first. Durations are
// turned into multipliers when a method is called, before its delay runs, so a negative one is
// logged at the call. The width approach is the only loop written here, and it uses neither a
// duration nor the frame time.
const auto GraphicColor = [](const Graphic& g) { return g.color; };
const auto SetGraphicColor = [](Graphic& g, const Color& c) { g.color = c; };

// Both alpha tests look at the widget and not at the ratio, so they work in one direction only: a
// fade whose start is already at or past the bound ends without a write.
template <class T> auto WhileAbove(float bound) { return WhileAlphaAbove(bound, GraphicColor); }
template <class T> auto WhileBelow(float bound) { return WhileAlphaBelow(bound, GraphicColor); }

template <class T, class Test>
Routine FadeGraphic(Handle<T> target, std::optional<float> delay, float to, float time, Test keepGoing, const char* name) {
    // With a start alpha of 0.8, a goal of 0 and a time of 2, one second gives ratio 0.5 and alpha
    // 0.4. At ratio 1 the blend returns the goal exactly, which is what lets a strict test such as
    // "above 0" come out false.
    return Fade(target, delay, to, Multiplier(time, name), GraphicColor, SetGraphicColor, keepGoing);
}

// The blend starts at the given `from`, whatever the image shows: from 0.2 to 1 over 4 seconds,
// the fill is 0.4 after one second.
Routine Fill(Handle<Image> img, std::optional<float> delay, float from, float to, float time, bool setFirst, bool firstAlways,
             const char* name) {
    auto begin = [from, setFirst](Image& i) {
        // Runs once the delay is over, and the first step follows in the same frame, so the image
        // keeps its old fill during the delay.
        if (setFirst) i.SetFillAmount(from);
        return from;
    };
    auto write = [to](Image& i, const float& start, float r) { i.SetFillAmount(Lerp(start, to, r)); };
    return RatioRoutine(img, delay, Multiplier(time, name), begin, write, RatioBelow1{}, firstAlways);
}

// Closes the fraction k of the remaining gap once per frame, so the pace follows the frame rate.
// From 100 to 200 with k 0.5 the width goes 150, 175, 187.5 and so on. It stops within `accuracy`
// of the goal without being set onto it, and k must be above 0 or the gap never shrinks.
Routine ApproachWidth(Handle<RectTransform> rect, float to, float k, float accuracy) {
    for (;;) {
        if (!rect) co_return;
        // The goal borrows the current height, so the length below measures the width difference
        // alone, even if the height changes meanwhile.
        const Vector2 goal{to, rect->sizeDelta.y};
        // Written as a negated "greater than" so that a width that is not a number ends the loop
        // too.
        if (!(glm::length(rect->sizeDelta - goal) > accuracy)) co_return;
        rect->sizeDelta.x = Approach(rect->sizeDelta.x, to, k);
        co_await NextFrame{};
    }
}

} // namespace

// --- Switches ------------------------------------------------------------------------------

Routine BraskLibrary::DeactivateImage(Handle<Image> g, float time) {
    return DelayedAction(g, time, [](Image& i) { i.SetEnabled(false); });
}

Routine BraskLibrary::ChangeImageStatus(Handle<Image> i, bool status, float delay) {
    return DelayedAction(i, delay, [status](Image& image) { image.SetEnabled(status); });
}

Routine BraskLibrary::ChangeRaycastImage(Handle<Image> i, bool status, float delay) {
    return DelayedAction(i, delay, [status](Image& image) { image.raycastTarget = status; });
}

Routine BraskLibrary::GridLayourActivate(Handle<GridLayoutGroup> g, float time, bool status) {
    return DelayedAction(g, time, [status](GridLayoutGroup& grid) { grid.SetEnabled(status); });
}

// The Button is looked up when the delay is over; the name passed along appears in the warning if
// there is none.
Routine BraskLibrary::SetInteractableButton(Handle<GameObject> btn, float delay, bool status) {
    return OnComponentAfter<Button>(btn, delay, "SetInteractableButton", [status](Button& b) { b.interactable = status; });
}

Routine BraskLibrary::ActivateBuildingButton(Handle<GameObject> go, float delay) {
    co_await WaitSeconds{delay};
    if (!go) co_return;
    // The two components are handled independently: a missing EventTrigger is reported, but the
    // image is still filled and whitened.
    if (auto* trigger = go->GetComponent<EventTrigger>()) trigger->SetEnabled(true);
    else Log::Warning("ActivateBuildingButton: '{}' has no EventTrigger", go->Path());
    if (auto* image = go->GetComponent<Image>()) {
        image->SetFillAmount(1.0f);
        image->color = Color::White();
    } else {
        Log::Warning("ActivateBuildingButton: '{}' has no Image", go->Path());
    }
}

// --- Screen-relative movement and sizes ------------------------------------------------------

Routine BraskLibrary::SmoothMovementRelativeToScreenResolution(Handle<Transform> transform, float time, float delay, float screenPercent) {
    // Evaluated after the delay, so position and screen height are those of the moment the move
    // starts; a later resize is not followed. Only y gets a new goal: a height of 1080 with 0.25
    // gives 270 - 540 = -270.
    auto begin = [screenPercent](Transform& t) {
        const int height = Screen::Height();
        Vector3 to = t.LocalPosition();
        // The integer division drops the odd pixel: a height of 1081 has a half of 540, not 540.5.
        to.y = screenPercent * static_cast<float>(height) - static_cast<float>(height / 2); // whole-pixel half
        return std::pair{t.LocalPosition(), to};
    };
    auto write = [](Transform& t, const std::pair<Vector3, Vector3>& fromTo, float r) {
        t.SetLocalPosition(Lerp(fromTo.first, fromTo.second, r));
    };
    // The start value is a pair because the goal is also known only after the delay, and both have
    // to reach every write.
    return RatioRoutine(transform, delay, Multiplier(time, "SmoothMovementRelativeToScreenResolution"), begin, write, RatioAtMost1{});
}

Routine BraskLibrary::smoothChangeSizeDelta(Handle<RectTransform> obj, float to, float speed, float accuracy) {
    return ApproachWidth(obj, to, speed, accuracy);
}

// --- Alpha ---------------------------------------------------------------------------------

Routine BraskLibrary::alphaToZero(Handle<Image> s, float time) {
    return FadeGraphic(s, std::nullopt, 0.0f, time, WhileAbove<Image>(0.0f), "alphaToZero");
}

Routine BraskLibrary::ImageAlphaToZero(Handle<Image> s, float time, float delay) {
    return FadeGraphic(s, delay, 0.0f, time, WhileAbove<Image>(0.0f), "ImageAlphaToZero");
}

// An image whose alpha is already at or below `limit` is left as it is.
Routine BraskLibrary::alphaToZeroRaw(Handle<RawImage> s, float time, float limit) {
    return FadeGraphic(s, std::nullopt, limit, time, WhileAbove<RawImage>(limit), "alphaToZeroRaw");
}

Routine BraskLibrary::alphaToOneRaw(Handle<RawImage> s, float time) {
    return FadeGraphic(s, std::nullopt, 1.0f, time, WhileBelow<RawImage>(1.0f), "alphaToOneRaw");
}

// Stopping on the ratio instead of the alpha lets the target lie on either side of the start. A
// ratio of exactly 1 still passes and takes one more step, which writes the same clamped value
// again.
Routine BraskLibrary::TextAlphaToValue(Handle<Text> s, float time, float target) {
    return FadeGraphic(s, std::nullopt, target, time, RatioAtMost1{}, "TextAlphaToValue");
}

Routine BraskLibrary::TextAlphaToValueDelay(Handle<Text> s, float time, float target, float delay) {
    return FadeGraphic(s, delay, target, time, RatioAtMost1{}, "TextAlphaToValueDelay");
}

Routine BraskLibrary::TextAlphaToZero(Handle<Text> s, float time, float delay) {
    return FadeGraphic(s, delay, 0.0f, time, WhileAbove<Text>(0.0f), "TextAlphaToZero");
}

Routine BraskLibrary::alphaToOneText(Handle<Text> s, float time) {
    return FadeGraphic(s, std::nullopt, 1.0f, time, WhileBelow<Text>(1.0f), "alphaToOneText");
}

// The ratio decides the end here, so the alpha may rise or fall, and the full time is used even
// when it already equals the target.
Routine BraskLibrary::ChangeImageAlpha(Handle<Image> s, float target, float time) {
    return FadeGraphic(s, std::nullopt, target, time, RatioBelow1{}, "ChangeImageAlpha");
}

Routine BraskLibrary::ChangeImageAlphaDelay(Handle<Image> s, float target, float time, float delay) {
    return FadeGraphic(s, delay, target, time, RatioBelow1{}, "ChangeImageAlphaDelay");
}

// --- Colours and fills ---------------------------------------------------------------------

Routine BraskLibrary::ColorToColor(Handle<Image> s, Color from, Color to, float time, float delay) {
    // The image's own colour is ignored in favour of `from`, and stays visible until the delay
    // ends. All four channels are blended, so alpha changes too.
    auto begin = [from](Image&) { return from; };
    auto write = [to](Image& i, const Color& start, float r) { i.color = Lerp(start, to, r); };
    return RatioRoutine(s, delay, Multiplier(time, "ColorToColor"), begin, write, RatioAtMost1{});
}

Routine BraskLibrary::SmoothFillAmount(Handle<Image> img, float am, float time) {
    auto begin = [](Image& i) { return i.FillAmount(); };
    // Blends toward the raw amount, not the reachable one: from 0.5 toward 1.5 over 2 seconds, the
    // fill reaches its bound of 1 at ratio 0.5 and the routine ends after about one second.
    auto write = [am](Image& i, const float& start, float r) { i.SetFillAmount(Lerp(start, am, r)); };
    // A fill is kept within 0 to 1, so an amount outside it ends at its bound instead of never.
    const float reachable = std::clamp(am, 0.0f, 1.0f);
    // A fill that starts within 0.001 of the goal ends at once, without a write.
    auto test = [reachable](const Image& i, float) { return std::fabs(i.FillAmount() - reachable) > 0.001f; };
    return RatioRoutine(img, std::nullopt, Multiplier(time, "SmoothFillAmount"), begin, write, test);
}

Routine BraskLibrary::SmoothFillerAmount(Handle<Image> img, float from, float to, float time) {
    return Fill(img, std::nullopt, from, to, time, true, false, "SmoothFillerAmount");
}

Routine BraskLibrary::SmoothFillerAmountWithDelay(Handle<Image> img, float from, float to, float time, float delayTime) {
    return Fill(img, delayTime, from, to, time, false, true, "SmoothFillerAmountWithDelay");
}

} // namespace fp
