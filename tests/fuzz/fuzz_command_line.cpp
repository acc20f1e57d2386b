// The executable's options, one argument per NUL-separated part of the input.
#include <string>
#include <vector>

#include "game/automation/CommandLine.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    std::vector<std::string> arguments;
    std::string_view rest = fuzzing::AsText(data, size);
    // A NUL at the very end adds no empty argument, because the loop stops once nothing is left,
    // but NULs side by side do: "a\0\0b" gives "a", "" and "b". Empty input leaves the list empty
    // and is still parsed.
    while (!rest.empty()) {
        const size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    stickguard::CommandLine options;
    std::string error;
    const bool parsed = stickguard::ParseCommandLine(arguments, options, error);
    fuzzing::Check(parsed == error.empty(), "a refused command line has no message, or an accepted one has");
    return 0;
}
