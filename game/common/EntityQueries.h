#pragma once
// Finding scene entities: one place for every lookup the game makes. Each walks
// the entity slots in id order and looks at active entities only, except the
// ones whose name says Any, which count inactive slots too. Tags and names
// compare as whole texts, a prefix as the start of the tag. A lookup finds
// nothing (null, or an empty list) when there is no entity manager.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ENGINE {
class Entity;
}

namespace GAME {

// The first active entity with the tag.
ENGINE::Entity* FindEntityByTag(std::string_view tag);
// The first entity with the tag, active or not (the arenas' hazard pieces,
// some parked inactive by their scene).
ENGINE::Entity* FindAnyEntityByTag(std::string_view tag);
// The last entity with the tag, active or not (a spawn point given twice: the
// later one wins).
ENGINE::Entity* FindLastAnyEntityByTag(std::string_view tag);
// The first active entity with the name.
ENGINE::Entity* FindEntityByName(std::string_view name);

// Every active entity with the tag, with a tag starting so, or with the name.
std::vector<ENGINE::Entity*> FindEntitiesByTag(std::string_view tag);
std::vector<ENGINE::Entity*> FindEntitiesByTagPrefix(std::string_view prefix);
std::vector<ENGINE::Entity*> FindEntitiesByName(std::string_view name);

// Every active entity.
void ForEachActiveEntity(const std::function<void(ENGINE::Entity&)>& visit);
// Deletes every active entity with the tag.
void DeleteEntitiesByTag(std::string_view tag);

struct Contact {
    ENGINE::Entity* entity = nullptr;
    bool found = false;
};

// The first entity in the touch list of the entity's collider, other than the
// entity itself, whose name (byName) or tag equals the text. An entity without
// a collider touches nothing.
Contact FindContact(const ENGINE::Entity* entity, const std::string& text, bool byName);

}  // namespace GAME
