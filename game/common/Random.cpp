/*
 * Keeps one generator state for the whole program and steps it on every draw; seeding restarts the
 * state, and a draw before any seeding seeds with 1 first.
 */
#include "game/common/Random.h"

#include <cstdlib>
#include <ctime>

namespace GAME {

namespace {

// PCG32 (XSH RR): small, fast, and every seed gives a full-period sequence.
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;

std::uint64_t g_state = 0;
bool g_seeded = false;

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }
RandomClock g_clock = CalendarSeconds;

std::uint32_t Next()
{
    const std::uint64_t old = g_state;
    g_state = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // For a rotation of 0 the mask turns a left shift by 32, undefined for 32 bits, into a shift
    // by 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

}  // namespace

void SeedRandom(std::uint32_t seed)
{
    g_state = 0;
    Next();
    g_state += seed;
    Next();
    g_seeded = true;
}

void SeedRandomFromClock() { SeedRandom(static_cast<std::uint32_t>(g_clock())); }

int Rand()
{
    if (!g_seeded) SeedRandom(1);
    // The sum is taken in 64 bits, since RAND_MAX + 1 overflows int where RAND_MAX is the largest
    // int.
    return static_cast<int>(Next() % (static_cast<std::uint64_t>(RAND_MAX) + 1u));
}

void SetRandomClock(RandomClock clock) { g_clock = clock ? clock : CalendarSeconds; }

}  // namespace GAME
