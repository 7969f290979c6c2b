// Frostpath: extra effects an object shows while its outline highlight is on (a bonfire's glow).
#pragma once

namespace fp {

class IContainsLookEffect {
public:
    virtual ~IContainsLookEffect() = default;
    virtual void OnStartLook() = 0;
    virtual void OnFinishLook() = 0;
};

} // namespace fp
