#include "engine/ecs/ECSCollider.h"

#include <cmath>

#include "engine/scene/Json.h"

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::COLLIDER);
}  // namespace

const Json::FieldTable<ECSCollider, 6> ECSCollider::kFields = {{
    {"GLOBALPOSITION", &ECSCollider::m_globalPosition},
    {"COLLIDER_X", &ECSCollider::m_width},
    {"COLLIDER_Y", &ECSCollider::m_height},
    {"OFFSET_X", &ECSCollider::m_offsetX},
    {"OFFSET_Y", &ECSCollider::m_offsetY},
    {"ROTATION", &ECSCollider::m_rotation},
}};

ECSCollider::ECSCollider() { SetColliderType(ColliderType::Circle); }

void ECSCollider::SetColliderType(ColliderType type)
{
    const Vector2D zero(0.0f, 0.0f, 0.0f);
    switch (type) {
    case ColliderType::AABB:
        m_shape = std::make_unique<Collider_AABB>(m_globalPosition, 0.0f, m_width, m_height);
        break;
    case ColliderType::Circle:
        m_shape = std::make_unique<Collider_Circle>(m_globalPosition, 0.0f, m_width * 0.5f);
        break;
    case ColliderType::OBB:
        m_shape = std::make_unique<Collider_OBB>(m_globalPosition, m_rotation, m_width, m_height);
        break;
    case ColliderType::Point: m_shape = std::make_unique<Collider_Point>(zero, 0.0f); break;
    case ColliderType::Line: m_shape = std::make_unique<Collider_Line>(zero, 0.0f, zero, zero); break;
    default: break;  // not a shape: keep the one there is
    }
}

void ECSCollider::Reset()
{
    m_globalPosition = {0.0f, 0.0f, 0.0f};
    m_width = 0.0f;
    m_height = 0.0f;
    m_offsetX = 0.0f;
    m_offsetY = 0.0f;
    m_penetratable = false;
    m_rotation = 0.0f;
    SetColliderType(ColliderType::AABB);
}

void ECSCollider::_EntityReset()
{
    m_width = 0.0f;
    m_height = 0.0f;
    m_globalPosition = {0.0f, 0.0f, 0.0f};
    m_offsetX = 0.0f;
    m_offsetY = 0.0f;
    m_penetratable = false;
    SetColliderType(ColliderType::AABB);  // size 0 at the origin; an AABB never turns
}

// "COLLIDERTYPE" is a decimal taken from the shape's class. Point and Line are
// written as 3.0 and 4.0, which the readers (0 to 2 only) pass over.
void ECSCollider::_Serialize(JsonWriter& writer) const
{
    const double type = m_shape ? static_cast<double>(static_cast<int>(m_shape->GetType())) : 0.0;
    writer.Key(kKey).StartObject();
    writer.Key("COLLIDERTYPE").Double(type);
    writer.Fields(*this, kFields).EndObject();
}

// The type comes last so that the shape is built from the values just read.
void ECSCollider::_Read(const Json::Value* entityObject, bool)
{
    const Json::Value* object = ComponentObject(entityObject, kKey);
    if (!object) return;
    Json::ReadFields(*object, *this, kFields);
    // Truncated from the double as written: 2.9999999999 is an OBB, not 3.
    const Json::Value* type = Json::Find(*object, "COLLIDERTYPE");
    if (!type || !Json::IsDecimal(*type)) return;
    const double truncated = std::trunc(type->GetDouble());
    if (truncated == 0.0 || truncated == 1.0 || truncated == 2.0)
        SetColliderType(static_cast<ColliderType>(static_cast<int>(truncated)));
}

}  // namespace ENGINE
