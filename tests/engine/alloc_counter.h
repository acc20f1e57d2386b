#pragma once

#include <cstddef>

// Counts heap allocations made through operator new while counting is on, for tests that show a
// path allocates nothing. The replacement operators live in alloc_counter.cpp, a translation unit of
// their own, so the compiler never sees a new-expression and the matching free() together.
namespace testsupport {
void StartCountingAllocations();
size_t StopCountingAllocations();  // the number counted since the start
}  // namespace testsupport
