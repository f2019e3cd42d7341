/*
 * Holds the pools in one heap block and offers two ways in: Pool picks a whole pool by class at
 * compile time, and GetComponent picks one record by type and id at run time. Both hand out
 * references or pointers into the same block, so these stay valid until the manager is destroyed.
 * The struct, the branches of Pool and the switch each list the component classes and must agree.
 */
#include "engine/ecs/ComponentManager.h"

#include <type_traits>

#include "engine/ecs/ECSAI.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/script/ECSScript.h"

namespace ENGINE {

// Members in ComponentType order: that is the order of construction.
struct ComponentManager::Block {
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

// Value-initialising the block zero-fills it before the members are built.
ComponentManager::ComponentManager() : m_block(new Block()) {}

// Defaulted here rather than in the header because unique_ptr can delete a Block only where the
// struct is complete.
ComponentManager::~ComponentManager() = default;

// The choice is made while compiling: for each T only the matching return is kept, which is needed
// because the other pools have different types and could not bind to the return type.
template <class T>
ComponentPool<T>& ComponentManager::Pool()
{
    Block& b = *m_block;
    if constexpr (std::is_same_v<T, ECSTransform>)
        return b.transform;
    else if constexpr (std::is_same_v<T, ECSGraphics>)
        return b.graphics;
    else if constexpr (std::is_same_v<T, ECSRigidBody>)
        return b.rigidBody;
    else if constexpr (std::is_same_v<T, ECSCollider>)
        return b.collider;
    else if constexpr (std::is_same_v<T, ECSCamera>)
        return b.camera;
    else if constexpr (std::is_same_v<T, ECSScript>)
        return b.script;
    else if constexpr (std::is_same_v<T, ECSAnimator>)
        return b.animator;
    else if constexpr (std::is_same_v<T, ECSText>)
        return b.text;
    else {
        // The condition depends on T, so it stops the build only when Pool is instantiated with a
        // class that none of the branches name.
        static_assert(std::is_same_v<T, ECSAI>, "not a component class");
        return b.ai;
    }
}

// The header declares these instantiations extern, so other files link to the ones made here; a
// new component class needs a line in both places.
template ComponentPool<ECSTransform>& ComponentManager::Pool<ECSTransform>();
template ComponentPool<ECSGraphics>& ComponentManager::Pool<ECSGraphics>();
template ComponentPool<ECSRigidBody>& ComponentManager::Pool<ECSRigidBody>();
template ComponentPool<ECSCollider>& ComponentManager::Pool<ECSCollider>();
template ComponentPool<ECSCamera>& ComponentManager::Pool<ECSCamera>();
template ComponentPool<ECSScript>& ComponentManager::Pool<ECSScript>();
template ComponentPool<ECSAnimator>& ComponentManager::Pool<ECSAnimator>();
template ComponentPool<ECSText>& ComponentManager::Pool<ECSText>();
template ComponentPool<ECSAI>& ComponentManager::Pool<ECSAI>();

Component* ComponentManager::GetComponent(ComponentType type, int id)
{
    // The array's operator[] does not check its index, so ids are stopped here: 2499 is the last
    // that passes, 2500 gives null.
    if (id < 0 || id >= kMaxEntities) return nullptr;
    Block& b = *m_block;
    switch (type) {
    case ComponentType::TRANSFORM: return &b.transform[id];
    case ComponentType::GRAPHICS: return &b.graphics[id];
    case ComponentType::RIGID_BODY: return &b.rigidBody[id];
    case ComponentType::COLLIDER: return &b.collider[id];
    case ComponentType::CAMERA: return &b.camera[id];
    case ComponentType::SCRIPTS: return &b.script[id];
    case ComponentType::ANIMATION: return &b.animator[id];
    case ComponentType::TEXTING: return &b.text[id];
    case ComponentType::AI: return &b.ai[id];
    }
    // Reached when the type was cast from a number that matches no case, such as 9.
    return nullptr;
}

}  // namespace ENGINE
