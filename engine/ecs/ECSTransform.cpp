#include "engine/ecs/ECSTransform.h"

namespace ENGINE {

void ECSTransform::Reset()
{
    m_position = {0.0f, 0.0f, 0.0f};
    m_rotation = {0.0f, 0.0f, 0.0f};
    m_scale = {1.0f, 1.0f, 0.0f};
}

void ECSTransform::_Serialize(JsonWriter& writer) const
{
    writer.Key("TRANSFORM").StartObject();
    writer.Key("POSITION").Vector(m_position);
    writer.Key("ROTATION").Vector(m_rotation);
    writer.Key("SCALE").Vector(m_scale);
    writer.EndObject();
}

// Nothing is reset first: what the file does not give keeps the record's value.
void ECSTransform::Read(const Json::Value* object)
{
    if (!object) return;
    Json::ReadVector(*object, "POSITION", m_position);
    Json::ReadVector(*object, "ROTATION", m_rotation);
    Json::ReadVector(*object, "SCALE", m_scale);
}

void ECSTransform::_Deserialize(const Json::Value& document, int index)
{
    Read(ComponentObject(SceneEntityObject(document, index), "TRANSFORM"));
}

void ECSTransform::_PrefabDeserialize(const Json::Value& document)
{
    Read(ComponentObject(PrefabEntityObject(document), "TRANSFORM"));
}

}  // namespace ENGINE
