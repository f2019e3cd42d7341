#pragma once
// Where an entity is: position, rotation (degrees; the renderer uses Z) and
// scale (the sprite's size in world units). Component type TRANSFORM.
#include "engine/ecs/Component.h"
#include "engine/ecs/Vector2D.h"

namespace ENGINE {

class ECSTransform : public Component {
public:
    ECSTransform() = default;

    Vector2D GetPosition() const { return m_position; }
    Vector2D GetRotation() const { return m_rotation; }
    Vector2D GetScale() const { return m_scale; }
    void SetPosition(float x, float y, float z) { m_position = {x, y, z}; }
    void SetRotation(float x, float y, float z) { m_rotation = {x, y, z}; }
    void SetScale(float x, float y, float z) { m_scale = {x, y, z}; }

    float GetPosX() const { return m_position.X; }
    float GetPosY() const { return m_position.Y; }
    float GetPosZ() const { return m_position.Z; }
    float GetRotX() const { return m_rotation.X; }
    float GetRotY() const { return m_rotation.Y; }
    float GetRotZ() const { return m_rotation.Z; }
    float GetScaleX() const { return m_scale.X; }
    float GetScaleY() const { return m_scale.Y; }
    float GetScaleZ() const { return m_scale.Z; }
    void SetPosX(float v) { m_position.X = v; }
    void SetPosY(float v) { m_position.Y = v; }
    void SetPosZ(float v) { m_position.Z = v; }
    void SetRotX(float v) { m_rotation.X = v; }
    void SetRotY(float v) { m_rotation.Y = v; }
    void SetRotZ(float v) { m_rotation.Z = v; }
    void SetScaleX(float v) { m_scale.X = v; }
    void SetScaleY(float v) { m_scale.Y = v; }
    void SetScaleZ(float v) { m_scale.Z = v; }

    void Reset() override;
    // What EntityManager::ResetEntity gives the record: the same as Reset.
    void _EntityReset();
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    // The members of "TRANSFORM", in written order.
    static const Json::FieldTable<ECSTransform, 3> kFields;

    Vector2D m_position{0.0f, 0.0f, 0.0f};
    Vector2D m_rotation{0.0f, 0.0f, 0.0f};
    Vector2D m_scale{1.0f, 1.0f, 0.0f};
};

}  // namespace ENGINE
