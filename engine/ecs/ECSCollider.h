#pragma once
// A collision shape for the physics step: size, offset from the entity's
// position, rotation, the penetratable flag, the owned shape and the list of
// entities it touches (kept by physics, read by game code). An entity with a
// collider always has a rigid body too. Component type COLLIDER.
#include <memory>
#include <string>
#include <vector>

#include "engine/ecs/Component.h"
#include "engine/ecs/Vector2D.h"
#include "engine/physics/Collider.h"

namespace ENGINE {

class Entity;

class ECSCollider : public Component {
public:
    // A Circle of radius 0.5 at the origin, width and height 1.
    ECSCollider();

    Vector2D GetGlobalPosition() const { return m_globalPosition; }
    void SetGlobalPosition(float x, float y, float z) { m_globalPosition = {x, y, z}; }
    // The sizes, offsets and rotation do not rebuild the shape; SetColliderType does.
    float GetWidth() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    float GetHeight() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    float GetOffsetX() const { return m_offsetX; }
    void SetOffsetX(float offset) { m_offsetX = offset; }
    float GetOffsetY() const { return m_offsetY; }
    void SetOffsetY(float offset) { m_offsetY = offset; }
    float GetRotation() const { return m_rotation; }  // degrees, used by OBB shapes
    void SetRotation(float degrees) { m_rotation = degrees; }
    bool IsPenetratable() const { return m_penetratable; }
    void SetPenetratable(bool penetratable) { m_penetratable = penetratable; }

    Collider* GetCollider() const { return m_shape.get(); }
    // Replaces the shape with one built from this record's values: AABB and OBB
    // at the global position with width and height (the OBB with the rotation),
    // Circle with radius width x 0.5, Point and Line all zero. Any other value
    // keeps the current shape.
    void SetColliderType(ColliderType type);
    // For code that builds a shape of its own (the AI system's circle).
    void SetShape(std::unique_ptr<Collider> shape) { m_shape = std::move(shape); }

    const std::string& GetDebugTexName() const { return m_debugTexName; }
    void SetDebugTexName(std::string name) { m_debugTexName = std::move(name); }
    std::vector<Entity*>& GetTouchList() { return m_touchList; }
    const std::vector<Entity*>& GetTouchList() const { return m_touchList; }

    // Zero sizes, position, offsets and rotation, not penetratable, and an
    // AABB of size 0 at the origin; the debug texture name and touch list stay.
    void Reset() override;
    // What EntityManager::ResetEntity gives the record: as Reset, except that
    // the rotation value stays too.
    void _EntityReset();
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    // The members of "COLLIDER" after "COLLIDERTYPE", in written order.
    static const Json::FieldTable<ECSCollider, 6> kFields;

    std::string m_debugTexName = "BoundingCircle";
    Vector2D m_globalPosition{0.0f, 0.0f, 0.0f};
    float m_width = 1.0f;
    float m_height = 1.0f;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    std::unique_ptr<Collider> m_shape;
    bool m_penetratable = false;
    float m_rotation = 0.0f;
    std::vector<Entity*> m_touchList;
};

}  // namespace ENGINE
