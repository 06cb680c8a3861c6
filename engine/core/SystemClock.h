#pragma once
// The system clock: steady wall time, unaffected by time scale or pause. Awaited delays of the
// start-up code are measured on it. Tests and headless runs install a manual clock.

#include <chrono>
#include <cstdint>

namespace engine {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    /// Milliseconds since an arbitrary fixed point.
    virtual double NowMilliseconds() const = 0;
};

class SteadySystemClock final : public SystemClock {
public:
    double NowMilliseconds() const override;
};

/// A clock that moves only when told to.
class ManualSystemClock final : public SystemClock {
public:
    double NowMilliseconds() const override { return _now; }
    void Advance(double milliseconds) { _now += milliseconds; }
    void Set(double milliseconds) { _now = milliseconds; }

private:
    double _now = 0;
};

}  // namespace engine
