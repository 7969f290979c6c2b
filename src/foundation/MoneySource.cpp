#include "foundation/MoneySource.h"

namespace fp {

namespace {
std::vector<const MoneySource*>& Registered() {
    static std::vector<const MoneySource*> sources;
    return sources;
}
} // namespace

MoneySource::MoneySource(Event<int>& event, MoneyKind kind) : _event(event), _kind(kind) { Registered().push_back(this); }

const std::vector<const MoneySource*>& MoneySource::All() { return Registered(); }

} // namespace fp
