#pragma once

// The bits of one value as another type of the same size (std::bit_cast), through one header of ours:
// the web build's standard library has no std::bit_cast, and a copy of the bytes does the same there.
#include <bit>
#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace engine
