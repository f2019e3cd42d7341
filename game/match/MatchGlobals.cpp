/*
 * Defines the match's shared values and puts them back to their starting state; clearing the two
 * lists drops records without deleting their entities.
 */
#include "game/match/MatchGlobals.h"

namespace GAME {

bool InputFrozen = false;
MatchController* CurrentMatch = nullptr;
int ScorerEntityId = 0;
std::vector<TimedEntity> TimedEntities;
bool SparklesRemoved = false;
std::vector<TimedEntity> FakeHats;

void ResetMatchGlobals()
{
    InputFrozen = false;
    CurrentMatch = nullptr;
    ScorerEntityId = 0;
    TimedEntities.clear();
    SparklesRemoved = false;
    FakeHats.clear();
}

}  // namespace GAME
