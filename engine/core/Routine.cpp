#include "engine/core/Routine.h"

#include <new>

namespace engine {
namespace {

// Freed frames by size class (multiples of 64 bytes up to 2 KiB), each list threaded through the
// frames themselves. The engine runs on one thread; larger frames go to the heap as usual.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* gFreeFrames[kClasses] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) return ::operator new(size);
    if (FreeFrame* frame = gFreeFrames[sizeClass]) {
        gFreeFrames[sizeClass] = frame->next;
        return frame;
    }
    return ::operator new(sizeClass* kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) return;
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = gFreeFrames[sizeClass];
    gFreeFrames[sizeClass] = freed;
}

}  // namespace engine
