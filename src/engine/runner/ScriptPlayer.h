// Frostpath engine: plays a Script as an input backend, from the first frame on.
//
// Commands run at the start of a frame, in order, until a wait. A wait of S seconds resumes in
// the first frame at least S unscaled seconds later, so a paused game (time scale 0) still moves
// on. A click takes two frames (press, release) and a drag twelve (press, ten moves, release);
// the next command runs in the frame after. A dump is written at the end of the frame it is
// asked in, after that frame's updates.
#pragma once

#include "engine/input/InputSystem.h"
#include "engine/runner/Script.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace fp {

class ScriptPlayer final : public IInputBackend {
public:
    // Where a widget's centre is on screen (Input's convention), or nothing when the object is
    // not a widget. Without a locator, click and drag are errors.
    using WidgetLocator = std::function<std::optional<Vector2>(GameObject&)>;

    ScriptPlayer(Engine& engine, Script script, WidgetLocator locator = {});

    void Poll(InputSystem& input) override;

    bool Finished() const { return _finished; }
    // The first run-time error ("FILE:LINE: message"); the script stops at it.
    const std::optional<std::string>& Error() const { return _error; }

    static constexpr int DragMoves = 10;

private:
    // Runs one command; false when the frame ends here (a wait, a gesture, an error).
    bool Execute(const ScriptCommand& c, InputSystem& input);
    std::optional<Vector2> Locate(const ScriptCommand& c, const std::string& path);
    void Fail(const ScriptCommand& c, std::string message);

    Engine& _engine;
    Script _script;
    WidgetLocator _locator;
    size_t _next = 0;
    double _waitLeft = 0;
    bool _waiting = false;
    // Later frames of a click or drag, and what is left of a drag's still hold.
    std::deque<std::function<void(InputSystem&)>> _gesture;
    double _holdLeft = 0;
    bool _finished = false;
    std::optional<std::string> _error;
};


} // namespace fp
