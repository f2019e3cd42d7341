/*
 * Resets a camera record and moves its zoom and colour to and from JSON through one shared field
 * table.
 */
#include "engine/ecs/ECSCamera.h"

#include "engine/scene/Json.h"

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::CAMERA);
}  // namespace

// Writing and reading both use this table, so a member missing from it, such as m_main, is left
// untouched by a read.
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
    writer.Key(kKey).StartObject().Fields(*this, kFields).EndObject();
}

void ECSCamera::_Read(const Json::Value* entityObject, bool)
{
    Json::ReadFields(ComponentObject(entityObject, kKey), *this, kFields);
}

}  // namespace ENGINE
