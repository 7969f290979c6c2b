// Collects the names of the design events a test's game sends; install it with
// OutsideServices::SetAnalytics and reset the services after the test.
#pragma once

#include "engine/services/OutsideServices.h"

#include <string>
#include <string_view>
#include <vector>

namespace fp::test {

struct DesignEvents : IAnalyticsService {
    std::vector<std::string>* names;
    explicit DesignEvents(std::vector<std::string>& out) : names(&out) {}
    void DesignEvent(std::string_view name, float) override { names->emplace_back(name); }
    void ErrorEvent(AnalyticsSeverity, std::string_view) override {}
    void ResourceEvent(std::string_view, std::string_view, float, std::string_view, std::string_view) override {}
    void CustomEvent(std::string_view, const nlohmann::json&) override {}
};

} // namespace fp::test
