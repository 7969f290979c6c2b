// Heap allocations made by this benchmark program, counted by its replacement of the global
// operator new (AllocationCounter.cpp). A steady frame should make none.
#pragma once

#include <cstdint>

namespace fp::bench {

// Allocations since the program started, on every thread.
uint64_t AllocationCount();

} // namespace fp::bench
