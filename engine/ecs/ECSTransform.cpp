#include "engine/ecs/ECSTransform.h"

#include "engine/scene/Json.h"

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::TRANSFORM);
}  // namespace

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

void ECSTransform::_EntityReset() { Reset(); }

void ECSTransform::_Serialize(JsonWriter& writer) const
{
    writer.Key(kKey).StartObject().Fields(*this, kFields).EndObject();
}

// Nothing is reset first: what the file does not give keeps the record's value.
void ECSTransform::_Read(const Json::Value* entityObject, bool)
{
    Json::ReadFields(ComponentObject(entityObject, kKey), *this, kFields);
}

}  // namespace ENGINE
