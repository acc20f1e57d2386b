#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class WallClock;
}

namespace platform {

// One parameter of a custom event: a name and a 32-bit integer, the only kind the game sends.
struct AnalyticsParameter {
    std::string name;
    int32_t value = 0;
};

// A custom event as it was sent: when (whole seconds since 1970 UTC), its name and its parameters.
struct AnalyticsEvent {
    int64_t time = 0;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

// The analytics service the game reports to: named custom events with integer parameters. Sending
// never fails as far as the game can tell; a service that cannot deliver an event drops it. One of the
// scene's services, owned by the session.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) = 0;
    // The events sent during this run, oldest first (for the automation driver and tests).
    virtual const std::vector<AnalyticsEvent>& sent() const = 0;
};

// The analytics service of this build: each event becomes one line of JSON appended to
// DATA_DIR/analytics.jsonl, {"time":T,"name":"N","parameters":{"p":1}}, written with a single append so
// that a killed game leaves whole lines. A file that cannot be written is said once in the log; the
// events are still kept for the run. The in-memory form writes no file.
class LocalAnalytics final : public Analytics {
  public:
    static constexpr std::string_view fileName = "analytics.jsonl";

    static std::unique_ptr<LocalAnalytics> InDataDir(const std::filesystem::path& dataDir);
    static std::unique_ptr<LocalAnalytics> InMemory();
    ~LocalAnalytics() override;

    // The clock that stamps the events; the machine's when none is set.
    void SetClock(const engine::WallClock* clock) { clock_ = clock; }

    void CustomEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;
    const std::vector<AnalyticsEvent>& sent() const override { return sent_; }

    // The JSON line of one event, without its line break.
    static std::string EventLine(const AnalyticsEvent& event);

  private:
    explicit LocalAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    std::filesystem::path file_;  // empty: in memory
    int fd_ = -1;
    bool failed_ = false;
    const engine::WallClock* clock_ = nullptr;
    std::vector<AnalyticsEvent> sent_;
};

}  // namespace platform
