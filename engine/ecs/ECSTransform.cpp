#include "engine/ecs/ECSTransform.h"

namespace ENGINE {

const Json::FieldTable<ECSTransform, 3> ECSTransform::kFields = {{
    {"POSITION", &ECSTransform::m_position},
    {"ROTATION", &ECSTransform::m_rotation},
    {"SCALE", &ECSTransform::m_scale},
}};

void ECSTransform::Reset()
{
    m_position = {0.0f, 0.0f, 0.0f};
    m_rotation = {0.0f, 0.0f, 0.0f};
    m_scale = {1.0f, 1.0f, 0.0f};
}

void ECSTransform::_Serialize(JsonWriter& writer) const
{
    writer.Key("TRANSFORM").StartObject().Fields(*this, kFields).EndObject();
}

// Nothing is reset first: what the file does not give keeps the record's value.
void ECSTransform::Read(const Json::Value* object)
{
    if (object) Json::ReadFields(*object, *this, kFields);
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
