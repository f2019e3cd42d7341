#pragma once
// Short-lived effect entities (the Kiwi's particles): each lives for its
// lifetime in fixed steps and is then deleted, one per frame at most. The
// records are kept in TimedEntities (MatchGlobals.h).
#include <string>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// An entity from the prefab that falls under gravity, passes through bodies
// (a penetratable circle of half the collider's width) and slows with
// friction 0.98 on both axes. Null when every entity is in use.
ENGINE::Entity* SpawnTimedEntity(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, float lifetime,
                                 const std::string& prefab);

// Once per frame: records below their lifetime age by one step; the first that
// has reached it ends the walk, and its entity is deleted, so its slot comes
// back clean from the next creation.
void UpdateTimedEntities();

// At the end of a match: deletes the timed entities and the lying fake hats
// still listed and empties both lists, so their records cannot age and delete
// whatever takes those slots in the next match.
void ClearMatchEntityLists();

}  // namespace GAME
