// Frostpath: a world button.
#pragma once

namespace fp {

class IPressable {
public:
    virtual ~IPressable() = default;
    virtual void Press() = 0;
};

} // namespace fp
