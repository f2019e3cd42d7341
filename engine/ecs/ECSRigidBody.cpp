/*
 * Resets the physics state and moves it to and from JSON through kFields, the one table that both
 * _Serialize and _Read use, so a row added there is saved and loaded alike.
 */
#include "engine/ecs/ECSRigidBody.h"

#include "engine/scene/Json.h"

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::RIGID_BODY);
}  // namespace

// The count 7 is also part of the declaration in the header, so adding a row means changing both
// places.
const Json::FieldTable<ECSRigidBody, 7> ECSRigidBody::kFields = {{
    {"VELOCITY", &ECSRigidBody::m_velocity},
    {"FORCE", &ECSRigidBody::m_force},
    {"RESULTANT_FORCE", &ECSRigidBody::m_resultantForce},
    {"FRICTION", &ECSRigidBody::m_friction},
    {"MASS", &ECSRigidBody::m_mass},
    {"DYNAMIC", &ECSRigidBody::m_dynamic},
    {"GRAVITY", &ECSRigidBody::m_gravity},
}};

void ECSRigidBody::Reset()
{
    m_velocity = {0.0f, 0.0f, 0.0f};
    m_acceleration = {0.0f, 0.0f, 0.0f};
    m_force = {0.0f, 0.0f, 0.0f};
    m_resultantForce = {0.0f, 0.0f, 0.0f};
    m_friction = {0.0f, 0.99f, 0.0f};
    m_mass = 1.0f;
    m_dynamic = false;
}

void ECSRigidBody::_EntityReset()
{
    Reset();
    m_gravity = false;
}

void ECSRigidBody::_Serialize(JsonWriter& writer) const
{
    writer.Key(kKey).StartObject().Fields(*this, kFields).EndObject();
}

void ECSRigidBody::_Read(const Json::Value* entityObject, bool)
{
    // Scene and prefab reads do not differ here, so the flag stays unnamed.
    Json::ReadFields(ComponentObject(entityObject, kKey), *this, kFields);
}

}  // namespace ENGINE
