/*
 * Builds four ArenaMatch objects by filling in ArenaHooks with lambdas that call the hazard code.
 * The lambdas run later, when ArenaMatch reaches the matching point of Init, Update or Free, and
 * they take the arena as an argument, so they hold no pointer that a move of the ArenaMatch could
 * leave stale.
 */
#include "game/match/ArenaHazards.h"

#include "game/arenas/HazardSupport.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityQueries.h"
#include "game/match/MatchController.h"

namespace GAME {

namespace {

// A hook on the match's environment, once there is one.
ArenaHook OnEnvironment(void (*step)(LevelEnvironment&, MatchController&))
{
    // Tested on each call, since environment and match exist just between Init and Free; outside
    // that the step is skipped.
    return [step](ArenaMatch& arena) {
        if (arena.Environment() && arena.Match()) step(*arena.Environment(), *arena.Match());
    };
}

}  // namespace

ArenaMatch CaveArena()
{
    ArenaHooks hooks;
    hooks.afterSpawn = OnEnvironment([](LevelEnvironment& env, MatchController&) { env.InitCave(); });
    hooks.hazards = OnEnvironment([](LevelEnvironment& env, MatchController& match) {
        // UpdateCave must get the flag before it is cleared, or it would not see the restart.
        env.UpdateCave(match.m_roundRestarted);
        match.m_roundRestarted = false;
    });
    // Needs neither environment nor match, so it isn't wrapped in OnEnvironment.
    hooks.onFree = [](ArenaMatch&) { DeleteEntitiesByTag("Stalagmite"); };
    return ArenaMatch(std::move(hooks));
}

ArenaMatch VolcanoArena()
{
    ArenaHooks hooks;
    hooks.afterSpawn = OnEnvironment([](LevelEnvironment& env, MatchController&) { env.InitVolcano(); });
    hooks.hazards = OnEnvironment([](LevelEnvironment& env, MatchController& match) {
        env.UpdateGeysers();
        env.UpdateLavaFlow();
        match.m_roundRestarted = false;
        env.UpdateVolcanoClouds();
    });
    return ArenaMatch(std::move(hooks));
}

ArenaMatch RockArena()
{
    ArenaHooks hooks;
    hooks.afterHat = [](ArenaMatch&) { InitSheep(); };
    hooks.hazards = OnEnvironment([](LevelEnvironment& env, MatchController&) {
        env.UpdateSheep();
        env.UpdateSheepContacts();
        env.UpdateRockClouds();
    });
    return ArenaMatch(std::move(hooks));
}

ArenaMatch WaterfallArena()
{
    ArenaHooks hooks;
    hooks.hazards = OnEnvironment([](LevelEnvironment& env, MatchController&) {
        UpdateDragonflyContacts();
        env.UpdateDragonflies();
    });
    return ArenaMatch(std::move(hooks));
}

}  // namespace GAME
