// A player body with the movement controller and a view camera, on the "TestCourse" scene or a
// flat floor built in code, stepped at a chosen frame rate.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "player/MovementControlSettings.h"
#include "player/PlayerManager.h"
#include "player/RigidbodyFirstPersonController.h"

#include <gtest/gtest.h>

#include <string>

namespace fp::test {

class MovementFixture : public ::testing::TestWithParam<int> {
protected:
    Engine engine;
    GameObject* player = nullptr;
    RigidbodyFirstPersonController* controller = nullptr;
    MovementControlSettings* settings = nullptr;

    void LoadCourse() {
        ASSERT_TRUE(engine.LoadSceneNow("TestCourse"));
        settings = engine.GetContent().Find<MovementControlSettings>("PlayerMovementSettings");
        ASSERT_NE(settings, nullptr);
    }

    void FlatFloor() {
        engine.NewEmptyScene("Flat");
        GameObject* floor = engine.CreateObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        settings = engine.GetContent().Find<MovementControlSettings>("PlayerMovementSettings");
        ASSERT_NE(settings, nullptr);
    }

    // The body as the player template builds it: the capsule's centre 0.3 m above the transform,
    // which sits 0.6 m above the feet, and the view camera 1 m above the transform.
    GameObject* Spawn(const Vector3& position, Json controllerFields = Json::object(), Json extraChildren = Json::array()) {
        if (player) {
            player->SetActive(false); // out of the world now; destroyed at the end of the frame
            Object::Destroy(player);
        }
        controllerFields["_movementSettings"] = "PlayerMovementSettings";
        Json children = Json::array({{{"name", "Camera"}, {"position", {0, 1.0, 0}}, {"components", {{{"type", "Camera"}}}}}});
        for (const Json& child : extraChildren) children.push_back(child);
        const Json json = {
            {"name", "Player"},
            {"position", {position.x, position.y, position.z}},
            {"components",
             {{{"type", "CapsuleCollider"}},
              {{"type", "Rigidbody"}},
              {{"type", "RigidbodyFirstPersonController"}, {"fields", controllerFields}}}},
            {"children", children},
        };
        player = engine.InstantiateJson(json, "movement test");
        CharacterBody::Setup(*player, {0.4f, 1.8f, {0, 0.3f, 0}, 10.0f});
        controller = player->GetComponent<RigidbodyFirstPersonController>();
        return player;
    }

    GameObject* SpawnAt(const std::string& start) {
        GameObject* point = engine.FindByPath("Course/" + start);
        EXPECT_NE(point, nullptr) << start;
        return Spawn(point ? point->GetTransform().Position() : Vector3(0));
    }

    void Run(float seconds) {
        const int fps = GetParam();
        for (int i = 0; i < static_cast<int>(seconds * fps + 0.5f); ++i) engine.Step(1.0f / fps);
    }

    Vector3 Pos() const { return player->GetTransform().Position(); }
    Rigidbody& Body() const { return *player->GetComponent<Rigidbody>(); }
    float Feet() const { return Pos().y - 0.6f; }
    float HorizontalSpeed() const {
        const Vector3 v = Body().Velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

};

inline std::string FpsName(const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "fps"; }

} // namespace fp::test
