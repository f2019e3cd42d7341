#include "engine/ecs/ECSRigidBody.h"

namespace ENGINE {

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

// The acceleration is an input for one step and is not stored.
void ECSRigidBody::_Serialize(JsonWriter& writer) const
{
    writer.Key("RIGID_BODY").StartObject();
    writer.Key("VELOCITY").Vector(m_velocity);
    writer.Key("FORCE").Vector(m_force);
    writer.Key("RESULTANT_FORCE").Vector(m_resultantForce);
    writer.Key("FRICTION").Vector(m_friction);
    writer.Key("MASS").Float(m_mass);
    writer.Key("DYNAMIC").Bool(m_dynamic);
    writer.Key("GRAVITY").Bool(m_gravity);
    writer.EndObject();
}

void ECSRigidBody::Read(const Json::Value* object)
{
    if (!object) return;
    Json::ReadVector(*object, "VELOCITY", m_velocity);
    Json::ReadVector(*object, "FORCE", m_force);
    Json::ReadVector(*object, "RESULTANT_FORCE", m_resultantForce);
    Json::ReadVector(*object, "FRICTION", m_friction);
    Json::ReadFloat(*object, "MASS", m_mass);
    Json::ReadBool(*object, "DYNAMIC", m_dynamic);
    Json::ReadBool(*object, "GRAVITY", m_gravity);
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
