/*
 * Keeps at most one HTTP probe in flight and turns its outcome into a connection flag that also
 * requires the device to report a network. Two timers share _request, which is empty when no probe
 * is pending: a check that reschedules itself and a repeating poll that collects the answer.
 */
#include "foundation/InternetConnectionSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/Initializer.h"

namespace fp {

FP_REGISTER(InternetConnectionSystem);

void InternetConnectionSystem::Describe(TypeBuilder<InternetConnectionSystem>& t) {
    t.Field("_checkConnectPerSeconds", &InternetConnectionSystem::_checkConnectPerSeconds)
        .Field("_probeAddress", &InternetConnectionSystem::_probeAddress)
        .Field("_probeTimeout", &InternetConnectionSystem::_probeTimeout)
        .Field("_lastConnectionStatus", &InternetConnectionSystem::_lastConnectionStatus)
        .Field("_internetEnabled", &InternetConnectionSystem::_internetEnabled);
    // Invoke finds these two by name, so the strings must match those used in Start and
    // CheckConnection.
    t.Method("CheckConnection", &InternetConnectionSystem::CheckConnection);
    t.Method("PollRequest", &InternetConnectionSystem::PollRequest);
}

void InternetConnectionSystem::Start() {
    // The check reschedules itself by this period, so zero or less would leave no pause between
    // checks.
    if (_checkConnectPerSeconds <= 0) {
        Log::Warning("InternetConnectionSystem: a check period of {} s is not possible, 5 s is used", _checkConnectPerSeconds);
        _checkConnectPerSeconds = 5.0f;
    }
    Invoke("CheckConnection", Initializer::InternetConnectionStartTime);
    InvokeRepeating("PollRequest", PollPeriod, PollPeriod);
}

void InternetConnectionSystem::OnDestroy() { _request.reset(); }

void InternetConnectionSystem::CheckConnection() {
    if (Engine::Current().ApplicationFocused()) {
        // A probe still on its way is left to finish; its answer is the one the next check publishes.
        if (!_request) _request = OutsideServices::Http().Get(_probeAddress, _probeTimeout);
    } else {
        _lastConnectionStatus = false;
    }
    // The first check, at 0.5 s, publishes false because nothing has answered yet. If its probe
    // succeeds at 0.8 s, the poll at 1.0 s raises the flag without waiting for the check at 5.5 s.
    _internetEnabled = _lastConnectionStatus && OutsideServices::Device().IsNetworkReachable();
    Invoke("CheckConnection", _checkConnectPerSeconds);
}

void InternetConnectionSystem::PollRequest() {
    if (!_request) return;
    const auto done = _request->Poll();
    if (!done) return;
    // Released on success and failure alike; otherwise CheckConnection would never send another
    // probe.
    _request.reset();
    if (*done) {
        _lastConnectionStatus = true;
        _internetEnabled = OutsideServices::Device().IsNetworkReachable();
    } else {
        _lastConnectionStatus = false;
        _internetEnabled = false;
    }
}

} // namespace fp
