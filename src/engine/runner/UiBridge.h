// Frostpath engine: where the input layer meets the UI's event system: pointer presses reach
// widgets, and the script finds a widget's centre for click and drag.
#pragma once

#include "engine/runner/ScriptPlayer.h"

namespace fp {

// Connects the engine's input system to its UI event system (added if missing).
void ConnectPointerInput(Engine& engine, InputSystem& input);
// The centre of a widget on screen, for the script's click and drag; empty where there is no UI.
ScriptPlayer::WidgetLocator MakeWidgetLocator(Engine& engine);
// A script position (pixels of 1920x1080, origin top left) as a screen position (origin bottom
// left, scaled to the screen's size).
Vector2 ScriptToScreen(float x, float y);

} // namespace fp
