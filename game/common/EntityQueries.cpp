/*
 * Runs the lookups over the entity manager's slots through one walker, Walk, whose visitor returns
 * false to stop. First stops at the first match, All gathers matches into a list, and the public
 * functions supply the test on tag or name. The returned pointers point into the manager's own
 * storage and stay its property. FindContact reads a collider's touch list instead of walking the
 * slots.
 */
#include "game/common/EntityQueries.h"

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"

namespace GAME {

namespace {

// Calls visit on each slot in id order (inactive ones only when asked) until
// it returns false.
template <class Visit>
void Walk(bool includeInactive, Visit&& visit)
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    for (ENGINE::Entity& entity : entities->GetEntities())
        if ((includeInactive || entity.IsActive()) && !visit(entity)) return;
}

template <class Keep>
ENGINE::Entity* First(bool includeInactive, Keep&& keep)
{
    ENGINE::Entity* found = nullptr;
    Walk(includeInactive, [&](ENGINE::Entity& entity) {
        if (keep(entity)) found = &entity;
        // Turns false on a match, which ends the walk there.
        return !found;
    });
    return found;
}

template <class Keep>
std::vector<ENGINE::Entity*> All(Keep&& keep)
{
    std::vector<ENGINE::Entity*> found;
    Walk(false, [&](ENGINE::Entity& entity) {
        if (keep(entity)) found.push_back(&entity);
        return true;
    });
    return found;
}

}  // namespace

ENGINE::Entity* FindEntityByTag(std::string_view tag)
{
    return First(false, [&](const ENGINE::Entity& e) { return e.GetTag() == tag; });
}

ENGINE::Entity* FindAnyEntityByTag(std::string_view tag)
{
    return First(true, [&](const ENGINE::Entity& e) { return e.GetTag() == tag; });
}

ENGINE::Entity* FindLastAnyEntityByTag(std::string_view tag)
{
    ENGINE::Entity* last = nullptr;
    Walk(true, [&](ENGINE::Entity& entity) {
        // The walk runs to the end, so a later match replaces the earlier one.
        if (entity.GetTag() == tag) last = &entity;
        return true;
    });
    return last;
}

ENGINE::Entity* FindEntityByName(std::string_view name)
{
    return First(false, [&](const ENGINE::Entity& e) { return e.GetName() == name; });
}

std::vector<ENGINE::Entity*> FindEntitiesByTag(std::string_view tag)
{
    return All([&](const ENGINE::Entity& e) { return e.GetTag() == tag; });
}

std::vector<ENGINE::Entity*> FindEntitiesByTagPrefix(std::string_view prefix)
{
    // An empty prefix matches every active entity.
    return All([&](const ENGINE::Entity& e) { return e.GetTag().starts_with(prefix); });
}

std::vector<ENGINE::Entity*> FindEntitiesByName(std::string_view name)
{
    return All([&](const ENGINE::Entity& e) { return e.GetName() == name; });
}

void ForEachActiveEntity(const std::function<void(ENGINE::Entity&)>& visit)
{
    Walk(false, [&](ENGINE::Entity& entity) {
        visit(entity);
        return true;
    });
}

void DeleteEntitiesByTag(std::string_view tag)
{
    // The list is complete before the first deletion, so slots don't change under the walk. A
    // non-empty list also means the manager exists, hence no null check here.
    for (ENGINE::Entity* entity : FindEntitiesByTag(tag)) ENGINE::EntityManager::GetInstance()->DeleteEntity(entity);
}

Contact FindContact(const ENGINE::Entity* entity, const std::string& text, bool byName)
{
    if (!entity || !entity->GetCollider()) return {};
    for (ENGINE::Entity* other : entity->GetCollider()->GetTouchList()) {
        // Skips empty entries and the entity itself, so it can't be its own contact.
        if (!other || other == entity) continue;
        if (byName ? other->GetName() == text : other->GetTag() == text) return {other, true};
    }
    return {};
}

}  // namespace GAME
