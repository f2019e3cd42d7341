// The game's random source: one sequence per seed, the same everywhere, in
// rand()'s range.
#include "game/common/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

using namespace GAME;

namespace {

// Each call moves the shared generator on by `count` draws, so a test has to seed right before the
// draws it compares.
std::vector<int> Draws(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Rand());
    return out;
}

std::int64_t FixedClock() { return 1700000000; }

}  // namespace

TEST(Random, ASeedReplaysItsSequenceAndAnotherSeedDoesNot)
{
    SeedRandom(42);
    const std::vector<int> first = Draws(200);
    SeedRandom(42);
    EXPECT_EQ(Draws(200), first);
    SeedRandom(43);
    EXPECT_NE(Draws(200), first);
}

TEST(Random, TheSequenceIsPinned)
{
    // A seed replays a recorded match only while the generator stays the same.
    SeedRandom(1);
    EXPECT_EQ(Draws(3), (std::vector<int>{1412771199, 1791099446, 124312908}));
    SeedRandom(12345);
    EXPECT_EQ(Draws(3), (std::vector<int>{1411482639, 1017708955, 1213308535}));
}

TEST(Random, DrawsStayInRandsRangeAndEveryChoiceComesUp)
{
    SeedRandom(7);
    std::array<int, 5> counts{};
    for (int i = 0; i < 10000; ++i) {
        const int value = Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RAND_MAX);
        // The remainder is a valid index only because the check above ends the test on a negative
        // value.
        ++counts[size_t(value % 5)];
    }
    // An even spread puts 10000 / 5 = 2000 draws in each bucket, and the bounds allow 200 either
    // way. The seed is fixed, so the counts do not vary between runs.
    for (const int count : counts) {
        EXPECT_GT(count, 1800);
        EXPECT_LT(count, 2200);
    }
}

TEST(Random, SeedingFromTheClockUsesTheClocksSeconds)
{
    SetRandomClock(FixedClock);
    SeedRandomFromClock();
    const std::vector<int> fromClock = Draws(20);
    SeedRandom(static_cast<std::uint32_t>(FixedClock()));
    EXPECT_EQ(Draws(20), fromClock);
    // Takes FixedClock out again; the setting outlives this test and would otherwise reach later
    // ones in the same process.
    SetRandomClock(nullptr);
}
