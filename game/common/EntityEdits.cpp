/*
 * Applies edits to one part of an entity (transform, body, collider, animator) after checking that
 * the entity and that part exist, so callers can chain edits without testing for null themselves.
 * Deletion goes through the entity manager instead of a part.
 */
#include "game/common/EntityEdits.h"

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"

namespace GAME {

std::optional<ENGINE::Vector2D> PositionOf(const ENGINE::Entity* entity)
{
    if (!entity || !entity->GetTransform()) return std::nullopt;
    return entity->GetTransform()->GetPosition();
}

void PlaceAt(ENGINE::Entity* entity, float x, float y, float z)
{
    if (entity && entity->GetTransform()) entity->GetTransform()->SetPosition(x, y, z);
}

void SetVelocity(ENGINE::Entity* entity, float x, float y, float z)
{
    if (entity && entity->GetRigidBody()) entity->GetRigidBody()->SetVelocity(x, y, z);
}

void MakeCircleCollider(ENGINE::Entity* entity)
{
    if (entity && entity->GetCollider()) entity->GetCollider()->SetColliderType(ENGINE::ColliderType::Circle);
}

void MakePenetratableCircle(ENGINE::Entity* entity)
{
    if (!entity || !entity->GetCollider()) return;
    entity->GetCollider()->SetPenetratable(true);
    MakeCircleCollider(entity);
}

void RestartAnimation(ENGINE::Entity* entity)
{
    if (entity && entity->GetAnimator()) entity->GetAnimator()->Rewind();
}

bool AnimationPlayedOut(const ENGINE::Entity* entity)
{
    const ENGINE::ECSAnimator* animator = entity ? entity->GetAnimator() : nullptr;
    if (!animator || animator->GetLoop()) return false;
    // Missing frames are cells at the end of the sheet without a picture: 8 total frames with 2
    // missing end on cell 5 (8 - 2 - 1).
    const int lastCell = animator->GetTotalFrames() - animator->GetMissingFrames() - 1;
    // Reaching the last cell is not enough, since its picture still has to stay for its frame
    // time; the timer must have run past it.
    return animator->GetFrameCounter() >= lastCell && animator->GetTimer() > animator->GetTime();
}

void DeleteGameEntity(ENGINE::Entity* entity)
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (entity && entities) entities->DeleteEntity(entity);
}

}  // namespace GAME
