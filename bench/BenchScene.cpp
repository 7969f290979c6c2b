#include "BenchScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace fp::bench {

void AddStaticPropsAndZones(Engine& engine, int props, int zones) {
    GameObject* root = engine.CreateObject("Bench Props");
    for (int i = 0; i < props; ++i) {
        GameObject* g = engine.CreateObject("Prop", &root->GetTransform());
        g->GetTransform().SetPosition({static_cast<float>((i * 37) % 300 - 150), 0.5f, static_cast<float>((i * 53) % 300 - 150)});
        g->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    for (int i = 0; i < zones; ++i) {
        GameObject* g = engine.CreateObject("Zone", &root->GetTransform());
        g->GetTransform().SetPosition({static_cast<float>((i * 41) % 280 - 140), 1, static_cast<float>((i * 67) % 280 - 140)});
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({4, 3, 4});
        box->SetIsTrigger(true);
    }
}

} // namespace fp::bench
