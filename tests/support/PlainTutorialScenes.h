// The tutorial scenes played as plain scenes for as long as this lives: tests of those scenes'
// play meet no lesson cards or locks. The tutorial record is not touched.
#pragma once

#include "engine/runner/LaunchOptions.h"

namespace fp::test {

struct PlainTutorialScenes {
    PlainTutorialScenes() { LaunchOptions::SetTutorialOff(true); }
    ~PlainTutorialScenes() { LaunchOptions::SetTutorialOff(false); }
    PlainTutorialScenes(const PlainTutorialScenes&) = delete;
    PlainTutorialScenes& operator=(const PlainTutorialScenes&) = delete;
};

} // namespace fp::test
