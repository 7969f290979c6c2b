/*
 * Builds a pick-up's look as a small tree of coloured primitives. BuildPickupLook creates a "Look"
 * object at the collider's centre, lays the base under it and hands over to the builder of the
 * shape. The builders work around the origin of that object and take their measures mainly as
 * fractions of the collider size, so one recipe fits any size. Each piece goes through Part, which
 * creates the child object and its renderer.
 */
#include "items/PickupLook.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace fp {
namespace {

constexpr Color kBaseColor{0x8C / 255.0f, 0x96 / 255.0f, 0xA6 / 255.0f};
constexpr Color kBushColor{0x2F / 255.0f, 0x5E / 255.0f, 0x34 / 255.0f};

// Factors below 1 darken and those above 1 lighten. The cap keeps channels in range: 0.9 times
// 1.19 would be 1.071 and becomes 1. Alpha is kept.
Color Shade(const Color& c, float factor) {
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f), std::min(c.b * factor, 1.0f), c.a};
}

// Moves each channel the share t of the way from a to b: red 0.4 towards 1.0 at 0.55 gives 0.73.
// Alpha stays that of a.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

// Primitives are unit sized; a cylinder runs along its own y axis.
void Part(GameObject& pickup, const char* name, PrimitiveShape shape, const Color& color, const Vector3& position,
          const Vector3& scale, const Vector3& euler = Vector3(0.0f)) {
    GameObject* part = Engine::Current().CreateObject(name, &pickup.GetTransform());
    Transform& t = part->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    if (euler != Vector3(0.0f)) t.SetLocalEulerAngles(euler);
    auto* renderer = part->AddComponent<MeshRenderer>();
    renderer->SetPrimitive(shape);
    renderer->SetColor(color);
}

void Logs(GameObject& pickup, const Color& c, const Vector3& s) {
    // Height must exceed both other sides for the upright pile, so a cube counts as lying. For a
    // size of 0.4 by 1 by 0.4 each log is 0.18 thick, with centres 0.1 off the middle.
    if (s.y > std::max(s.x, s.z)) {
        const Vector3 log(0.45f * s.x, 0.5f * s.y, 0.45f * s.z);
        Part(pickup, "Log 1", PrimitiveShape::Cylinder, c, {-0.25f * s.x, 0, -0.25f * s.z}, log);
        Part(pickup, "Log 2", PrimitiveShape::Cylinder, Shade(c, 0.88f), {0.25f * s.x, 0, -0.25f * s.z}, log);
        Part(pickup, "Log 3", PrimitiveShape::Cylinder, Shade(c, 1.07f), {0, 0, 0.25f * s.z}, log);
        return;
    }
    // The smaller measure wins: a height of 0.5 and a depth of 0.6 give 0.33. The turn of 90
    // degrees about z lays the cylinder along x, which is why the length stands in the y place of
    // the scale.
    const float thick = std::min(s.y, 0.55f * s.z);
    Part(pickup, "Log", PrimitiveShape::Cylinder, c, {0, 0, 0}, {thick, 0.5f * s.x, thick}, {0, 0, 90});
    Part(pickup, "Cut", PrimitiveShape::Cylinder, Mix(c, {1.0f, 0.9f, 0.7f}, 0.55f), {0.5f * s.x - 0.01f, 0, 0},
         {thick - 0.08f, 0.02f, thick - 0.08f}, {0, 0, 90});
}

void Sticks(GameObject& pickup, const Color& c, const Vector3& s) {
    const float thick = 0.5f * s.y;
    Part(pickup, "Stick", PrimitiveShape::Cylinder, c, {0, 0, -0.2f * s.z}, {thick, 0.5f * s.x, thick}, {0, 0, 90});
    // The second stick is thinner, shorter and lighter, and turned by 25 degrees so that the two
    // do not lie parallel.
    Part(pickup, "Stick 2", PrimitiveShape::Cylinder, Shade(c, 1.19f), {0, 0, 0.2f * s.z},
         {0.9f * thick, 0.42f * s.x, 0.9f * thick}, {0, 25, 90});
}

void Stones(GameObject& pickup, const Color& c, const Vector3& s) {
    Part(pickup, "Stone", PrimitiveShape::Sphere, c, {0, 0, 0}, s);
    Part(pickup, "Pebble", PrimitiveShape::Sphere, Shade(c, 0.85f), {0.35f * s.x, -0.25f * s.y, 0.2f * s.z}, 0.45f * s);
}

void BerryBush(GameObject& pickup, const Color& c, const Vector3& s) {
    Part(pickup, "Bush", PrimitiveShape::Sphere, kBushColor, {0, 0, 0}, s);
    static const Vector3 kBerries[] = {{0.3f, 0.15f, 0.3f}, {-0.32f, 0.05f, 0.25f}, {0.05f, 0.3f, -0.33f},
                                           {0.33f, -0.05f, -0.2f}, {-0.2f, 0.28f, -0.15f}};
    int n = 0;
    // The offsets are fractions of the size, multiplied axis by axis, so the berries follow a
    // flattened bush: with a size of (1, 0.5, 1) the first sits at (0.3, 0.075, 0.3).
    for (const Vector3& at : kBerries) {
        const std::string name = "Berry " + std::to_string(++n);
        Part(pickup, name.c_str(), PrimitiveShape::Sphere, c, at * s, 0.2f * s);
    }
}

} // namespace

// Adds a new "Look" on every call and removes none, so a second call on the same pick-up would
// draw a second set of parts. A shape value outside the enum leaves just the base.
void BuildPickupLook(GameObject& pickup, PickupShape shape, const Color& color, const Vector3& size, const Vector3& center) {
    GameObject& look = *Engine::Current().CreateObject("Look", &pickup.GetTransform());
    look.GetTransform().SetLocalPosition(center);
    // The base lies just above the ground under the collider, a little wider than it.
    Part(look, "Base", PrimitiveShape::Cylinder, kBaseColor, {0, 0.01f - 0.5f * size.y, 0},
         {1.35f * size.x, 0.01f, 1.35f * size.z});
    switch (shape) {
        case PickupShape::Log: Logs(look, color, size); break;
        case PickupShape::Stick: Sticks(look, color, size); break;
        case PickupShape::Stone: Stones(look, color, size); break;
        case PickupShape::BerryBush: BerryBush(look, color, size); break;
        case PickupShape::Box: Part(look, "Box", PrimitiveShape::Box, color, {0, 0, 0}, size); break;
    }
}

} // namespace fp
