// A remote configuration whose values and readiness the test sets directly.
#pragma once

#include "engine/services/OutsideServices.h"

#include <map>
#include <string>
#include <string_view>

namespace fp::test {

class FixedRemoteConfig : public IRemoteConfig {
public:
    // Both arguments are held by reference, so the test can change them after handing this object
    // over, and they must outlive it.
    FixedRemoteConfig(std::map<std::string, std::string, std::less<>>& values, bool& ready) : _values(values), _ready(ready) {}
    void Fetch() override {}
    bool IsReady() const override { return _ready; }
    // Readiness is not consulted: a stored value is returned even while IsReady is false.
    std::string GetString(std::string_view key, std::string_view def) const override {
        auto it = _values.find(key);
        return it == _values.end() ? std::string(def) : it->second;
    }

private:
    std::map<std::string, std::string, std::less<>>& _values;
    bool& _ready;
};

} // namespace fp::test
