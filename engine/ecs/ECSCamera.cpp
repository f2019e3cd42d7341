#include "engine/ecs/ECSCamera.h"

namespace ENGINE {

void ECSCamera::Reset()
{
    m_main = false;
    m_zoom = 1.0f;
    m_color = {0.2f, 0.3f, 0.3f};
}

void ECSCamera::_Serialize(JsonWriter& writer) const
{
    writer.Key("CAMERA").StartObject();
    writer.Key("CAMERA_ZOOM").Float(m_zoom);
    writer.Key("COLOUR").Vector(m_color);
    writer.EndObject();
}

void ECSCamera::Read(const Json::Value* object)
{
    if (!object) return;
    Json::ReadFloat(*object, "CAMERA_ZOOM", m_zoom);
    Json::ReadVector(*object, "COLOUR", m_color);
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
