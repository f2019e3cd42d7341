/*
 * Runs the Forest's random event on a cooldown and a running time, both counted in fixed steps,
 * and resets an entity's collider to a box. UpdateForestEvent draws one number per call; while the
 * event runs, the active entities go through ForestEventStep, which may draw more.
 */
#include "game/arenas/LevelEnvironment.h"

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "game/common/PlayerTags.h"
#include "game/common/Random.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr int kRollRange = 100;
constexpr int kEventRoll = 20;  // a roll above this starts an event once the cooldown ran out
constexpr float kEventTime = 2.0f;
constexpr float kEventCooldown = 10.0f;

void StepActiveEntities()
{
    for (const ENGINE::Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities())
        if (entity.IsActive()) ForestEventStep(entity);
}

}  // namespace

void LevelEnvironment::UpdateForestEvent()
{
    // Drawn before the state is looked at, so the random sequence advances by one per call with or
    // without an event.
    const int roll = Rand() % kRollRange;
    m_lastRoll = roll;
    if (m_eventActive) {
        StepActiveEntities();
        m_eventTimer -= kStep;
        if (m_eventTimer <= 0.0f) {
            m_eventActive = false;
            m_eventCooldown = kEventCooldown;
        }
        return;
    }
    // Rolls 21 to 99 start the event, 79 of 100 values. After a lower roll the cooldown stays at
    // or below zero, so the next call tries again.
    if (m_eventCooldown <= 0.0f && roll > kEventRoll) {
        m_eventTimer = kEventTime;
        m_eventActive = true;
        StepActiveEntities();
    }
    m_eventCooldown -= kStep;
}

void ForestEventStep(const ENGINE::Entity& entity)
{
    const ENGINE::ECSRigidBody* body = entity.GetRigidBody();
    if (!body || !body->IsDynamic()) return;
    // The draws are the event's whole effect: they move later random choices.
    Rand();
    if (entity.GetTag() != kPlayerTag) Rand();
}

void RebuildBoxCollider(ENGINE::Entity* entity)
{
    ENGINE::ECSCollider* collider = entity ? entity->GetCollider() : nullptr;
    if (!collider) return;
    collider->SetRotation(0.0f);
    collider->SetColliderType(ENGINE::ColliderType::AABB);
}

}  // namespace GAME
