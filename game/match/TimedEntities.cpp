/*
 * Creates short-lived entities, ages them by one fixed step per frame and deletes them through the
 * shared TimedEntities list. SpawnTimedEntity adds a record, UpdateTimedEntities removes expired
 * ones, and ClearMatchEntityLists empties this list and the fake hats' list at the end of a match.
 */
#include "game/match/TimedEntities.h"

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/Entity.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/match/Hats.h"
#include "game/match/MatchGlobals.h"

namespace GAME {

namespace {
constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr float kFriction = 0.98f;
}  // namespace

ENGINE::Entity* SpawnTimedEntity(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, float lifetime,
                                 const std::string& prefab)
{
    ENGINE::Entity* entity = CreatePrefabEntity(prefab);
    // Returning before the push keeps null entities out of the list.
    if (!entity) return nullptr;
    MakePenetratableCircle(entity);
    PlaceAt(entity, position.X, position.Y, position.Z);
    if (ENGINE::ECSRigidBody* body = entity->GetRigidBody()) {
        body->SetVelocity(velocity.X, velocity.Y, velocity.Z);
        body->SetGravity(true);
        body->SetFricX(kFriction);
        body->SetFricY(kFriction);
    }
    TimedEntities.push_back({0.0f, lifetime, entity});
    return entity;
}

void UpdateTimedEntities()
{
    for (auto it = TimedEntities.begin(); it != TimedEntities.end(); ++it) {
        if (it->age < it->lifetime) {
            it->age += kStep;
            continue;
        }
        DeleteGameEntity(it->entity);
        TimedEntities.erase(it);
        // The erase invalidates the iterator, so the walk must stop here. Records behind the
        // erased one do not age in this frame, and three that expire together take three frames to
        // go.
        return;
    }
}

void ClearMatchEntityLists()
{
    for (const TimedEntity& record : TimedEntities)
        if (record.entity && record.entity->IsActive()) DeleteGameEntity(record.entity);
    // Emptied only after the entities are deleted, since the records hold the pointers.
    TimedEntities.clear();
    // A fake hat that was taken left its slot to others: only those still
    // lying about are the list's to delete.
    for (const TimedEntity& record : FakeHats)
        if (record.entity && record.entity->GetTag() == kFakeHatTag) DeleteGameEntity(record.entity);
    FakeHats.clear();
}

}  // namespace GAME
