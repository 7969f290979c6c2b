// Frostpath: probes the network regularly so that advertising and analytics run only with a
// connection. A check publishes the result of the previous probe and sends the next one; the
// probe runs off the main thread and its completion is picked up by polling every 0.5 s.
#pragma once

#include "engine/services/OutsideServices.h"
#include "foundation/SingletonBehaviour.h"

#include <memory>
#include <string>

namespace fp {

class InternetConnectionSystem : public SingletonBehaviour<InternetConnectionSystem> {
    FP_TYPE(InternetConnectionSystem, Component)
public:
    static constexpr float PollPeriod = 0.5f;

    float _checkConnectPerSeconds = 5.0f; // designer: seconds between two checks
    // Designer setting: the root page of a public site that is always up.
    std::string _probeAddress = "https://example.com/";
    float _probeTimeout = 10.0f;
    bool _lastConnectionStatus = false;
    bool _internetEnabled = false;

    bool ConnectionStatus() const { return _internetEnabled; }
    // An empty hook the scene restore and the tutorial's end call.
    void SetCheckEvents() {}

    void Start() override;
    void OnDestroy() override;

    void CheckConnection();
    void PollRequest();

    static void Describe(TypeBuilder<InternetConnectionSystem>& t);

private:
    std::unique_ptr<IHttpRequest> _request;
};

} // namespace fp
