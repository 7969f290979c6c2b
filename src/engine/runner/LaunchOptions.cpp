/*
 * Holds the launch choices as process-wide values behind static accessors; they start as headless,
 * tutorial on and no start scene.
 */
#include "engine/runner/LaunchOptions.h"

namespace fp {
namespace {
std::optional<std::string>& Scene() {
    static std::optional<std::string> s;
    return s;
}
bool g_headless = true;
bool g_tutorialOff = false;
} // namespace

std::optional<std::string> LaunchOptions::TakeStartScene() {
    std::optional<std::string> s = std::move(Scene());
    // Moving out of an optional leaves it engaged, so without this reset a second take would
    // return a moved-from string.
    Scene().reset();
    return s;
}
const std::optional<std::string>& LaunchOptions::StartScene() { return Scene(); }
void LaunchOptions::SetStartScene(std::optional<std::string> scene) { Scene() = std::move(scene); }
bool LaunchOptions::TutorialOff() { return g_tutorialOff; }
void LaunchOptions::SetTutorialOff(bool off) { g_tutorialOff = off; }
bool LaunchOptions::Headless() { return g_headless; }
void LaunchOptions::SetHeadless(bool headless) { g_headless = headless; }

} // namespace fp
