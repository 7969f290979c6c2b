/*
 * Feeds a parsed script into the input system, a bit on each Poll. Poll first serves what earlier
 * commands left behind, in the order hold, gesture steps, wait, and starts new commands only when
 * none of these is pending. Execute returns true to let the next command run in the same frame and
 * false to end the frame. The first error is kept and stops the script, while dumps go through an
 * engine system that writes them at the end of the frame.
 */
#include "engine/runner/ScriptPlayer.h"

#include "engine/core/Log.h"
#include "engine/runner/Services.h"
#include "engine/runner/StateDump.h"
#include "engine/runner/UiBridge.h"

#include <fmt/format.h>

namespace fp {

namespace {
// Frame times are floats; a wait that should end in frame N must not slip to N+1 on rounding.
constexpr double kWaitTolerance = 1e-4;
} // namespace

// Writes the script's dumps at the end of the frame they were asked in, so a dump shows what
// the frame's input did rather than the frame before it.
class ScriptDumpWriter final : public EngineSystem {
public:
    // The callbacks point back to the player that queued them, so it must still exist when they
    // run.
    std::vector<std::function<void()>> pending;
    void OnEndOfFrame() override {
        // The list is taken out before it is run, so a callback that queues another dump does not
        // change the vector being walked.
        auto now = std::move(pending);
        pending.clear();
        for (auto& write : now) write();
    }
};

ScriptPlayer::ScriptPlayer(Engine& engine, Script script, WidgetLocator locator)
    : _engine(engine), _script(std::move(script)), _locator(std::move(locator)) {
    _engine.GetOrAddSystem<ScriptDumpWriter>();
    if (!_script.Ok()) Fail(ScriptCommand{}, "the script has errors and is not played");
}

void ScriptPlayer::Poll(InputSystem& input) {
    if (_finished) return;
    // A hold uses up whole frames: the one in which it runs out still returns here, and the first
    // move comes in the next. A hold of 0.05 s at 1/60 s a frame takes three.
    if (_holdLeft > kWaitTolerance) {
        _holdLeft -= _engine.GetClock().unscaledDeltaTime;
        return;
    }
    // One step a frame, so press, moves and release are seen in separate frames. The return after
    // the last step also puts the next command in the following frame.
    if (!_gesture.empty()) {
        auto step = std::move(_gesture.front());
        _gesture.pop_front();
        step(input);
        return;
    }
    // Unlike a hold, a wait that ends lets commands run in the same frame. "wait 0.05" started in
    // frame N at 1/60 s a frame resumes in N+3; without the tolerance a rounding remainder could
    // push it to N+4.
    if (_waiting) {
        _waitLeft -= _engine.GetClock().unscaledDeltaTime;
        if (_waitLeft > kWaitTolerance) return;
        _waiting = false;
    }
    while (_next < _script.commands.size() && !_finished) {
        const ScriptCommand& c = _script.commands[_next++];
        if (!Execute(c, input)) break;
    }
    // A trailing wait or click keeps the player unfinished, so a script that ends in a click
    // finishes on the Poll after its release.
    if (_next >= _script.commands.size() && _gesture.empty() && !_waiting) _finished = true;
}

// Keeps only the first message, and empties the gesture and the hold so that nothing queued plays
// after an error.
void ScriptPlayer::Fail(const ScriptCommand& c, std::string message) {
    if (!_error) _error = c.line > 0 ? fmt::format("{}: {}", _script.Where(c), message) : message;
    _finished = true;
    _gesture.clear();
    _holdLeft = 0;
}

// Every empty result has already gone through Fail, so callers only need to return false. An
// inactive object is just a warning and still gives a position.
std::optional<Vector2> ScriptPlayer::Locate(const ScriptCommand& c, const std::string& path) {
    GameObject* g = _engine.FindByPath(path, true);
    if (!g) {
        Fail(c, fmt::format("no object at path '{}'", path));
        return std::nullopt;
    }
    if (!_locator) {
        Fail(c, "click and drag need the UI event system, which this build does not have");
        return std::nullopt;
    }
    std::optional<Vector2> at = _locator(*g);
    if (!at) {
        Fail(c, fmt::format("'{}' is not a widget on a canvas", path));
        return std::nullopt;
    }
    if (!g->ActiveInHierarchy()) Log::Warning("{}: '{}' is not active; the press goes to whatever is under it", _script.Where(c), path);
    return at;
}

bool ScriptPlayer::Execute(const ScriptCommand& c, InputSystem& input) {
    const auto& n = c.numbers;
    switch (c.op) {
    case ScriptOp::Wait:
        if (n[0] <= 0) return true;
        _waitLeft = n[0];
        _waiting = true;
        return false;
    case ScriptOp::KeyDown: input.KeyDown(c.text[0]); return true;
    case ScriptOp::KeyUp: input.KeyUp(c.text[0]); return true;
    // Subtracting the converted origin removes any offset the conversion adds to a position,
    // leaving only the movement.
    case ScriptOp::MouseMove: {
        // Script y runs down, Input's up; the distance scales with the screen like positions do.
        const Vector2 d = ScriptToScreen(n[0], n[1]) - ScriptToScreen(0, 0);
        input.MouseMotion(d);
        return true;
    }
    case ScriptOp::MouseWheel: input.MouseWheel({0, n[0]}); return true;
    case ScriptOp::MouseDown: input.MouseButtonDown(static_cast<MouseButton>(c.button)); return true;
    case ScriptOp::MouseUp: input.MouseButtonUp(static_cast<MouseButton>(c.button)); return true;
    case ScriptOp::TouchDown: input.TouchDown(static_cast<int>(n[0]), ScriptToScreen(n[1], n[2])); return true;
    case ScriptOp::TouchMove: input.TouchMove(static_cast<int>(n[0]), ScriptToScreen(n[1], n[2])); return true;
    case ScriptOp::TouchUp: input.TouchUp(static_cast<int>(n[0]), ScriptToScreen(n[1], n[2])); return true;
    case ScriptOp::Click: {
        auto at = Locate(c, c.text[0]);
        if (!at) return false;
        input.MousePosition(*at);
        input.MouseButtonDown(MouseButton::Left);
        _gesture.push_back([](InputSystem& in) { in.MouseButtonUp(MouseButton::Left); });
        return false;
    }
    case ScriptOp::Drag: {
        auto from = Locate(c, c.text[0]);
        if (!from) return false;
        // Both ends are located before the press, so a bad second path sends no input. The target
        // is where it stood at that moment, even if it moves during the drag.
        auto to = Locate(c, c.text[1]);
        if (!to) return false;
        input.MousePosition(*from);
        input.MouseButtonDown(MouseButton::Left);
        // Queued as a step, so the countdown begins after the press frame while the moves wait
        // behind it.
        if (!n.empty() && n[0] > 0) _gesture.push_back([this, hold = n[0]](InputSystem&) { _holdLeft = hold; });
        const Vector2 a = *from, b = *to;
        // Starts at 1 because the press already happened at the start point. From x = 100 to 300
        // the moves go to 120, 140 and so on up to 300.
        for (int i = 1; i <= DragMoves; ++i) {
            const float t = static_cast<float>(i) / DragMoves;
            _gesture.push_back([p = a + (b - a) * t](InputSystem& in) { in.MousePosition(p); });
        }
        _gesture.push_back([](InputSystem& in) { in.MouseButtonUp(MouseButton::Left); });
        return false;
    }
    case ScriptOp::Dump:
        // The command is captured by copy for use at the end of the frame. A failed write is
        // therefore reported after later commands of the same frame have run, and it still stops
        // the script.
        _engine.GetOrAddSystem<ScriptDumpWriter>().pending.push_back([this, c] {
            if (!WriteStateDump(_engine, c.text[0])) Fail(c, fmt::format("the state dump could not be written to '{}'", c.text[0]));
        });
        return true;
    case ScriptOp::Quit:
        _engine.Quit();
        _finished = true;
        return false;
    case ScriptOp::FocusLost:
        input.ReleaseAll();
        _engine.SetApplicationFocus(false);
        return true;
    case ScriptOp::FocusGained: _engine.SetApplicationFocus(true); return true;
    case ScriptOp::Language:
        // Installed() is tested first because Localization() throws when there are no services.
        if (!Services::Installed() || !Services::Localization().SetLanguage(c.text[0])) {
            Fail(c, fmt::format("the language '{}' is not in the localization table", c.text[0]));
            return false;
        }
        return true;
    }
    return true;
}

} // namespace fp
