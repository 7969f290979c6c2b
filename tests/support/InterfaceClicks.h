// The interface clicks a button's press asks for: the sound system's click among the clips the
// silent audio backend played in the moments after the press.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "screens/SoundSystem.h"

#include <string>

namespace fp::test {

// Presses `button` a frame after the backend forgot what it played, and counts the clicks heard
// in the 0.2 s after the press (a handler's delayed helpers included).
inline int ClicksOfPress(Engine& engine, Button& button) {
    SilentAudioBackend* out = AudioSystem::Current().Silent();
    const std::string click = SoundSystem::Instance() ? SoundSystem::Instance()->_clickSound.name : std::string("Click");
    engine.RunFrames(1, 1.0f / 60);
    if (out) out->ClearHistory();
    button.Press();
    engine.RunFrames(12, 1.0f / 60);
    int clicks = 0;
    if (out)
        for (const auto& played : out->History()) clicks += played.clip == click ? 1 : 0;
    return clicks;
}

} // namespace fp::test
