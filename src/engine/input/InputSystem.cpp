/*
 * Turns the events pushed by backends into per-frame input state and forwards the pointer ones to
 * the sink. OnFrameBegin first clears the previous frame's transitions and then polls the
 * backends, so what they push stays readable until the next frame begins. Held sets and flags
 * persist between frames and decide whether an event is a real change: a repeated down or an
 * unmatched up is dropped. State is updated before the sink is called, so a sink that reads the
 * system back sees the new values.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>

namespace fp {

InputSystem::InputSystem() = default;

InputSystem* InputSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::OnFrameBegin() {
    // Last frame's transitions are over; what is still held stays held.
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    _keysDown.clear();
    _keysUp.clear();
    _mouseDelta = {0, 0};
    _scroll = {0, 0};
    // Finished touches must go before the loop below, which would otherwise turn them back into
    // Stationary ones.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Backends may remove themselves (a finished script); go over a snapshot.
    _polling.clear();
    for (auto& b : _backends) _polling.push_back(b.get());
    // A backend added during this loop is first polled next frame, and growth of _backends cannot
    // disturb the iteration.
    for (IInputBackend* b : _polling) b->Poll(*this);
}

IInputBackend& InputSystem::AddBackend(std::unique_ptr<IInputBackend> backend) {
    IInputBackend& ref = *backend;
    _backends.push_back(std::move(backend));
    // SetCursor reports only changes, so a new backend is told the present state here.
    ref.OnCursorChanged(_lockState, _cursorVisible);
    return ref;
}

void InputSystem::RemoveBackend(const IInputBackend& backend) {
    std::erase_if(_backends, [&](const auto& b) { return b.get() == &backend; });
}

std::string InputSystem::Normalize(std::string_view keyName) {
    std::string s(keyName);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void InputSystem::KeyDown(std::string_view name) {
    std::string key = Normalize(name);
    if (key.empty()) return;
    // Key repeat from the window arrives as more downs; only the first one is a press.
    if (_keysHeld.insert(key).second) _keysDown.insert(std::move(key));
}

void InputSystem::KeyUp(std::string_view name) {
    std::string key = Normalize(name);
    // An up for a key that is not held is ignored. A key pressed and released within one frame
    // ends up in both _keysDown and _keysUp while Key() is already false.
    if (_keysHeld.erase(key) > 0) _keysUp.insert(std::move(key));
}

bool InputSystem::Key(std::string_view name) const { return _keysHeld.contains(Normalize(name)); }
bool InputSystem::KeyWentDown(std::string_view name) const { return _keysDown.contains(Normalize(name)); }
bool InputSystem::KeyWentUp(std::string_view name) const { return _keysUp.contains(Normalize(name)); }

bool InputSystem::AnyHeld() const {
    return !_keysHeld.empty() || std::any_of(_buttonHeld.begin(), _buttonHeld.end(), [](bool b) { return b; });
}

void InputSystem::MouseMotion(Vector2 delta) {
    _mouseDelta += delta;
    _mousePosition += delta;
    if (!_pointerSink) return;
    // The left button's id doubles as the hovering mouse, so it gets moves even with no button
    // held; the other two get them only during a press.
    _pointerSink->PointerMove(MousePointerId(MouseButton::Left), _mousePosition);
    for (MouseButton b : {MouseButton::Right, MouseButton::Middle})
        if (_buttonHeld[static_cast<int>(b)]) _pointerSink->PointerMove(MousePointerId(b), _mousePosition);
}

// From the starting position (960, 540), a move to (970, 530) is passed on as the motion (10,
// -10).
void InputSystem::MousePosition(Vector2 position) { MouseMotion(position - _mousePosition); }

void InputSystem::MouseButtonDown(MouseButton button) {
    const int i = static_cast<int>(button);
    if (_buttonHeld[i]) return;
    _buttonHeld[i] = true;
    _buttonDown[i] = true;
    if (_pointerSink) _pointerSink->PointerDown(MousePointerId(button), _mousePosition);
}

void InputSystem::MouseButtonUp(MouseButton button) {
    const int i = static_cast<int>(button);
    if (!_buttonHeld[i]) return;
    _buttonHeld[i] = false;
    _buttonUp[i] = true;
    if (_pointerSink) _pointerSink->PointerUp(MousePointerId(button), _mousePosition);
}

void InputSystem::MouseWheel(Vector2 delta) {
    _scroll += delta;
    if (_pointerSink) _pointerSink->PointerScroll(MousePointerId(MouseButton::Left), _mousePosition, delta);
}

Touch* InputSystem::FindTouch(int fingerId) {
    // Finished touches are skipped, so a finger that lifts and lands again in one frame gets a
    // second entry instead of reviving the first. The returned pointer is valid until _touches
    // next changes size.
    for (Touch& t : _touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void InputSystem::TouchDown(int fingerId, Vector2 position) {
    if (fingerId < 0) {
        Log::Warning("input: touch finger id {} is negative (those are the mouse's); ignored", fingerId);
        return;
    }
    if (FindTouch(fingerId)) {
        // A second down without an up: the backend lost the up. Treat it as a move, never two touches of one finger.
        TouchMove(fingerId, position);
        return;
    }
    _touches.push_back(Touch{fingerId, position, {0, 0}, TouchPhase::Began});
    if (_pointerSink) _pointerSink->PointerDown(fingerId, position);
}

void InputSystem::TouchMove(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    // The delta is taken before the position is overwritten and adds up over the frame: moves from
    // x 100 to 110 and then to 115 leave 15.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that began this frame keeps Began even if it also moved, so game code does not miss
    // the press.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (_pointerSink) _pointerSink->PointerMove(fingerId, position);
}

void InputSystem::TouchUp(int fingerId, Vector2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    if (_pointerSink) _pointerSink->PointerUp(fingerId, position);
}

void InputSystem::TouchCancel(int fingerId) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->phase = TouchPhase::Canceled;
    // The sink has no cancel event, so it gets an up at the last known position.
    if (_pointerSink) _pointerSink->PointerUp(fingerId, t->position);
}

void InputSystem::ReleaseAll() {
    // KeyUp erases from _keysHeld, so the loop runs over a copy.
    for (const std::string& k : std::set<std::string, std::less<>>(_keysHeld)) KeyUp(k);
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) MouseButtonUp(b);
    // The ids are gathered first because TouchCancel calls out to the sink, and the loop should
    // not depend on _touches staying unchanged meanwhile.
    std::vector<int> fingers;
    for (const Touch& t : _touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.push_back(t.fingerId);
    for (int f : fingers) TouchCancel(f);
}

void InputSystem::SetCursor(CursorLockMode mode, bool visible) {
    if (mode == _lockState && visible == _cursorVisible) return;
    _lockState = mode;
    _cursorVisible = visible;
    for (auto& b : _backends) b->OnCursorChanged(mode, visible);
}

} // namespace fp
