#pragma once
// The game's timers step the fixed 1/60 s in float32; tests count frames the
// same way, so a duration's frame count is the one the game will reach.
#include "engine/core/EngineTime.h"

namespace testsupport {

inline constexpr float kStep = ENGINE::EngineTime::kFixedStep;

// Steps of the fixed step that take d to 0 or below, in float32 as the game counts.
inline int StepsToRunOut(float d)
{
    int steps = 0;
    for (float t = d; t > 0.0f; t -= kStep) ++steps;
    return steps;
}

}  // namespace testsupport
