/*
 * Answers input queries by looking up the current engine's InputSystem on each call and forwarding
 * to it. With no system the answers are neutral: no touches, nothing held, no motion, the mouse at
 * its default position. Reading does not create a system, but a cursor write goes through
 * SystemForWrite, which adds one to the current engine. With no engine at all, the cursor state
 * lives in two variables of this file.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace fp {
namespace {
// touches() returns a reference, so the empty list needs static storage to outlive the call.
const std::vector<Touch> kNoTouches;
// The cursor's state without an input system, so a set followed by a get still agrees.
CursorLockMode g_lockWithoutSystem = CursorLockMode::None;
bool g_visibleWithoutSystem = true;
} // namespace

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->Touches() : kNoTouches;
}

Vector2 Input::mousePosition() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->MousePositionNow() : InputSystem::DefaultMousePosition;
}

Vector2 Input::mouseDelta() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->MouseDeltaNow() : Vector2{0, 0};
}

Vector2 Input::mouseScrollDelta() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->ScrollDelta() : Vector2{0, 0};
}

// The null test comes first and short-circuits. A number outside 0 to 2 reads as not pressed,
// because InputSystem checks the range before it indexes.
bool Input::GetMouseButton(int button) { const InputSystem* s = InputSystem::Current(); return s && s->Button(button); }
bool Input::GetMouseButtonDown(int button) { const InputSystem* s = InputSystem::Current(); return s && s->ButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { const InputSystem* s = InputSystem::Current(); return s && s->ButtonUp(button); }
bool Input::GetKey(std::string_view name) { const InputSystem* s = InputSystem::Current(); return s && s->Key(name); }
bool Input::GetKeyDown(std::string_view name) { const InputSystem* s = InputSystem::Current(); return s && s->KeyWentDown(name); }
bool Input::GetKeyUp(std::string_view name) { const InputSystem* s = InputSystem::Current(); return s && s->KeyWentUp(name); }
bool Input::anyKey() { const InputSystem* s = InputSystem::Current(); return s && s->AnyHeld(); }

CursorLockMode Cursor::lockState() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->LockState() : g_lockWithoutSystem;
}

// A set on an engine without input gives it an input system, so the state belongs to that engine
// and does not leak into the next one.
static InputSystem* SystemForWrite() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetOrAddSystem<InputSystem>() : nullptr;
}

void Cursor::SetLockState(CursorLockMode mode) {
    // SetCursor takes both halves of the state, so the current visibility is passed back to leave
    // it unchanged.
    if (InputSystem* s = SystemForWrite()) s->SetCursor(mode, s->CursorVisible());
    else g_lockWithoutSystem = mode;
}

bool Cursor::visible() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->CursorVisible() : g_visibleWithoutSystem;
}

void Cursor::SetVisible(bool visible) {
    // The lock mode is passed back unchanged, as visibility is in SetLockState.
    if (InputSystem* s = SystemForWrite()) s->SetCursor(s->LockState(), visible);
    else g_visibleWithoutSystem = visible;
}

} // namespace fp
