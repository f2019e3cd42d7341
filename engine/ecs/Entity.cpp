/*
 * Turns an entity's untyped component slots into typed pointers. The typed getters read the slot
 * that ToIndex gives for their type and pass it through As, so the array of pointers is the single
 * record of what is attached, and a null slot comes out as a null pointer. GetComponent and
 * RemoveComponent take the type from the caller and therefore check it before indexing.
 */
#include "engine/ecs/Entity.h"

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

namespace {
// There is no run-time check: the cast holds because EntityManager::_CreateComponent fills a slot
// with the record it requested under that same type.
template <class T>
T* As(Component* component)
{
    return static_cast<T*>(component);  // each slot only ever holds its own type
}
}  // namespace

ECSTransform* Entity::GetTransform() const { return As<ECSTransform>(m_components[ToIndex(ComponentType::TRANSFORM)]); }
ECSGraphics* Entity::GetGraphics() const { return As<ECSGraphics>(m_components[ToIndex(ComponentType::GRAPHICS)]); }
ECSRigidBody* Entity::GetRigidBody() const
{
    return As<ECSRigidBody>(m_components[ToIndex(ComponentType::RIGID_BODY)]);
}
ECSCollider* Entity::GetCollider() const { return As<ECSCollider>(m_components[ToIndex(ComponentType::COLLIDER)]); }
ECSCamera* Entity::GetCamera() const { return As<ECSCamera>(m_components[ToIndex(ComponentType::CAMERA)]); }
ECSScript* Entity::GetScript() const { return As<ECSScript>(m_components[ToIndex(ComponentType::SCRIPTS)]); }
ECSAnimator* Entity::GetAnimator() const { return As<ECSAnimator>(m_components[ToIndex(ComponentType::ANIMATION)]); }
ECSText* Entity::GetText() const { return As<ECSText>(m_components[ToIndex(ComponentType::TEXTING)]); }
ECSAI* Entity::GetAI() const { return As<ECSAI>(m_components[ToIndex(ComponentType::AI)]); }

Component* Entity::GetComponent(ComponentType type) const
{
    return IsComponentType(type) ? m_components[ToIndex(type)] : nullptr;
}

void Entity::RemoveComponent(ComponentType type)
{
    if (IsComponentType(type)) m_components[ToIndex(type)] = nullptr;
}

}  // namespace ENGINE
