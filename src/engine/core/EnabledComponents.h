// Frostpath engine: the enabled components of one type on active objects, kept as they enable
// and disable, so a lookup made every frame (the listener, the camera) need not walk the scene.
#pragma once

#include "engine/core/Object.h"

#include <algorithm>
#include <vector>

namespace fp {

template <class T>
class EnabledComponents {
public:
    // From the component's OnEnable and OnDisable.
    void Add(T& c) {
        Purge();
        if (std::none_of(_list.begin(), _list.end(), [&](const Handle<T>& h) { return h.Get() == &c; })) _list.emplace_back(&c);
    }
    void Remove(T& c) {
        std::erase_if(_list, [&](const Handle<T>& h) { return !h || h.Raw() == &c; });
    }
    // In the order they were enabled, not in hierarchy order; destroyed ones (and those of an
    // engine run that ended) are gone.
    const std::vector<Handle<T>>& Live() {
        Purge();
        return _list;
    }

private:
    void Purge() {
        std::erase_if(_list, [](const Handle<T>& h) { return !h; });
    }
    std::vector<Handle<T>> _list;
};

} // namespace fp
