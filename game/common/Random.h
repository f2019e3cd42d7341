#pragma once
// The game's one source of random choices. Every choice the game makes draws
// from it as the standard library's rand() would be drawn (Rand() % n, value k
// choosing number k + 1), so a seed replays a whole match; the generator is our
// own, so the sequence is the same on every platform.
#include <cstdint>

namespace GAME {

// Restarts the sequence. The program starts as if seeded with 1, like rand().
void SeedRandom(std::uint32_t seed);
// Seeds from the random clock, in seconds (start-up and the screens' reseeds).
void SeedRandomFromClock();
// 0 to RAND_MAX, like rand().
int Rand();

// The clock SeedRandomFromClock reads: the calendar time in seconds unless a
// test sets its own; null puts the calendar time back.
using RandomClock = std::int64_t (*)();
void SetRandomClock(RandomClock clock);

}  // namespace GAME
