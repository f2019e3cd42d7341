#include "engine/ecs/ECSCamera.h"

namespace ENGINE {

const Json::FieldTable<ECSCamera, 2> ECSCamera::kFields = {{
    {"CAMERA_ZOOM", &ECSCamera::m_zoom},
    {"COLOUR", &ECSCamera::m_color},
}};

void ECSCamera::Reset()
{
    m_main = false;
    m_zoom = 1.0f;
    m_color = {0.2f, 0.3f, 0.3f};
}

void ECSCamera::_Serialize(JsonWriter& writer) const
{
    writer.Key("CAMERA").StartObject().Fields(*this, kFields).EndObject();
}

void ECSCamera::Read(const Json::Value* object)
{
    if (object) Json::ReadFields(*object, *this, kFields);
}

void ECSCamera::_Deserialize(const Json::Value& document, int index)
{
    Read(ComponentObject(SceneEntityObject(document, index), "CAMERA"));
}

void ECSCamera::_PrefabDeserialize(const Json::Value& document)
{
    Read(ComponentObject(PrefabEntityObject(document), "CAMERA"));
}

}  // namespace ENGINE
