#pragma once
// The monotonic clock the engine paces itself by. It sits behind a small
// interface so that frame timing can be driven by a hand-set clock in tests.
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time in nanoseconds; only differences mean anything.
    virtual std::int64_t NowNs() = 0;
    // Returns no earlier than the given reading of this clock.
    virtual void WaitUntil(std::int64_t ns) = 0;
};

// The real clock (the system's steady clock). One process-wide instance.
Clock& SystemClock();

}  // namespace platform
