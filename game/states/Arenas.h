#pragma once
// The five arena states (Forest, Cave, Volcano, Rock, Waterfall): each is the
// six callbacks of its game state over one ArenaMatch. What the arenas do
// differently (sounds, texture folder, music, pad modes, log lines, hazards)
// is one row each of the arena table in Arenas.cpp.
#include "game/match/ArenaMatch.h"

namespace GAME {

void ForestLoad();
void ForestInit();
void ForestUpdate();
void ForestLateUpdate();
void ForestFree();
void ForestUnload();

void CaveLoad();
void CaveInit();
void CaveUpdate();
void CaveLateUpdate();
void CaveFree();
void CaveUnload();

void VolcanoLoad();
void VolcanoInit();
void VolcanoUpdate();
void VolcanoLateUpdate();
void VolcanoFree();
void VolcanoUnload();

void RockLoad();
void RockInit();
void RockUpdate();
void RockLateUpdate();
void RockFree();
void RockUnload();

void WaterfallLoad();
void WaterfallInit();
void WaterfallUpdate();
void WaterfallLateUpdate();
void WaterfallFree();
void WaterfallUnload();

// The sounds every match needs: the shared movement effects, then the four
// voices of each seat's bird (by the game settings of the moment), no loop.
void LoadArenaSounds();
void UnloadArenaSounds();

// What one arena keeps for the whole run: its match (with the hat spawn and
// the hat's invulnerability timer carried between matches) and the channels
// of its music and ambience.
struct ArenaGlobals {
    ArenaMatch arena;
    int musicChannel = 0;
    int ambienceChannel = 0;
};

// The globals of arena state 1-5; null for any other id.
ArenaGlobals* ArenaGlobalsOf(int stateId);

// Program start again for every arena: no match, channels and hat spawn zero.
void ResetArenas();

}  // namespace GAME
