#pragma once
// Entity constructions shared by gameplay and every screen (the lookups are
// in EntityQueries.h).
//
// A deleted entity keeps its component pointers, and creating an entity hands
// the record out again as it is: an entity built by hand in a reused slot would
// inherit the previous occupant's collider, body, animator or script. The
// constructions here give a new entity exactly the components asked for.
#include <initializer_list>
#include <string>

#include "engine/ecs/Component.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// The first free entity with exactly these components, each from the entity's
// own pool slot and reset to the entity defaults; the rest are detached. A
// collider brings its rigid body along (every collider has one), and a
// collider starts touching nothing. Null, with the entity pool's message on
// standard output, when every entity is in use.
ENGINE::Entity* CreateEntityWith(std::initializer_list<ENGINE::ComponentType> components);

// A free entity loaded from the prefab "Assets\Prefab\<name>.prefab": it has
// the prefab's components only, and none at all when the prefab cannot be
// read. Null when every entity is in use.
ENGINE::Entity* CreatePrefabEntity(const std::string& prefab);

}  // namespace GAME
