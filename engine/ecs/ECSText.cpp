#include "engine/ecs/ECSText.h"

#include "engine/scene/Json.h"

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::TEXTING);
}  // namespace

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
    writer.Key(kKey).StartObject().Fields(*this, kFields).EndObject();
}

void ECSText::_Read(const Json::Value* entityObject, bool)
{
    Json::ReadFields(ComponentObject(entityObject, kKey), *this, kFields);
}

}  // namespace ENGINE
