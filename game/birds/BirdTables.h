#pragma once
// The birds' numbers as data: each bird's special wind-up and animation state
// durations, and its sprite sheet for every animation id a character shows
// (0-8). Names of the sheets are the bird's folder name (CharacterData) + "_" +
// the suffix here.
#include <array>
#include <string>

#include "game/common/AnimationStateMachine.h"

namespace GAME {

struct BirdConstants {
    float specialWindUp;  // from starting the special to the bird's effect
    // State durations in seconds; the other states (Idle, Run, Stun, Frozen
    // and the boat's) last 0, so Stun and Frozen last as long as their flags.
    float jump;
    float attack;
    float specialAttack;
    float knockback;
    float win;
};

// Type 0-6; null for any other.
const BirdConstants* FindBirdConstants(int type);
// The eleven durations in the machine's order of states.
std::array<float, kStateCount> StateDurations(const BirdConstants& constants);

// Where a sheet leaves the animator's frame time as it is.
inline constexpr float kFrameTimeKept = -1.0f;

struct SheetSpec {
    const char* suffix;     // null: the bird has no such sheet and its sprite stays
    const char* hatSuffix;  // the variant worn with the real or a fake hat; null: none
    int columns;
    int rows;
    int missing;  // blank cells at the end of the grid
    bool loop;
    float frameTime;     // seconds per frame, or kFrameTimeKept
    float hatFrameTime;  // the same with the hat
};

// Animation ids 0 (Idle) to 8 (Frozen).
inline constexpr int kCharacterSheetCount = 9;

// The sheet of a bird type for an animation id; null outside 0-6 and 0-8.
const SheetSpec* FindSheet(int type, int animationId);
// "<Bird>_<suffix>", the hat's suffix when hat is set and the sheet has one;
// empty where there is no sheet.
std::string SheetName(int type, const SheetSpec& sheet, bool hat);

}  // namespace GAME
