// Frostpath: the frame every BraskLibrary routine shares. Internal to the library's .cpp files.
//
// A routine waits its delay (if it has one), checks that its target still exists, reads its start
// value, then steps once per frame: stop test, advance the ratio by multiplier x scaled frame time,
// write the curve of the ratio. Everything runs on Time::deltaTime(), so the game's own pause (which
// leaves the engine's time scale alone) does not stop it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace fp::brask {

// r clamped to [0, 1]; a ratio that is not a number counts as finished rather than poisoning the target.
inline float Clamp01(float r) {
    if (std::isnan(r)) return 1.0f;
    return std::clamp(r, 0.0f, 1.0f);
}

inline float SmoothStep(float x) { return x * x * (3.0f - 2.0f * x); }
inline float Eased(float r) { return SmoothStep(SmoothStep(Clamp01(r))); }

// Linear blends that land on the end value exactly once the ratio reaches 1: a + (b - a) * 1 can be
// off by a rounding step, and callers compare against the exact end.
inline float Lerp(float a, float b, float t) {
    t = Clamp01(t);
    return t >= 1.0f ? b : a + (b - a) * t;
}
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    t = Clamp01(t);
    return t >= 1.0f ? b : a + (b - a) * t;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    return t >= 1.0f ? b : a + (b - a) * t;
}
inline Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    if (t >= 1.0f) return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The turn from a to b per component, brought into (-180, 180], so a turn never goes the long way.
inline Vector3 ShortestDelta(const Vector3& a, const Vector3& b) {
    auto one = [](float d) {
        d -= 360.0f * std::floor(d / 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    };
    return {one(b.x - a.x), one(b.y - a.y), one(b.z - a.z)};
}
inline Vector3 ShortestAngle(const Vector3& start, const Vector3& end, float r) {
    return start + ShortestDelta(start, end) * Clamp01(r);
}

// One approach step: the fraction k (clamped) of the remaining distance.
template <class V> V Approach(const V& value, const V& end, float k) { return value + (end - value) * Clamp01(k); }

// 1 / duration. A duration of 0 finishes at the first step; a negative one would make the ratio fall
// forever, so it is treated as 0 with an error instead of leaving a routine that never ends.
inline float Multiplier(float duration, const char* routine) {
    if (duration < 0.0f || std::isnan(duration)) {
        Log::Error("{}: negative duration {}, finishing at once", routine, duration);
        duration = 0.0f;
    }
    return duration == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / duration;
}

// inf x a zero frame time would be NaN; an infinite multiplier always means "done now".
inline void Advance(float& ratio, float multiplier) {
    if (std::isinf(multiplier)) ratio = std::numeric_limits<float>::infinity();
    else ratio += multiplier * Time::deltaTime();
}

// Stop tests: true while the routine should take another step.
struct RatioBelow1 {
    template <class T> bool operator()(const T&, float r) const { return r < 1.0f; }
};
struct RatioAtMost1 {
    template <class T> bool operator()(const T&, float r) const { return r <= 1.0f; }
};
struct NoPlacement {
    template <class T, class V> void operator()(T&, const V&) const {}
};

// The shared ratio routine. `begin(T&) -> V` reads (or sets) the start value once the delay is over;
// `write(T&, start, ratio)` writes the curve; `keepGoing(const T&, ratio)` is the stop test made
// before every step (before every step but the first when firstAlways); `place(T&, start)` runs in the
// frame whose test fails, for the routines that set their end value outright.
template <class T, class Begin, class Write, class Test, class Place = NoPlacement>
Routine RatioRoutine(Handle<T> target, std::optional<float> delay, float multiplier, Begin begin, Write write, Test keepGoing,
                     bool firstAlways = false, Place place = {}, float startRatio = 0.0f) {
    if (delay) co_await WaitSeconds{*delay};
    if (!target) co_return;
    const auto start = begin(*target);
    float ratio = startRatio;
    bool first = true;
    for (;;) {
        if (!target) co_return;
        if (!(first && firstAlways) && !keepGoing(*target, ratio)) break;
        first = false;
        Advance(ratio, multiplier);
        write(*target, start, ratio);
        co_await NextFrame{};
    }
    place(*target, start);
}

// Waits, then performs one action on a target that still exists.
template <class T, class Action>
Routine DelayedAction(Handle<T> target, float delay, Action action) {
    co_await WaitSeconds{delay};
    if (!target) co_return;
    action(*target);
}

// Alpha fades: only the alpha is animated. The colour is read anew at every step, so a recolouring
// made by someone else while the fade runs survives. `getColor(const T&)` and `setColor(T&, Color)`
// say where the target keeps its colour.
template <class T, class Get, class Set, class Test>
Routine Fade(Handle<T> target, std::optional<float> delay, float to, float multiplier, Get getColor, Set setColor, Test keepGoing,
             bool firstAlways = false) {
    auto begin = [getColor](T& t) { return getColor(t).a; };
    auto write = [to, getColor, setColor](T& t, const float& start, float r) {
        Color c = getColor(t);
        c.a = Lerp(start, to, r);
        setColor(t, c);
    };
    return RatioRoutine(target, delay, multiplier, begin, write, keepGoing, firstAlways);
}

// "Value reached" tests on the live alpha, made before every step.
template <class Get> auto WhileAlphaAbove(float bound, Get getColor) {
    return [bound, getColor](const auto& t, float) { return getColor(t).a > bound; };
}
template <class Get> auto WhileAlphaBelow(float bound, Get getColor) {
    return [bound, getColor](const auto& t, float) { return getColor(t).a < bound; };
}

// A delayed action on a component of an object, looked up when the delay is over; an object
// without one warns, naming the routine, and ends quietly.
template <class C, class Action>
Routine OnComponentAfter(Handle<GameObject> g, float delay, const char* name, Action action) {
    co_await WaitSeconds{delay};
    if (!g) co_return;
    C* c = g->GetComponent<C>();
    if (!c) {
        Log::Warning("{}: '{}' has no {}", name, g->Path(), C::TypeName);
        co_return;
    }
    action(*c);
}

} // namespace fp::brask
