#pragma once

#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

struct LocalDateTime {
    LocalDate date;
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// The wall clock: seconds since 1970-01-01 00:00 UTC, and the date in the device's local time zone.
// The game reads it through the scene so that tests and the automation driver can replace it.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual double NowUtc() const = 0;  // fractional seconds
    virtual LocalDate Today() const;    // local date of NowUtc(), from the process's time zone
    LocalDateTime LocalNow() const;     // local date and time of day of NowUtc()

  private:
    // The game asks for the date every frame; converting to local time is worked out once per second.
    mutable int64_t todaySecond_ = 0;
    mutable LocalDate today_{};
    mutable bool todayKnown_ = false;
};

// The machine's clock.
class SystemClock final : public WallClock {
  public:
    double NowUtc() const override;
};

// A clock that only moves when told: tests and the headless driver advance it with the ticks. Ticks
// are counted, not summed as fractions of a second, so 36,000 ticks of 1/60 s move it exactly 600 s
// (adding 1/60 to a time near 1.8e9 rounds every time, and the errors add up).
class ManualClock final : public WallClock {
  public:
    explicit ManualClock(double utcSeconds = 0.0) : base_(utcSeconds) {}
    double NowUtc() const override { return base_ + static_cast<double>(ticks_) / ticksPerSecond_; }
    void Set(double utcSeconds) {
        base_ = utcSeconds;
        ticks_ = 0;
    }
    void Advance(double seconds) { base_ += seconds; }
    // Moves on by `count` ticks of 1 / `ticksPerSecond` seconds.
    void AdvanceTicks(int64_t count, double ticksPerSecond) {
        if (ticksPerSecond != ticksPerSecond_) {
            base_ = NowUtc();
            ticks_ = 0;
            ticksPerSecond_ = ticksPerSecond;
        }
        ticks_ += count;
    }

  private:
    double base_;
    int64_t ticks_ = 0;
    double ticksPerSecond_ = 60.0;
};

}  // namespace engine
