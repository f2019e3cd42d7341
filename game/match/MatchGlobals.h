#pragma once
// The match's process-wide values, shared by the characters, the players, the
// interaction rules and the match controller. They outlive a match: nothing
// empties them when one ends. Values that outlast matches for a hazard's sake
// live with that hazard.
#include <vector>

namespace ENGINE {
class Entity;
}

namespace GAME {

class MatchController;

// A short-lived effect entity (and, with the same layout, a fake hat): it ages
// by the fixed step until its lifetime is reached.
struct TimedEntity {
    float age = 0.0f;
    float lifetime = 0.0f;
    ENGINE::Entity* entity = nullptr;
};

// Input is ignored while set (round intros, points).
extern bool InputFrozen;
// The most recently built match; not cleared when it is deleted.
extern MatchController* CurrentMatch;
// The entity id of the character that scored last.
extern int ScorerEntityId;
// Effect entities in the order they were spawned.
extern std::vector<TimedEntity> TimedEntities;
// The hat pickup's once-per-round flag: the first pickup of a round removes the sparkles.
extern bool SparklesRemoved;
// Fake hats in the order they were made.
extern std::vector<TimedEntity> FakeHats;

// Every value above back to its program-start value.
void ResetMatchGlobals();

}  // namespace GAME
