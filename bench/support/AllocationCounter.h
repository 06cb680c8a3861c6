#pragma once
// Counts global heap allocations, so benchmarks can show that a steady-state step allocates nothing.
// The benchmarks program replaces the global operator new once (AllocationCounter.cpp); every
// benchmark file uses this header instead of defining its own.

#include <cstdint>

namespace bench {

/// Allocations made by the whole program so far.
uint64_t AllocationCount();

/// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

}  // namespace bench
