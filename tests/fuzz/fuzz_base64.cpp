// Base64 texts of stored arrays: the decoder is strict, so a text it accepts is exactly the text the
// encoder writes for the bytes it gave; and any bytes encode to a text that decodes to them.
#include <vector>

#include "platform/serial/Base64.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    const std::string_view text = fuzzing::AsText(data, size);
    if (const auto bytes = platform::Base64Decode(text)) {
        fuzzing::Check(platform::Base64Encode(*bytes) == text, "an accepted text is not the encoder's text");
    }
    const std::string encoded = platform::Base64Encode(std::span<const uint8_t>(data, size));
    const auto decoded = platform::Base64Decode(encoded);
    fuzzing::Check(decoded && *decoded == std::vector<uint8_t>(data, data + size), "bytes do not round-trip");
    return 0;
}
