#include "game/common/EntityHelpers.h"

#include <algorithm>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/Serializer.h"

namespace GAME {

namespace {

// The collider's old contacts go on both sides: physics enters a pair only
// when the partner's list lacks it, so a one-sided entry would stay forever.
void ForgetContacts(ENGINE::Entity& entity)
{
    std::vector<ENGINE::Entity*>& touching = entity.GetCollider()->GetTouchList();
    for (ENGINE::Entity* other : touching)
        if (other && other != &entity && other->GetCollider())
            std::erase(other->GetCollider()->GetTouchList(), &entity);
    touching.clear();
}

}  // namespace

ENGINE::Entity* CreateEntityWith(std::initializer_list<ENGINE::ComponentType> components)
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return nullptr;
    ENGINE::Entity* entity = entities->CreateEntity();
    if (!entity) return nullptr;
    for (int t = 0; t < ENGINE::kComponentTypeCount; ++t)
        entity->RemoveComponent(static_cast<ENGINE::ComponentType>(t));
    for (const ENGINE::ComponentType type : components) entities->_CreateComponent(entity, type);
    entities->ResetEntity(entity);
    if (entity->GetCollider()) ForgetContacts(*entity);
    return entity;
}

ENGINE::Entity* CreatePrefabEntity(const std::string& prefab)
{
    ENGINE::Entity* entity = CreateEntityWith({});
    if (entity) ENGINE::Serializer::GetInstance()->DeserializePrefab(prefab, entity);
    return entity;
}

}  // namespace GAME
