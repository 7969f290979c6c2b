// A headless engine with widget trees built from JSON, and pointer helpers.
#pragma once

#include "engine/core/TestTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace fp::test {

// Tests create this as a local in a plain TEST, so each starts from its own empty scene.
struct UiFixture : EngineFixture {
    UiFixture() {
        Screen::SetSize(1920, 1080);
        engine.NewEmptyScene("UiTest");
    }
    // The screen size is static and outlives the fixture, so a test that resizes it must not
    // affect the next.
    ~UiFixture() { Screen::SetSize(1920, 1080); }

    GameObject* Build(const char* json) { return engine.InstantiateJson(Json::parse(json), "ui test"); }
    GameObject* Find(std::string_view path) { return engine.FindByPath(path); }
    EventSystem& Events() { return EventSystem::Current(); }
    // The path must name an object with a RectTransform; neither lookup is checked.
    Rect ScreenRectOf(std::string_view path) { return Find(path)->GetComponent<RectTransform>()->ScreenRect(); }
    // A miss gives an empty string, so tests compare hits and misses alike.
    std::string HitAt(Vector2 p) {
        GameObject* g = Events().Raycast(p);
        return g ? g->Path() : "";
    }
};

} // namespace fp::test
