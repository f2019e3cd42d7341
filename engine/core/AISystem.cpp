/*
 * Refreshes the enemy set-up on every update: the entity list is walked once, matching entities
 * have their components created and then filled with the constants below, and a pointer to each
 * match is kept for GetEntities. Creation comes before the getters, and a getter that answers null
 * only skips its own settings.
 */
#include "engine/core/AISystem.h"

#include <memory>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAI.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"

namespace ENGINE {

namespace {

// The physical set-up of an enemy.
constexpr float kColliderSize = 0.7f;
constexpr float kColliderOffsetX = 0.05f;
constexpr float kColliderOffsetY = 0.35f;
constexpr float kMass = 1.0f;

}  // namespace

void AISystem::Update()
{
    // Without an entity manager nothing happens, and m_entities keeps the list of the previous
    // update.
    if (EntityManager* entities = EntityManager::GetInstance()) Update(*entities);
}

void AISystem::Update(EntityManager& entities)
{
    // Dropping the old pointers first lets an entity that was deactivated or retagged since then
    // fall out of the list.
    m_entities.clear();
    for (Entity& entity : entities.GetEntities()) {
        if (!entity.IsActive() || entity.GetTag() != kTag) continue;

        entities._CreateComponent(&entity, ComponentType::COLLIDER);  // brings the rigid body along
        entities._CreateComponent(&entity, ComponentType::RIGID_BODY);
        ECSCollider* collider = entity.GetCollider();
        ECSRigidBody* body = entity.GetRigidBody();
        if (collider) {
            // The radius comes from the width before it is set below: the
            // scene's width in the first frame, the fixed size afterwards.
            collider->SetShape(
                std::make_unique<Collider_Circle>(collider->GetGlobalPosition(), 0.0f, collider->GetWidth() * 0.5f));
            collider->SetWidth(kColliderSize);
            collider->SetHeight(kColliderSize);
            collider->SetOffsetX(kColliderOffsetX);
            collider->SetOffsetY(kColliderOffsetY);
        }
        if (body) {
            body->SetDynamic(true);
            body->SetMass(kMass);
            body->SetGravity(true);
        }

        entities._CreateComponent(&entity, ComponentType::GRAPHICS);
        if (ECSGraphics* graphics = entity.GetGraphics()) graphics->SetTexture(kTexture);
        entities._CreateComponent(&entity, ComponentType::ANIMATION);
        entities._CreateComponent(&entity, ComponentType::AI);
        if (ECSAI* ai = entity.GetAI()) ai->SetValue(0.0f);

        // Not owned: the pointer is good only while the entity stays where it is. It is recorded
        // even if a component is missing.
        m_entities.push_back(&entity);
    }
}

}  // namespace ENGINE
