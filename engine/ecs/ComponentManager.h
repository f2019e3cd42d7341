#pragma once
// The nine component pools of kMaxEntities records each, in ComponentType
// order; record i of every pool belongs to entity i. The block is allocated
// once, zero-filled, then built pool by pool in type order and record by
// record in index order; it is destroyed in the reverse order. Nothing is
// allocated or freed in it afterwards: attaching a component points an entity
// at its record, detaching nulls the pointer, and a record keeps its values
// while detached.
#include <array>
#include <memory>

#include "engine/ecs/Component.h"

namespace ENGINE {

template <class T>
using ComponentPool = std::array<T, kMaxEntities>;

class ComponentManager {
public:
    ComponentManager();
    ~ComponentManager();
    ComponentManager(const ComponentManager&) = delete;
    ComponentManager& operator=(const ComponentManager&) = delete;

    // The pool of one component class (include that class's header to use
    // its records). Defined for the nine component classes only.
    template <class T>
    ComponentPool<T>& Pool();

    // The record of entity id in the pool of type; null for a type outside 0
    // to 8 or an id outside 0 to kMaxEntities - 1.
    Component* GetComponent(ComponentType type, int id);

private:
    // The nine pools in ComponentType order (ComponentManager.cpp).
    struct Block;

    std::unique_ptr<Block> m_block;
};

extern template ComponentPool<ECSTransform>& ComponentManager::Pool<ECSTransform>();
extern template ComponentPool<ECSGraphics>& ComponentManager::Pool<ECSGraphics>();
extern template ComponentPool<ECSRigidBody>& ComponentManager::Pool<ECSRigidBody>();
extern template ComponentPool<ECSCollider>& ComponentManager::Pool<ECSCollider>();
extern template ComponentPool<ECSCamera>& ComponentManager::Pool<ECSCamera>();
extern template ComponentPool<ECSScript>& ComponentManager::Pool<ECSScript>();
extern template ComponentPool<ECSAnimator>& ComponentManager::Pool<ECSAnimator>();
extern template ComponentPool<ECSText>& ComponentManager::Pool<ECSText>();
extern template ComponentPool<ECSAI>& ComponentManager::Pool<ECSAI>();

}  // namespace ENGINE
