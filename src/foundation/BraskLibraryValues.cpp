// Value, text and number routines: single values of engine components ramped over time, and the
// count-down and running-number texts.
#include "foundation/BraskLibrary.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Graphic.h"
#include "foundation/BraskLibraryFrame.h"

#include <cmath>
#include <fmt/format.h>

namespace fp {

using namespace brask;

namespace {
// How near to its end value smoothFloat must come before it stops.
constexpr float Tolerance = 0.01f;
}

// The written volume is clamped, not the target. From 0.5 towards 1.5 it reaches 1 at half the
// ratio and stays there for the rest of the run.
Routine BraskLibrary::ChangeVolume(Handle<AudioSource> audio, float targetVolume, float time) {
    return RatioRoutine(
        audio, std::nullopt, Multiplier(time, "ChangeVolume"), [](AudioSource& a) { return a.volume; },
        [targetVolume](AudioSource& a, float start, float r) { a.volume = Clamp01(Lerp(start, targetVolume, r)); },
        RatioAtMost1{});
}

Routine BraskLibrary::ChangeLightIntensity(Handle<Light> light, float targetIntensity, float time) {
    return RatioRoutine(
        light, std::nullopt, Multiplier(time, "ChangeLightIntensity"), [](Light& l) { return l.Intensity(); },
        [targetIntensity](Light& l, float start, float r) { l.SetIntensity(Lerp(start, targetIntensity, r)); },
        RatioAtMost1{});
}

Routine BraskLibrary::smoothFloat(float start, float end, float time) {
    const float multiplier = Multiplier(time, "smoothFloat");
    float value = start;
    float ratio = 0;
    // When start and end are already within the tolerance, the routine ends without waiting a
    // frame. From 0 to 1 it ends once the ratio reaches about 0.99.
    while (std::fabs(value - end) > Tolerance) {
        Advance(ratio, multiplier);
        value = Lerp(start, end, ratio);
        co_await NextFrame{};
    }
}

Routine BraskLibrary::TimeToText(Handle<Text> s, float time) {
    float left = time;
    // The test comes last so that the text is written once even for a time of zero.
    do {
        if (!s) co_return;
        // Rounding to milliseconds before cutting to seconds absorbs float error: 59.9999 shows as
        // 01:00, not 00:59.
        const long long ms = std::llround(static_cast<double>(left) * 1000.0);
        const long long seconds = ms / 1000;
        // Hours are dropped, since the minutes wrap at 60: 3725 s shows as 02:05.
        s->text = fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
        left -= Time::deltaTime();
        co_await NextFrame{};
    } while (left > 0);
}

Routine BraskLibrary::ReloadingTimer(Handle<Text> s, float time) {
    float left = time;
    do {
        if (!s) co_return;
        // Rounds to the nearest second where TimeToText cuts, so 2.6 shows as 3.
        s->text = fmt::format("{:.0f}", left);
        left -= Time::deltaTime();
        co_await NextFrame{};
    } while (left > 0);
}

Routine BraskLibrary::ChangeNumberSmooth(Handle<GameObject> t, float from, float to, int del) {
    // A divisor of zero would make the step infinite, and a negative one could turn it away from
    // the target.
    if (del < 1) {
        Log::Warning("ChangeNumberSmooth: a divisor of {} is below 1; 1 is used", del);
        del = 1;
    }
    for (;;) {
        if (!t) co_return;
        // Equal numbers end the routine before any text is written, so a call with `from` equal to
        // `to` leaves the old text.
        if (to - from == 0) co_return;
        // The step is a share of what is left, plus 1 so that it cannot fade away. From 0 to 10
        // with `del` 2: a step of 6 gives 6, then a step of 3 gives 9, which snaps to 10.
        const float step = std::fabs(to - from) / static_cast<float>(del) + 1.0f;
        from += to > from ? step : -step;
        // Must come before the text is written so that the last text is the target itself. It also
        // catches the overshoot of 1 that a divisor of 1 produces.
        if (std::fabs(to - from) < 2.0f) from = to;
        if (Text* text = t->GetComponent<Text>()) text->text = std::to_string(static_cast<long long>(from));
        co_await NextFrame{};
    }
}

std::string BraskLibrary::NumberToExponent(float i) {
    // Exactly 1000 and negative numbers take this plain form too.
    if (!(i > 1000.0f)) return fmt::format("{:.0f}", i);
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(i)))));
    // Divides by a whole power of a thousand: 12345 has e = 4, so it is divided by 1000 and gives
    // 12.3K, and 1234567 has e = 6 and gives 1.2M.
    const double mantissa = static_cast<double>(i) / std::pow(10.0, e - e % 3);
    static constexpr const char* Suffixes[] = {"K", "M", "B", "T", "Q"};
    const int index = (e - 3) / 3;
    return fmt::format("{:.1f}{}", mantissa, index >= 0 && index <= 4 ? Suffixes[index] : "");
}

} // namespace fp
