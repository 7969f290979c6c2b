// A device on a network whose connection probe always gets an answer, for scenarios that need
// the game to see itself online (the store's coins, rewarded adverts).
#pragma once

#include "engine/services/OutsideServices.h"

#include <memory>
#include <optional>
#include <string>

namespace fp::test {

class ConnectedDevice final : public IDeviceServices {
public:
    void Haptic(HapticKind) override {}
    bool IsNetworkReachable() const override { return true; }
};

class AnsweringHttp final : public IHttpClient {
    struct Answer final : IHttpRequest {
        std::optional<bool> Poll() override { return true; }
    };

public:
    std::unique_ptr<IHttpRequest> Get(const std::string&, float) override { return std::make_unique<Answer>(); }
};

// Installs both for the life of the object.
struct Online {
    Online() {
        OutsideServices::SetDevice(std::make_unique<ConnectedDevice>());
        OutsideServices::SetHttp(std::make_unique<AnsweringHttp>());
    }
    ~Online() { OutsideServices::Reset(); }
    Online(const Online&) = delete;
    Online& operator=(const Online&) = delete;
};

} // namespace fp::test
