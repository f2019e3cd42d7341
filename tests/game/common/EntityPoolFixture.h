// A pool of entities with their component pools and no engine: what the
// game's entity helpers, lookups and sprite-sheet setters work on.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/EntityManager.h"

class EntityPoolFixture : public ::testing::Test {
protected:
    EntityPoolFixture() { entities->SetComponentManager(components.get()); }

    // A new entity with exactly these components.
    ENGINE::Entity* Make(std::initializer_list<ENGINE::ComponentType> types)
    {
        ENGINE::Entity* entity = entities->CreateEntity();
        for (const ENGINE::ComponentType type : types) entities->_CreateComponent(entity, type);
        return entity;
    }
    // Both colliders list each other, as physics leaves a touching pair.
    static void Touch(ENGINE::Entity* a, ENGINE::Entity* b)
    {
        a->GetCollider()->GetTouchList().push_back(b);
        b->GetCollider()->GetTouchList().push_back(a);
    }

    std::unique_ptr<ENGINE::ComponentManager> components = std::make_unique<ENGINE::ComponentManager>();
    std::unique_ptr<ENGINE::EntityManager> entities = std::make_unique<ENGINE::EntityManager>();
};
