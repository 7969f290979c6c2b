#include "engine/core/PointerMap.h"

#include <utility>

namespace fp {

std::size_t PointerMap::Home(const void* key) const {
    // Objects sit at multiples of 16: drop those bits, then spread the rest over the table.
    const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 32) & (_cells.size() - 1);
}

uint32_t* PointerMap::Find(const void* key) {
    if (_size == 0) return nullptr;
    const std::size_t mask = _cells.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Cell& c = _cells[i];
        if (c.key == key) return &c.value;
        if (!c.key) return nullptr;
    }
}

std::pair<uint32_t*, bool> PointerMap::TryEmplace(const void* key, uint32_t value) {
    if ((_size + 1) * 2 > _cells.size()) Grow();
    const std::size_t mask = _cells.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        Cell& c = _cells[i];
        if (c.key == key) return {&c.value, false};
        if (!c.key) {
            c = {key, value};
            ++_size;
            return {&c.value, true};
        }
    }
}

void PointerMap::Erase(const void* key) {
    if (_size == 0) return;
    const std::size_t mask = _cells.size() - 1;
    std::size_t hole = Home(key);
    while (_cells[hole].key != key) {
        if (!_cells[hole].key) return;
        hole = (hole + 1) & mask;
    }
    // Pull back each later key of the run that may sit in the hole, so every key stays
    // reachable from its home without markers for removed keys.
    for (std::size_t i = (hole + 1) & mask; _cells[i].key; i = (i + 1) & mask) {
        const std::size_t home = Home(_cells[i].key);
        const bool homeAfterHole = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!homeAfterHole) {
            _cells[hole] = _cells[i];
            hole = i;
        }
    }
    _cells[hole] = Cell{};
    --_size;
}

void PointerMap::Grow() {
    std::vector<Cell> old = std::move(_cells);
    _cells.assign(old.empty() ? 16 : old.size() * 2, Cell{});
    _size = 0;
    for (const Cell& c : old)
        if (c.key) TryEmplace(c.key, c.value);
}

} // namespace fp
