#pragma once

// The one place that says where number texts of floating-point values come from. Where the standard
// library converts floats itself (std::to_chars and std::from_chars of float and double), these are
// its functions; a library without them (the web build's libc++) gets the portable ones below, which
// write and read exactly the same texts through the C library in the "C" locale. Integers always go
// to the standard library.
#include <charconv>
#include <system_error>

namespace engine::charconv {

using std::chars_format;
using std::from_chars_result;
using std::to_chars_result;

// The portable versions, always built, so that tests can hold them against the standard library's.
// Shortest round-trip text, as std::to_chars(first, last, value) writes it (fixed or scientific,
// whichever is shorter, fixed on a tie).
to_chars_result PortableToChars(char* first, char* last, float value);
to_chars_result PortableToChars(char* first, char* last, double value);
// Scientific with `precision` digits after the point ("1.25e+03").
to_chars_result PortableToChars(char* first, char* last, double value, chars_format format, int precision);
// Reads a number in the general form std::from_chars accepts: an optional '-', digits with an optional
// point and exponent, "inf", "infinity" or "nan"; no leading space or '+'. On overflow or underflow the
// value is left alone and the error is result_out_of_range.
from_chars_result PortableFromChars(const char* first, const char* last, float& value);
from_chars_result PortableFromChars(const char* first, const char* last, double& value);

using std::from_chars;
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
inline to_chars_result to_chars(char* first, char* last, float value) {
    return PortableToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return PortableToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return PortableToChars(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return PortableFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return PortableFromChars(first, last, value);
}
#endif

}  // namespace engine::charconv
