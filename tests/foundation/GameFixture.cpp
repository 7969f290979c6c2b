/*
 * Plays one launch of the game per test: statics cleared, services opened on the test's folder,
 * then the engine. Relaunch takes these down and builds them again mid-test, while the files in
 * the folder stay.
 */
#include "GameFixture.h"

#include "engine/services/OutsideServices.h"
#include "foundation/SaveSystem.h"
#include "progression/DailyReward.h"

#include <fstream>
#include <sstream>

namespace fp::test {

GameFixture::GameFixture() {
    ResetStatics();
    services = std::make_unique<ScopedServices>(folder);
    engine = std::make_unique<Engine>();
}

GameFixture::~GameFixture() {
    // The engine goes first, while its services still exist. The statics are cleared last, so
    // nothing its teardown leaves in them reaches the next test.
    engine.reset();
    services.reset();
    ResetStatics();
    OutsideServices::Reset();
}

void GameFixture::Relaunch() {
    engine.reset();
    services.reset();
    ResetStatics();
    services = std::make_unique<ScopedServices>(folder);
    engine = std::make_unique<Engine>();
}

// The engine's teardown empties the singleton slots and events; these outlive a run by design.
void GameFixture::ResetStatics() {
    SaveSystem::TransitionData = {};
    DailyReward::Reset();
}

std::string GameFixture::ReadFile(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

void GameFixture::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace fp::test
