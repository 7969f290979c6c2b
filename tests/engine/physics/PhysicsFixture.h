// A headless engine with an empty scene, and helpers to build physics objects in code.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fp::test {

// Writes every physics notification it receives as "<object>.<Call>:<other object>".
class ContactRecorder : public Component {
    FP_TYPE(ContactRecorder, Component)
public:
    // Borrowed, not owned. It is null until Record sets it, and notifications that arrive while it
    // is null are dropped.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& o) override { Note("Enter", o); }
    void OnTriggerStay(Collider& o) override { Note("Stay", o); }
    void OnTriggerExit(Collider& o) override { Note("Exit", o); }
    // Only the start of a contact is noted, for example "Ball.Collision:Floor" on the ball's
    // recorder.
    void OnCollisionEnter(const Collision& c) override {
        if (log) log->push_back(GetGameObject().Name() + ".Collision:" + c.collider->GetGameObject().Name());
    }

private:
    // Gives entries such as "Ball.Enter:Zone", with the owner of this recorder first.
    void Note(const char* what, Collider& other) {
        if (log) log->push_back(GetGameObject().Name() + "." + what + ":" + other.GetGameObject().Name());
    }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;

    PhysicsFixture() { engine.NewEmptyScene("Physics Test"); }

    // The default frame is 0.02 s, so 50 frames make one second.
    void Frames(int n, float dt = 1.0f / 50.0f) { engine.RunFrames(n, dt); }

    // Has no Rigidbody, so the box stays where it is put. Layer and position are set before the
    // collider is added, so the collider is created with both in place.
    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false, int layer = 0) {
        GameObject* g = engine.CreateObject(name);
        g->SetLayer(layer);
        g->GetTransform().SetPosition(pos);
        auto* b = g->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetIsTrigger(trigger);
        return g;
    }

    // With body = false it is a fixed sphere and nothing moves it.
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius, bool body = true) {
        GameObject* g = engine.CreateObject(name);
        g->GetTransform().SetPosition(pos);
        g->AddComponent<SphereCollider>()->SetRadius(radius);
        if (body) g->AddComponent<Rigidbody>();
        return g;
    }

    // Recorders share one log, so entries from several objects stand in the order they came.
    void Record(GameObject* g) { g->AddComponent<ContactRecorder>()->log = &log; }

    // Matches whole entries, so "Ball.Enter:Zone" doesn't count "Ball.Enter:Zone 2".
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

} // namespace fp::test
