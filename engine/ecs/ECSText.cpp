#include "engine/ecs/ECSText.h"

#include <string_view>

namespace ENGINE {

void ECSText::Reset()
{
    m_text.assign(1, ' ');  // one blank (assign from a literal trips a GCC 12 false -Wrestrict)
    m_size = 10.0f;
    m_color = {1.0f, 1.0f, 1.0f};
}

void ECSText::_Serialize(JsonWriter& writer) const
{
    const std::string_view shown(m_text.c_str());  // up to the first NUL
    writer.Key("TEXTING").StartObject();
    writer.Key("TEXT_INPUT").String(shown);
    writer.Key("TEXT_SIZE").Float(m_size);
    writer.Key("TEXT_COLOUR").Vector(m_color);
    writer.EndObject();
}

void ECSText::Read(const Json::Value* object)
{
    if (!object) return;
    Json::ReadString(*object, "TEXT_INPUT", m_text);
    Json::ReadFloat(*object, "TEXT_SIZE", m_size);
    Json::ReadVector(*object, "TEXT_COLOUR", m_color);
}

void ECSText::_Deserialize(const Json::Value& document, int index)
{
    Read(ComponentObject(SceneEntityObject(document, index), "TEXTING"));
}

void ECSText::_PrefabDeserialize(const Json::Value& document)
{
    Read(ComponentObject(PrefabEntityObject(document), "TEXTING"));
}

}  // namespace ENGINE
