#pragma once

#include <cstdint>

namespace engine {

struct LocalDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// The wall clock: seconds since 1970-01-01 00:00 UTC, and the date in the device's local time zone.
// The game reads it through the scene so that tests and the automation driver can replace it.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual double NowUtc() const = 0;  // fractional seconds
    virtual LocalDate Today() const;    // local date of NowUtc(), from the process's time zone
};

// The machine's clock.
class SystemClock final : public WallClock {
  public:
    double NowUtc() const override;
};

// A clock that only moves when told: tests and the headless driver advance it with the ticks.
class ManualClock final : public WallClock {
  public:
    explicit ManualClock(double utcSeconds = 0.0) : now_(utcSeconds) {}
    double NowUtc() const override { return now_; }
    void Set(double utcSeconds) { now_ = utcSeconds; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_;
};

}  // namespace engine
