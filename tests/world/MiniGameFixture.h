// A headless scene for the close-up puzzles: real content (window templates), input and a
// helper that presses the pointer on a puzzle part as the player would, with the mouse or a finger.
#pragma once

#include "WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/runner/UiBridge.h"
#include "world/MiniGame.h"

#include <functional>
#include <vector>

namespace fp::test {

// Input pushed at the start of the next frame, where a real backend pushes it.
class QueuedInput : public IInputBackend {
public:
    std::vector<std::function<void(InputSystem&)>> next;
    void Poll(InputSystem& in) override {
        for (auto& f : next) f(in);
        next.clear();
    }
};

class MiniGameFixture : public WorldFixture {
protected:
    MiniGameFixture()
        : input(engine.AddSystem(std::make_unique<InputSystem>())),
          queue(static_cast<QueuedInput&>(input.AddBackend(std::make_unique<QueuedInput>()))) {
        ConnectPointerInput(engine, input); // the windows' buttons and hold areas hear the same pointer
    }

    GameObject* Build(const Json& object) { return engine.InstantiateJson(object, "test"); }

    // Where the close-up camera shows a world point, in screen pixels.
    static Vector2 OnScreen(const Camera& camera, const Vector3& world) {
        const auto p = camera.WorldToScreenPoint(world);
        EXPECT_TRUE(p.has_value());
        return p.value_or(Vector2{0, 0});
    }
    void PointerDown(Vector2 at, bool touch) {
        queue.next.push_back([=](InputSystem& in) {
            if (touch) {
                in.TouchDown(0, at);
            } else {
                in.MousePosition(at);
                in.MouseButtonDown(MouseButton::Left);
            }
        });
        Frames(1);
    }
    void PointerMove(Vector2 to, bool touch) {
        queue.next.push_back([=](InputSystem& in) {
            if (touch) in.TouchMove(0, to);
            else in.MousePosition(to);
        });
        Frames(1);
    }
    void PointerUp(Vector2 at, bool touch) {
        queue.next.push_back([=](InputSystem& in) {
            if (touch) {
                in.TouchUp(0, at);
            } else {
                in.MousePosition(at);
                in.MouseButtonUp(MouseButton::Left);
            }
        });
        Frames(1);
    }
    // A tap on the part at `world`, as the close-up camera sees it.
    void Tap(const Camera& camera, const Vector3& world, bool touch) {
        const Vector2 at = OnScreen(camera, world);
        PointerDown(at, touch);
        PointerUp(at, touch);
    }

    InputSystem& input;
    QueuedInput& queue;
};

// A box collider component for the scene JSON.
inline Json Box(Vector3 size, bool enabled = true, bool trigger = false) {
    Json c = {{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}}}};
    if (!enabled) c["enabled"] = false;
    return c;
}

} // namespace fp::test
