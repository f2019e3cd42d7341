#include "engine/ecs/ECSRigidBody.h"

namespace ENGINE {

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

void ECSRigidBody::_Serialize(JsonWriter& writer) const
{
    writer.Key("RIGID_BODY").StartObject().Fields(*this, kFields).EndObject();
}

void ECSRigidBody::Read(const Json::Value* object)
{
    if (object) Json::ReadFields(*object, *this, kFields);
}

void ECSRigidBody::_Deserialize(const Json::Value& document, int index)
{
    Read(ComponentObject(SceneEntityObject(document, index), "RIGID_BODY"));
}

void ECSRigidBody::_PrefabDeserialize(const Json::Value& document)
{
    Read(ComponentObject(PrefabEntityObject(document), "RIGID_BODY"));
}

}  // namespace ENGINE
