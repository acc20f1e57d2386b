#pragma once

#include <cstddef>

// Counts heap allocations made through operator new while counting is on, for tests that show a
// path allocates nothing, and for benchmarks that report allocations. The replacement operators live
// in AllocationCounter.cpp, a translation unit of their own, so the compiler never sees a
// new-expression and the matching free() together. Every test and benchmark program links it.
namespace testsupport {
void StartCountingAllocations();
size_t StopCountingAllocations();  // the number counted since the start
size_t CountedAllocations();       // the number counted so far, counting on or off
}  // namespace testsupport
