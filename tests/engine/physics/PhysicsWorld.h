/*
 * Gives a physics test a body factory, a clock and a contact query. Make turns a BodySpec into an
 * entity with its components filled in, Step runs the physics system's Update the given number of
 * times, and Touches looks for one entity in the touch list of another's collider. A test makes
 * its bodies first, then steps, then asks about contacts.
 */
#pragma once
// A small world for the physics tests: its own entity array and component
// pools (heap-allocated; they are big), hooked up as the process-wide ones,
// and a helper that makes a body with a transform, rigid body and collider.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/PhysicSystem.h"

namespace physics_test {

using namespace ENGINE;

// The defaults describe a dynamic 1 by 1 circle at the origin, at rest and without gravity, so a
// test sets just the fields it is about.
struct BodySpec {
    ColliderType type = ColliderType::Circle;
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool dynamic = true;
    std::string tag{};
    std::string name = "New Entity";
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float rotation = 0.0f;
    bool penetratable = false;
    bool gravity = false;
    float mass = 1.0f;
    float frictionX = 0.0f;
    float frictionY = 0.99f;
    float vx = 0.0f;
    float vy = 0.0f;
};

class PhysicsWorld {
public:
    PhysicsWorld() : m_components(std::make_unique<ComponentManager>()), m_entities(std::make_unique<EntityManager>())
    {
        m_entities->SetComponentManager(m_components.get());
    }

    Entity* Make(const BodySpec& s)
    {
        Entity* e = m_entities->CreateEntity();
        e->SetTag(s.tag);
        e->SetName(s.name);
        m_entities->_CreateComponent(e, ComponentType::TRANSFORM);
        m_entities->_CreateComponent(e, ComponentType::COLLIDER);  // brings the rigid body
        e->GetTransform()->SetPosition(s.x, s.y, 0.0f);
        ECSCollider* c = e->GetCollider();
        c->SetWidth(s.width);
        c->SetHeight(s.height);
        c->SetOffsetX(s.offsetX);
        c->SetOffsetY(s.offsetY);
        c->SetRotation(s.rotation);
        c->SetPenetratable(s.penetratable);
        c->SetColliderType(s.type);
        // Relies on the collider created above having brought the rigid body along; otherwise
        // there would be none to set up.
        ECSRigidBody* b = e->GetRigidBody();
        b->SetDynamic(s.dynamic);
        b->SetGravity(s.gravity);
        b->SetMass(s.mass);
        b->SetFriction(s.frictionX, s.frictionY, 0.0f);
        b->SetVelocity(s.vx, s.vy, 0.0f);
        return e;
    }

    EntityManager& Entities() { return *m_entities; }
    PhysicSystem& Physics() { return m_physics; }
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i) m_physics.Update();
    }

private:
    // Declared before m_entities, which holds a raw pointer to it, so it is destroyed after the
    // entity manager.
    std::unique_ptr<ComponentManager> m_components;
    std::unique_ptr<EntityManager> m_entities;
    PhysicSystem m_physics;
};

// Asks one way round: whether b is in a's list, compared by pointer. Swap the arguments to check
// the other side.
inline bool Touches(Entity* a, Entity* b)
{
    const auto& list = a->GetCollider()->GetTouchList();
    return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace physics_test
