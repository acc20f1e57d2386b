#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The diagnostic log. Lines go to standard error unless a sink is installed (tests capture them).
// Bad game state logs one line and carries on; nothing here throws.
enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void LogMessage(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) {
    LogMessage(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
    LogMessage(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
    LogMessage(LogLevel::Error, text);
}

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

}  // namespace engine
