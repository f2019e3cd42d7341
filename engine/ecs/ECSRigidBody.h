#pragma once
// The state the fixed-step physics integrates: velocity, the one-step inputs
// acceleration and force, the resultant force physics derives, friction per
// axis, mass, and the dynamic and gravity flags. Component type RIGID_BODY.
#include "engine/ecs/Component.h"
#include "engine/ecs/Vector2D.h"

namespace ENGINE {

// Second base of the rigid body; it has no operations.
class Force {};

class ECSRigidBody : public Component, public Force {
public:
    ECSRigidBody() = default;

    Vector2D GetVelocity() const { return m_velocity; }
    Vector2D GetAcceleration() const { return m_acceleration; }
    Vector2D GetForce() const { return m_force; }
    Vector2D GetResultantForce() const { return m_resultantForce; }
    Vector2D GetFriction() const { return m_friction; }
    void SetVelocity(float x, float y, float z) { m_velocity = {x, y, z}; }
    void SetAcceleration(float x, float y, float z) { m_acceleration = {x, y, z}; }
    void SetForce(float x, float y, float z) { m_force = {x, y, z}; }
    void SetResultantForce(float x, float y, float z) { m_resultantForce = {x, y, z}; }
    void SetFriction(float x, float y, float z) { m_friction = {x, y, z}; }

    float GetMass() const { return m_mass; }
    void SetMass(float mass) { m_mass = mass; }
    bool IsDynamic() const { return m_dynamic; }
    void SetDynamic(bool dynamic) { m_dynamic = dynamic; }
    // Not bound for scripts; set from JSON, by the AI system and by game code.
    bool HasGravity() const { return m_gravity; }
    void SetGravity(bool gravity) { m_gravity = gravity; }

    float GetVelX() const { return m_velocity.X; }
    float GetVelY() const { return m_velocity.Y; }
    float GetAccX() const { return m_acceleration.X; }
    float GetAccY() const { return m_acceleration.Y; }
    float GetForceX() const { return m_force.X; }
    float GetForceY() const { return m_force.Y; }
    float GetResultForceX() const { return m_resultantForce.X; }
    float GetResultForceY() const { return m_resultantForce.Y; }
    float GetFricX() const { return m_friction.X; }
    float GetFricY() const { return m_friction.Y; }
    void SetVelX(float v) { m_velocity.X = v; }
    void SetVelY(float v) { m_velocity.Y = v; }
    void SetAccX(float v) { m_acceleration.X = v; }
    void SetAccY(float v) { m_acceleration.Y = v; }
    void SetForceX(float v) { m_force.X = v; }
    void SetForceY(float v) { m_force.Y = v; }
    void SetResultForceX(float v) { m_resultantForce.X = v; }
    void SetResultForceY(float v) { m_resultantForce.Y = v; }
    void SetFricX(float v) { m_friction.X = v; }
    void SetFricY(float v) { m_friction.Y = v; }

    // Everything but the gravity flag, which Reset leaves as it is.
    void Reset() override;
    // What EntityManager::ResetEntity gives the record: Reset's values, and
    // no gravity.
    void _EntityReset();
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    // The members of "RIGID_BODY", in written order; the acceleration is an
    // input for one step and is not stored.
    static const Json::FieldTable<ECSRigidBody, 7> kFields;

    // Set here rather than left to a zero-filled pool: the value stays false.
    bool m_gravity = false;
    Vector2D m_velocity{0.0f, 0.0f, 0.0f};
    Vector2D m_acceleration{0.0f, 0.0f, 0.0f};
    Vector2D m_force{0.0f, 0.0f, 0.0f};
    Vector2D m_resultantForce{0.0f, 0.0f, 0.0f};
    Vector2D m_friction{0.0f, 0.99f, 0.0f};
    float m_mass = 1.0f;
    bool m_dynamic = false;
};

}  // namespace ENGINE
