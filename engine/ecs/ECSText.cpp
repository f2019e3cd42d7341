#include "engine/ecs/ECSText.h"

namespace ENGINE {

const Json::FieldTable<ECSText, 3> ECSText::kFields = {{
    {"TEXT_INPUT", &ECSText::m_text},  // written up to its first NUL
    {"TEXT_SIZE", &ECSText::m_size},
    {"TEXT_COLOUR", &ECSText::m_color},
}};

void ECSText::Reset()
{
    m_text.assign(1, ' ');  // one blank (assign from a literal trips a GCC 12 false -Wrestrict)
    m_size = 10.0f;
    m_color = {1.0f, 1.0f, 1.0f};
}

void ECSText::_Serialize(JsonWriter& writer) const
{
    writer.Key("TEXTING").StartObject().Fields(*this, kFields).EndObject();
}

void ECSText::Read(const Json::Value* object)
{
    if (object) Json::ReadFields(*object, *this, kFields);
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
