// A fresh data folder with the game's stores and a headless engine on the game's content; the
// engine's teardown leaves every singleton slot and event empty again.
#pragma once

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fp::test {

class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    void Frames(int n, float dt = 1.0f / 60.0f) { engine->RunFrames(n, dt); }
    std::filesystem::path Data(const std::string& name) const { return folder / name; }
    std::string ReadFile(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    // Restarts the stores on the same folder, as a new launch of the game would.
    void Relaunch();
    static void ResetStatics();

    TempFolder temp{"fp-game"};
    std::filesystem::path folder = temp.Path();
    std::unique_ptr<ScopedServices> services;
    std::unique_ptr<Engine> engine;
};

} // namespace fp::test
