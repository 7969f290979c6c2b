// Heap allocations made by a benchmark or test program that links AllocationCounter.cpp, which
// replaces the global operator new with a counting one. A steady frame should make none.
#pragma once

#include <cstdint>

namespace fp::test {

// Allocations since the program started, on every thread.
uint64_t AllocationCount();
// Allocations the calling thread made: a frame's own, without what worker threads (the
// connectivity probe's transfer) happen to do meanwhile.
uint64_t ThreadAllocationCount();

} // namespace fp::test
