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
#include <type_traits>

#include "engine/ecs/Component.h"
#include "engine/ecs/ECSAI.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSScript.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"

namespace ENGINE {

template <class T>
using ComponentPool = std::array<T, kMaxEntities>;

class ComponentManager {
public:
    ComponentManager();
    ~ComponentManager();
    ComponentManager(const ComponentManager&) = delete;
    ComponentManager& operator=(const ComponentManager&) = delete;

    // The pool of one component class.
    template <class T>
    ComponentPool<T>& Pool();

    // The record of entity id in the pool of type; null for a type outside 0
    // to 8 or an id outside 0 to kMaxEntities - 1.
    Component* GetComponent(ComponentType type, int id);

private:
    // Members in ComponentType order: that is the order of construction.
    struct Block {
        ComponentPool<ECSTransform> transform;
        ComponentPool<ECSGraphics> graphics;
        ComponentPool<ECSRigidBody> rigidBody;
        ComponentPool<ECSCollider> collider;
        ComponentPool<ECSCamera> camera;
        ComponentPool<ECSScript> script;
        ComponentPool<ECSAnimator> animator;
        ComponentPool<ECSText> text;
        ComponentPool<ECSAI> ai;
    };

    std::unique_ptr<Block> m_block;
};

template <class T>
ComponentPool<T>& ComponentManager::Pool()
{
    Block& b = *m_block;
    if constexpr (std::is_same_v<T, ECSTransform>) return b.transform;
    else if constexpr (std::is_same_v<T, ECSGraphics>) return b.graphics;
    else if constexpr (std::is_same_v<T, ECSRigidBody>) return b.rigidBody;
    else if constexpr (std::is_same_v<T, ECSCollider>) return b.collider;
    else if constexpr (std::is_same_v<T, ECSCamera>) return b.camera;
    else if constexpr (std::is_same_v<T, ECSScript>) return b.script;
    else if constexpr (std::is_same_v<T, ECSAnimator>) return b.animator;
    else if constexpr (std::is_same_v<T, ECSText>) return b.text;
    else {
        static_assert(std::is_same_v<T, ECSAI>, "not a component class");
        return b.ai;
    }
}

}  // namespace ENGINE
