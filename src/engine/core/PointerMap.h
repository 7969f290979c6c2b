// Frostpath engine: a map from non-null pointers to small numbers kept in one flat array, so
// adding and removing a key allocate nothing once the array has grown (a node-based map makes
// and frees a node each time, and the nodes end up scattered over the heap).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace fp {

class PointerMap {
public:
    // The value stored for key, or null.
    uint32_t* Find(const void* key);
    const uint32_t* Find(const void* key) const { return const_cast<PointerMap*>(this)->Find(key); }
    // The key's value and true when it was added; the present value and false when it was there.
    std::pair<uint32_t*, bool> TryEmplace(const void* key, uint32_t value);
    void Erase(const void* key);
    std::size_t Size() const { return _size; }

private:
    struct Cell {
        const void* key = nullptr; // null: empty
        uint32_t value = 0;
    };
    std::size_t Home(const void* key) const;
    void Grow();

    std::vector<Cell> _cells; // a power of two long, at most half full
    std::size_t _size = 0;
};

} // namespace fp
