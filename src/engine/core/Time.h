// Frostpath engine: frame timing, read by game code as Time::deltaTime() and friends.
#pragma once

#include <cstdint>

namespace fp {

class Time {
public:
    // Frame time scaled by the global time scale, and unscaled.
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start-up (stops while the time scale is 0).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale); // negative scales are clamped to 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step); // 0.02 by default
    // Inside FixedUpdate deltaTime() is the fixed step, as game code expects.
    static bool InFixedStep();
    static int64_t frameCount();
    // The desktop loop caps to it; headless ignores it unless asked. 0 or less means no cap.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

} // namespace fp
