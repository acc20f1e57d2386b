/*
 * Converts a clock's UTC seconds to local dates and times, keeping the last date so calls within
 * one second convert once.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Saturate.h"

namespace engine {

LocalDate WallClock::Today() const {
    // A clock set far outside any calendar (a script, a damaged value) gives some date, never a fault.
    const std::time_t seconds = SaturatingCast<std::time_t>(std::floor(NowUtc()));
    // The flag matters at second 0, which equals the initial todaySecond_ before anything was
    // converted.
    if (todayKnown_ && static_cast<int64_t>(seconds) == todaySecond_) return today_;
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    todaySecond_ = static_cast<int64_t>(seconds);
    today_ = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    todayKnown_ = true;
    return today_;
}

LocalDateTime WallClock::LocalNow() const {
    // Rounding down keeps times before 1970 in their own second: -0.5 gives -1, not 0.
    const std::time_t seconds = SaturatingCast<std::time_t>(std::floor(NowUtc()));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return {};
    return {
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

double SystemClock::NowUtc() const {
    using namespace std::chrono;
    // A double-based duration keeps the fraction of the second.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
