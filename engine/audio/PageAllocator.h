#pragma once

#include <cstddef>
#include <new>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

namespace engine {

// PageAllocator gives the sound's big buffers (a music loop's samples and the float mix it is made
// from, megabytes each) pages mapped for them alone, unmapped when they are freed: the memory of a
// loop that is let go goes back to the system at once. glibc's malloc does that for its first few
// blocks that size, then raises its threshold and serves later ones from its arenas, where what is
// freed stays resident. The game's own program fixes that threshold for the whole process at start-up
// (app/main.cpp); this allocator keeps the sound's buffers returnable in any host the engine runs in
// (its tests and benchmarks). Blocks under 64 KiB, and every block in the browser (whose memory
// never shrinks), come from operator new.
template <class T>
struct PageAllocator {
    using value_type = T;
    static constexpr size_t kMappedBytes = size_t{64} * 1024;

    PageAllocator() = default;
    template <class U>
    PageAllocator(const PageAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        const size_t bytes = count * sizeof(T);
#ifndef __EMSCRIPTEN__
        if (bytes >= kMappedBytes) {
            void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages == MAP_FAILED) throw std::bad_alloc();
            return static_cast<T*>(pages);
        }
#endif
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* block, size_t count) noexcept {
        const size_t bytes = count * sizeof(T);
#ifndef __EMSCRIPTEN__
        if (bytes >= kMappedBytes) {
            munmap(block, bytes);
            return;
        }
#endif
        ::operator delete(block);
    }

    template <class U>
    bool operator==(const PageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
