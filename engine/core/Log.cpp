/*
 * Sends each diagnostic line to the one process-wide sink, or to standard error while that sink is
 * empty.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

}  // namespace

void LogMessage(LogLevel level, std::string_view text) {
    if (Sink()) {
        Sink()(level, text);
        return;
    }
    // The view need not end in a null character, so the precision bounds how much is printed.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

LogSink SetLogSink(LogSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace engine
