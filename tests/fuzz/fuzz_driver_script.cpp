// Automation scripts run against one live headless session (the store in memory, a manual clock),
// as a script author or a probing tool would type them. Long runs of ticks are cut short so that one
// input stays quick; everything else runs as it is, including `quit` and `set` of any field.
#include <charconv>
#include <memory>
#include <sstream>
#include <string>

#include "game/automation/Driver.h"
#include "game/scene/GameSession.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

stickguard::GameSession& Session() {
    static const std::unique_ptr<stickguard::GameSession> session = [] {
        stickguard::SessionOptions options;
        options.inMemoryStore = true;
        options.clockUtc = 1'800'000'000.0;
        options.seed = 1;
        auto started = std::make_unique<stickguard::GameSession>(options);
        std::string error;
        if (!started->Start(error)) fuzzing::Fail(error.c_str());
        return started;
    }();
    return *session;
}

// The script without tick commands of more than a few ticks (the rest of each line is kept).
std::string Bounded(std::string_view script) {
    std::string out;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        const size_t at = line.find("tick");
        if (at != std::string_view::npos) {
            long count = 0;
            std::string_view number = line.substr(at + 4);
            while (!number.empty() && (number.front() == ' ' || number.front() == '\t'))
                number.remove_prefix(1);
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), count);
            if (parsed.ec == std::errc{} && count > 30) continue;
        }
        out.append(line);
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    if (size > 4096) return 0;
    stickguard::GameSession& session = Session();
    std::istringstream script(Bounded(fuzzing::AsText(data, size)));
    std::ostringstream out;
    stickguard::RunScript(session, script, out);
    return 0;
}
