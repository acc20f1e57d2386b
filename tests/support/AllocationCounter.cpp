/*
 * Replaces the global operator new and delete with ones over malloc and free, and counts calls to
 * new while a flag is up. Starting zeroes the count before raising the flag, and the total stays
 * readable after stopping until the next start. Flag and count are shared by the whole program, so
 * allocations on other threads count too. Frees are not counted.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<size_t> gCount{0};
}  // namespace

namespace testsupport {
void StartCountingAllocations() {
    gCount = 0;
    gCounting = true;
}
size_t StopCountingAllocations() {
    gCounting = false;
    return gCount.load();
}
size_t CountedAllocations() {
    return gCount.load();
}
}  // namespace testsupport

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so zero bytes become one.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
