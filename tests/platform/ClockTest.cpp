#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, SystemClockIsMonotonicAndWaitsAtLeastUntilTheTarget)
{
    platform::Clock& clock = platform::SystemClock();
    const std::int64_t start = clock.NowNs();
    EXPECT_GE(clock.NowNs(), start);
    const std::int64_t target = start + 3'000'000;
    clock.WaitUntil(target);
    EXPECT_GE(clock.NowNs(), target);
    clock.WaitUntil(start);  // a target in the past returns at once
}
