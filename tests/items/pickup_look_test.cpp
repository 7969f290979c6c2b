// A pick-up is drawn from its item's content at its collider's size, so what the look-ray hits
// is what the player sees, in any scene.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "items/CollectableResource.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

// Spawns pick-ups from small JSON objects and inspects the child objects that the component builds
// for them. A pick-up without a model gets a "Look" child with named parts and its own renderer
// stops drawing; one that already has a drawn child is left alone. Tests find the parts by name,
// so renaming them in the item content or in the builder breaks these checks.
struct PickupLookTest : ::testing::Test {
    Engine engine; // the shipped content folder
    PickupLookTest() { engine.NewEmptyScene("Pickups"); }

    // The size, center and children arguments are pasted in as raw JSON text, so they must be
    // valid JSON themselves. The doubled braces are fmt's escape for a single one.
    GameObject* Pickup(const char* item, const char* size, const char* center = "[0, 0, 0]", const char* children = "[]") {
        const Json j = Json::parse(fmt::format(R"({{"name": "Pickup", "components": [
            {{"type": "BoxCollider", "fields": {{"size": {}, "center": {}}}}}, {{"type": "MeshRenderer"}},
            {{"type": "CollectableResource", "fields": {{"CollectableItem": "{}"}}}}], "children": {}}})",
                                               size, center, item, children));
        return engine.InstantiateJson(j, "test");
    }
    // Gives null when the part doesn't exist, so callers assert on the result before they use it.
    static const MeshRenderer* Part(GameObject* pickup, const char* name) {
        Transform* t = pickup->GetTransform().Find(std::string("Look/") + name);
        return t ? t->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
    }
};

TEST_F(PickupLookTest, ShapeAndColourComeFromTheItemAtTheCollidersSize) {
    struct Case { const char* item; const char* part; PrimitiveShape shape; Color color; };
    // Colours are written as bytes over 255, for example 0x7A / 255 = 122 / 255, about 0.478. The
    // comparison allows 0.001 for rounding.
    const Case cases[] = {
        {"Wood", "Log 1", PrimitiveShape::Cylinder, {0x7A / 255.0f, 0x52 / 255.0f, 0x32 / 255.0f}},
        {"Branch", "Stick", PrimitiveShape::Cylinder, {0x5A / 255.0f, 0x3B / 255.0f, 0x22 / 255.0f}},
        {"Stone", "Stone", PrimitiveShape::Sphere, {0x6E / 255.0f, 0x74 / 255.0f, 0x7B / 255.0f}},
        {"Berries", "Berry 1", PrimitiveShape::Sphere, {0xC0 / 255.0f, 0x20 / 255.0f, 0x3A / 255.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        GameObject* pickup = Pickup(c.item, "[0.6, 1.8, 0.6]", "[0, 0.9, 0]");
        EXPECT_EQ(pickup->GetComponent<MeshRenderer>()->Primitive(), PrimitiveShape::None) << "no white box left";
        const MeshRenderer* part = Part(pickup, c.part);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->Primitive(), c.shape);
        const Color drawn = part->GetColor();
        EXPECT_NEAR(drawn.r, c.color.r, 1e-3f);
        EXPECT_NEAR(drawn.g, c.color.g, 1e-3f);
        EXPECT_NEAR(drawn.b, c.color.b, 1e-3f);
        // The look sits on the collider's centre, its darker base at the collider's bottom.
        EXPECT_EQ(pickup->GetTransform().Find("Look")->LocalPosition(), Vector3(0, 0.9f, 0));
        const MeshRenderer* base = Part(pickup, "Base");
        ASSERT_NE(base, nullptr);
        // The position is relative to the look's centre. A height of 1.8 puts the collider's
        // bottom at -0.9, and the base is centred 0.01 above it.
        EXPECT_NEAR(base->GetTransform().LocalPosition().y, -0.89f, 1e-4f);
        // White would add up to 3, so a sum under 2.5 keeps the base visibly darker.
        EXPECT_LT(base->GetColor().r + base->GetColor().g + base->GetColor().b, 2.5f) << "darker than snow";
    }
}

TEST_F(PickupLookTest, AnItemWithoutAShapeIsABoxAtTheCollidersSizeAndAModelIsKept) {
    const MeshRenderer* box = Part(Pickup("Axe", "[0.9, 0.2, 0.3]"), "Box");
    ASSERT_NE(box, nullptr);
    // The box is scaled to the collider's size on each axis, so the item can be hit exactly where
    // it is drawn.
    EXPECT_EQ(box->GetTransform().LocalScale(), Vector3(0.9f, 0.2f, 0.3f));

    // Wood has a shape of its own, yet a child with a renderer counts as a model. No look is
    // built, and the pick-up's own renderer keeps its box.
    GameObject* modelled = Pickup("Wood", "[1, 1, 1]", "[0, 0, 0]", R"([{"name": "Model", "components": [{"type": "MeshRenderer"}]}])");
    EXPECT_EQ(modelled->GetTransform().Find("Look"), nullptr);
    EXPECT_EQ(modelled->GetComponent<MeshRenderer>()->Primitive(), PrimitiveShape::Box);
}

} // namespace
} // namespace fp
