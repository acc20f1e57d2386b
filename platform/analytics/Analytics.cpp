/*
 * Records custom events in memory and, when a file path is set, appends each one to that file as a
 * JSON line. CustomEvent stamps the event, tries the file and then keeps the event whatever
 * happened there. The file is opened on the first event and stays open until destruction; the
 * first failure ends file writing for the rest of the run.
 */
#include "platform/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "platform/serial/JsonText.h"

namespace platform {

std::unique_ptr<LocalAnalytics> LocalAnalytics::InDataDir(const std::filesystem::path& dataDir) {
    return std::unique_ptr<LocalAnalytics>(new LocalAnalytics(dataDir / fileName));
}

std::unique_ptr<LocalAnalytics> LocalAnalytics::InMemory() {
    return std::unique_ptr<LocalAnalytics>(new LocalAnalytics({}));
}

LocalAnalytics::~LocalAnalytics() {
    if (fd_ >= 0) close(fd_);
}

std::string LocalAnalytics::EventLine(const AnalyticsEvent& event) {
    // An event "win" with parameter "level" = 3 at time 100 gives
    // {"time":100,"name":"win","parameters":{"level":3}}. Names go through JsonQuoted, so quotes
    // inside them cannot break the line.
    std::string line = "{\"time\":" + std::to_string(event.time) + ",\"name\":" + JsonQuoted(event.name) +
                       ",\"parameters\":{";
    for (size_t i = 0; i < event.parameters.size(); ++i) {
        if (i > 0) line += ',';
        line += JsonQuoted(event.parameters[i].name);
        line += ':';
        line += std::to_string(event.parameters[i].value);
    }
    line += "}}";
    return line;
}

void LocalAnalytics::CustomEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    const engine::SystemClock systemClock;
    const double now =
        (clock_ != nullptr ? *clock_ : static_cast<const engine::WallClock&>(systemClock)).NowUtc();
    AnalyticsEvent event{static_cast<int64_t>(std::trunc(now)), std::string(name), std::move(parameters)};
    if (!file_.empty() && !failed_) {
        // O_APPEND puts each write at the current end of the file, so lines from earlier runs are
        // kept.
        if (fd_ < 0) fd_ = open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        const std::string line = EventLine(event) + '\n';
        // One write of the whole line: appends from one call are never interleaved or cut short by a
        // later kill, so the file stays a list of whole lines.
        const ssize_t written = fd_ >= 0 ? write(fd_, line.data(), line.size()) : -1;
        if (written != static_cast<ssize_t>(line.size())) {
            failed_ = true;
            // Saved before the message is built and logged, since those calls may change errno. If
            // open failed, this is its cause.
            const int cause = errno;
            engine::LogWarning("analytics events cannot be written to " + file_.string() + " (" +
                               (written < 0 ? std::strerror(cause) : "short write") +
                               "); they are kept for this run only");
        }
    }
    // Moved last, because EventLine above still reads the event.
    sent_.push_back(std::move(event));
}

}  // namespace platform
