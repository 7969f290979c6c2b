#include "engine/runner/UiBridge.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace fp {

namespace {

PointerButton ButtonOf(int pointerId) {
    switch (pointerId) {
    case PointerEventData::MouseRight: return PointerButton::Right;
    case PointerEventData::MouseMiddle: return PointerButton::Middle;
    default: return PointerButton::Left; // the left button and every finger
    }
}

// Hands pointer input to the engine's event system. Owned by the engine as a system, so it
// lives exactly as long as the input system that points at it.
class UiPointerSink final : public EngineSystem, public IPointerSink {
public:
    explicit UiPointerSink(Engine& engine) : _engine(engine) {}
    void PointerDown(int id, Vector2 p) override { Ui().PointerDown(id, p, ButtonOf(id)); }
    void PointerMove(int id, Vector2 p) override { Ui().PointerMove(id, p); }
    void PointerUp(int id, Vector2 p) override { Ui().PointerUp(id, p); }
    void PointerScroll(int id, Vector2 p, Vector2 d) override { Ui().Scroll(id, p, d); }

private:
    EventSystem& Ui() { return _engine.GetOrAddSystem<EventSystem>(); }
    Engine& _engine;
};

} // namespace

void ConnectPointerInput(Engine& engine, InputSystem& input) {
    engine.GetOrAddSystem<EventSystem>();
    UiPointerSink* sink = engine.GetSystem<UiPointerSink>();
    if (!sink) sink = &engine.AddSystem(std::make_unique<UiPointerSink>(engine));
    input.SetPointerSink(sink);
}

ScriptPlayer::WidgetLocator MakeWidgetLocator(Engine&) {
    return [](GameObject& widget) { return EventSystem::ScreenCenter(widget); };
}

Vector2 ScriptToScreen(float x, float y) {
    // Script pixels are of a 1920x1080 screen; a window of another size gets the same spot.
    const Vector2 size = Screen::Size();
    return Screen::FromTopLeft({x * size.x / 1920.0f, y * size.y / 1080.0f});
}

} // namespace fp
