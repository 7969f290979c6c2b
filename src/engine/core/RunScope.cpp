#include "engine/core/RunScope.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

namespace fp {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<uint64_t, std::pair<void*, RunScope::Clear>> byOrder;
    std::unordered_map<const void*, uint64_t> orderOf;
    uint64_t next = 0;
};

// Never destroyed: static events withdraw from their destructors at exit, in no order we control.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

void RunScope::Enrol(void* what, Clear clear) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto [it, fresh] = r.orderOf.try_emplace(what, r.next);
    if (!fresh) return;
    r.byOrder.emplace(r.next++, std::pair{what, clear});
}

void RunScope::Withdraw(const void* what) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.orderOf.find(what);
    if (it == r.orderOf.end()) return;
    r.byOrder.erase(it->second);
    r.orderOf.erase(it);
}

void RunScope::End() {
    Registry& r = TheRegistry();
    uint64_t end = 0;
    {
        std::lock_guard lock(r.mutex);
        end = r.next;
    }
    for (;;) {
        std::pair<void*, Clear> entry;
        {
            std::lock_guard lock(r.mutex);
            if (r.byOrder.empty() || r.byOrder.begin()->first >= end) return;
            const auto first = r.byOrder.begin();
            entry = first->second;
            r.orderOf.erase(entry.first);
            r.byOrder.erase(first);
        }
        // Outside the lock: clearing handlers frees what they captured, which may destroy an
        // event that withdraws. What enrols meanwhile belongs to the next run and stays.
        entry.second(entry.first);
    }
}

std::size_t RunScope::EnrolledCount() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.orderOf.size();
}

} // namespace fp
