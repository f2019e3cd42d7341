/*
 * Puts a sheet's texture on an entity's graphics and its grid, missing frames and loop flag on the
 * animator, then rewinds. One function compares the texture name first and returns early on a
 * match; the other applies its table row without that test.
 */
#include "game/common/SpriteSheets.h"

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"

namespace GAME {

void SetSpriteAnimation(int entityId, const std::string& texture, int columns, int rows, int missing, bool loop)
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    ENGINE::Entity* entity = entities ? entities->GetEntity(entityId) : nullptr;
    ENGINE::ECSGraphics* graphics = entity ? entity->GetGraphics() : nullptr;
    // The name alone decides: a call with the same texture but another grid or loop flag changes
    // nothing, and a running animation is not rewound each frame.
    if (!graphics || graphics->GetTexName() == texture) return;
    graphics->SetTexture(texture);
    ENGINE::ECSAnimator* animator = entity->GetAnimator();
    if (!animator) return;
    animator->SetHeight(rows);
    animator->SetWidth(columns);
    animator->SetMissingFrames(missing);
    animator->SetLoop(loop);
    animator->Rewind();
}

void RestartSpriteAnimation(ENGINE::Entity* entity, const SpriteAnimation& animation)
{
    if (!entity) return;
    if (ENGINE::ECSGraphics* graphics = entity->GetGraphics()) graphics->SetTexture(animation.texture);
    ENGINE::ECSAnimator* animator = entity->GetAnimator();
    if (!animator) return;
    animator->SetHeight(animation.down);
    animator->SetWidth(animation.across);
    if (animation.missing >= 0) animator->SetMissingFrames(animation.missing);
    animator->SetTime(animation.frameTime);
    animator->SetLoop(animation.loop);
    animator->Rewind();
}

}  // namespace GAME
