#pragma once
// A clock that moves only when told: frames of exact lengths for timing tests.
#include "platform/Clock.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class ManualClock final : public platform::Clock {
public:
    std::int64_t NowNs() override { return m_now; }
    void WaitUntil(std::int64_t ns) override
    {
        waits.push_back(ns);
        if (ns > m_now) m_now = ns;
    }
    void Advance(std::int64_t ns) { m_now += ns; }

    std::vector<std::int64_t> waits;  // targets of every wait, in order

private:
    std::int64_t m_now = 1'000'000'000;
};

}  // namespace testsupport
