// A headless engine, services on a fresh data folder and recording stand-ins for the outside
// services, for the foundation's tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/runner/Services.h"
#include "engine/services/OutsideServices.h"
#include "support/FixedRemoteConfig.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fp::test {

// One call to the analytics service in a flat form. The kind is "design", "error", "resource" or
// "custom"; severity carries meaning only for errors, and value stays 0 for errors and custom
// events.
struct RecordedEvent {
    std::string kind, name;
    float value = 0;
    AnalyticsSeverity severity = AnalyticsSeverity::Info;
};

class RecordingAnalytics : public IAnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<RecordedEvent>& out) : _out(out) {}
    void DesignEvent(std::string_view name, float value) override { _out.push_back({"design", std::string(name), value}); }
    void ErrorEvent(AnalyticsSeverity s, std::string_view message) override {
        _out.push_back({"error", std::string(message), 0, s});
    }
    // Flow, currency and item are joined with colons into the name. The unnamed fourth argument is
    // dropped, so a test cannot check it here.
    void ResourceEvent(std::string_view flow, std::string_view currency, float amount, std::string_view, std::string_view itemId) override {
        _out.push_back({"resource", std::string(flow) + ":" + std::string(currency) + ":" + std::string(itemId), amount});
    }
    void CustomEvent(std::string_view name, const nlohmann::json&) override { _out.push_back({"custom", std::string(name)}); }

private:
    // A reference to the test's own list, which must outlive this recorder.
    std::vector<RecordedEvent>& _out;
};

class FoundationFixture : public ::testing::Test {
protected:
    FoundationFixture()
        : services(folder), engine(EngineOptions{std::string(FROSTPATH_TEST_DATA) + "/content"}) {
        OutsideServices::SetAnalytics(std::make_unique<RecordingAnalytics>(events));
        OutsideServices::SetRemoteConfig(std::make_unique<FixedRemoteConfig>(remote, remoteReady));
        engine.NewEmptyScene("Test");
    }
    // Removes the recorder while the list it writes to still exists. Members are destroyed in
    // reverse order, so events goes before engine, and the engine's teardown must not report into
    // a dead list.
    ~FoundationFixture() override {
        OutsideServices::Reset();
    }

    // One object with one component whose designer fields are given.
    template <class T>
    T& Spawn(const Json& fields = Json::object(), std::string name = "System") {
        Json j = {{"name", name}, {"components", Json::array({{{"type", std::string(T::TypeName)}, {"fields", fields}}})}};
        GameObject* g = engine.InstantiateJson(j, "test");
        return *g->GetComponent<T>();
    }

    void Frame(float dt) { engine.Step(dt); }
    void Seconds(float seconds, float dt = 0.1f) {
        // Runs whole steps, so 0.25 s at 0.1 makes three steps and 0.3 s of game time. The small
        // margin keeps rounding in t from adding a step.
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Step(dt);
    }

    TempFolder temp{"fp-foundation"};
    std::filesystem::path folder = temp.Path();
    // Declared after folder, which it is built from, and before engine, so the engine is destroyed
    // while the services are still there.
    ScopedServices services;
    Engine engine;
    std::vector<RecordedEvent> events;
    std::map<std::string, std::string, std::less<>> remote;
    bool remoteReady = true;
};

} // namespace fp::test
