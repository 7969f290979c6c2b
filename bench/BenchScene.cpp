/*
 * Fills a scene with solid boxes and larger trigger boxes whose places follow from their index
 * alone, so the same arguments give the same layout in every run.
 */
#include "BenchScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace fp::bench {

namespace {

Vector3 Spot(int x, float y, int z, float clearRadius) {
    Vector3 p{static_cast<float>(x), y, static_cast<float>(z)};
    // The test uses the box's centre, not its edge, and the doubled shift ends outside the circle:
    // with a radius of 5, (-3, 0) moves to x -13. A radius of 0 moves nothing.
    if (p.x * p.x + p.z * p.z < clearRadius * clearRadius) p.x += p.x < 0 ? -2 * clearRadius : 2 * clearRadius;
    return p;
}

} // namespace

void AddStaticPropsAndZones(Engine& engine, int props, int zones, float clearRadius) {
    GameObject* root = engine.CreateObject("Bench Props");
    for (int i = 0; i < props; ++i) {
        GameObject* g = engine.CreateObject("Prop", &root->GetTransform());
        g->GetTransform().SetPosition(Spot((i * 37) % 300 - 150, 0.5f, (i * 53) % 300 - 150, clearRadius));
        g->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    for (int i = 0; i < zones; ++i) {
        GameObject* g = engine.CreateObject("Zone", &root->GetTransform());
        g->GetTransform().SetPosition(Spot((i * 41) % 280 - 140, 1.0f, (i * 67) % 280 - 140, clearRadius));
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({4, 3, 4});
        box->SetIsTrigger(true);
    }
}

} // namespace fp::bench
