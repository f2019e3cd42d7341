#pragma once
// The four hazard arenas as matches: each is the common match with its own
// hazard steps hooked in. One lives per arena for the whole run.
#include "game/match/ArenaMatch.h"

namespace GAME {

// Stalagmites after the seats are placed; each frame the stalagmites and
// droplets with the match's round flag, which is then cleared; Free also
// deletes what is tagged "Stalagmite".
ArenaMatch CaveArena();
// Geysers and lava found after the seats are placed; each frame the geysers,
// the lava, the round flag cleared, the clouds.
ArenaMatch VolcanoArena();
// The sheep start walking once the hat exists; each frame the sheep, the
// bounces off them, the clouds.
ArenaMatch RockArena();
// Each frame the wraps and the dragonflies' sinking, then their flight.
ArenaMatch WaterfallArena();

}  // namespace GAME
