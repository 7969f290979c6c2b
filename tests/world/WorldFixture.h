// A headless scene of the first location with the real content, a clock and local records,
// for the world objects' tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runner/Services.h"
#include "foundation/TimeSystem.h"
#include "support/TempFolder.h"
#include "world/BonfireSaveSystem.h"

#include <gtest/gtest.h>

namespace fp::test {

class WorldFixture : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60.0f;

    WorldFixture() {
        ClearSlots();
        engine.NewEmptyScene("SCENE_01");
        clock = engine.CreateObject("Time")->AddComponent<TimeSystem>();
    }
    ~WorldFixture() override { ClearSlots(); }
    static void ClearSlots() {
        TimeSystem::ClearInstance();
        BonfireSaveSystem::ClearInstance();
    }
    // Puts the clock at a time of day without raising its ticks.
    void SetClock(int day, int hour, int minute = 0) { clock->SetTimeData(static_cast<float>(day * 1440 + hour * 60 + minute)); }
    void Frames(int n = 1) { engine.RunFrames(n, dt); }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s / dt + 0.5f), dt); }

    TempFolder folder{"fp-world"};
    ScopedServices services{folder};
    Engine engine;
    TimeSystem* clock = nullptr;
};

} // namespace fp::test
