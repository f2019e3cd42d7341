#pragma once
// The five collision shapes and the tests between them. A pair is resolved by
// double dispatch: a.Collide(result, b, flag) runs b's slot for a's kind with a
// as the argument, so each test exists once and is reached from both sides.
// In the physics step the flag is the penetratable flag of the other body.
#include "engine/ecs/Vector2D.h"

namespace ENGINE {

// Values as stored by the collider component.
enum class ColliderType : int {
    AABB = 0,
    Circle = 1,
    OBB = 2,
    Point = 3,
    Line = 4,
};

// Filled whole by every test: the penetration vector is (0, 0, 0) except for
// circle against box (always the vector to the closest point) and circle
// against oriented box (when they collide).
struct CollisionResult {
    Vector2D m_penetration;
    bool m_collided = false;
};

class Collider_AABB;
class Collider_Circle;
class Collider_OBB;
class Collider_Point;
class Collider_Line;

class Collider {
public:
    Collider(const Vector2D& center, float rotation) : m_center(center), m_rotation(rotation) {}
    // Shapes are owned and deleted through Collider*.
    virtual ~Collider() = default;

    // This shape (the receiver) tested against a shape of the named kind.
    virtual CollisionResult& CollideWithCircle(CollisionResult& result, const Collider_Circle& other,
                                               bool flag) const = 0;
    virtual CollisionResult& CollideWithPoint(CollisionResult& result, const Collider_Point& other,
                                              bool flag) const = 0;
    virtual CollisionResult& CollideWithLine(CollisionResult& result, const Collider_Line& other, bool flag) const = 0;
    virtual CollisionResult& CollideWithOBB(CollisionResult& result, const Collider_OBB& other, bool flag) const = 0;
    virtual CollisionResult& CollideWithAABB(CollisionResult& result, const Collider_AABB& other, bool flag) const = 0;
    // Runs other's slot for this shape's kind with (result, *this, flag).
    virtual CollisionResult& Collide(CollisionResult& result, const Collider& other, bool flag) const = 0;

    virtual ColliderType GetType() const = 0;

    Vector2D GetCenter() const { return m_center; }
    void SetCenter(float x, float y, float z) { m_center = {x, y, z}; }
    float GetRotation() const { return m_rotation; }  // degrees about z; only the OBB reads it
    void SetRotation(float degrees) { m_rotation = degrees; }

protected:
    Vector2D m_center;
    float m_rotation = 0.0f;
};

// Axis-aligned box; width and height are full extents.
class Collider_AABB final : public Collider {
public:
    Collider_AABB(const Vector2D& center, float rotation, float width, float height)
        : Collider(center, rotation), m_width(width), m_height(height)
    {
    }

    CollisionResult& CollideWithCircle(CollisionResult& result, const Collider_Circle& other, bool flag) const override;
    CollisionResult& CollideWithPoint(CollisionResult& result, const Collider_Point& other, bool flag) const override;
    CollisionResult& CollideWithLine(CollisionResult& result, const Collider_Line& other, bool flag) const override;
    CollisionResult& CollideWithOBB(CollisionResult& result, const Collider_OBB& other, bool flag) const override;
    CollisionResult& CollideWithAABB(CollisionResult& result, const Collider_AABB& other, bool flag) const override;
    CollisionResult& Collide(CollisionResult& result, const Collider& other, bool flag) const override;
    ColliderType GetType() const override { return ColliderType::AABB; }

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

private:
    float m_width;
    float m_height;
};

class Collider_Circle final : public Collider {
public:
    Collider_Circle(const Vector2D& center, float rotation, float radius) : Collider(center, rotation), m_radius(radius)
    {
    }

    CollisionResult& CollideWithCircle(CollisionResult& result, const Collider_Circle& other, bool flag) const override;
    CollisionResult& CollideWithPoint(CollisionResult& result, const Collider_Point& other, bool flag) const override;
    CollisionResult& CollideWithLine(CollisionResult& result, const Collider_Line& other, bool flag) const override;
    CollisionResult& CollideWithOBB(CollisionResult& result, const Collider_OBB& other, bool flag) const override;
    CollisionResult& CollideWithAABB(CollisionResult& result, const Collider_AABB& other, bool flag) const override;
    CollisionResult& Collide(CollisionResult& result, const Collider& other, bool flag) const override;
    ColliderType GetType() const override { return ColliderType::Circle; }

    float GetRadius() const { return m_radius; }

private:
    float m_radius;
};

// Oriented box: full extents, turned by the rotation (degrees). It only ever
// collides with circles.
class Collider_OBB final : public Collider {
public:
    Collider_OBB(const Vector2D& center, float rotation, float width, float height)
        : Collider(center, rotation), m_width(width), m_height(height)
    {
    }

    CollisionResult& CollideWithCircle(CollisionResult& result, const Collider_Circle& other, bool flag) const override;
    CollisionResult& CollideWithPoint(CollisionResult& result, const Collider_Point& other, bool flag) const override;
    CollisionResult& CollideWithLine(CollisionResult& result, const Collider_Line& other, bool flag) const override;
    CollisionResult& CollideWithOBB(CollisionResult& result, const Collider_OBB& other, bool flag) const override;
    CollisionResult& CollideWithAABB(CollisionResult& result, const Collider_AABB& other, bool flag) const override;
    CollisionResult& Collide(CollisionResult& result, const Collider& other, bool flag) const override;
    ColliderType GetType() const override { return ColliderType::OBB; }

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

private:
    float m_width;
    float m_height;
};

class Collider_Point final : public Collider {
public:
    Collider_Point(const Vector2D& center, float rotation) : Collider(center, rotation) {}

    CollisionResult& CollideWithCircle(CollisionResult& result, const Collider_Circle& other, bool flag) const override;
    CollisionResult& CollideWithPoint(CollisionResult& result, const Collider_Point& other, bool flag) const override;
    CollisionResult& CollideWithLine(CollisionResult& result, const Collider_Line& other, bool flag) const override;
    CollisionResult& CollideWithOBB(CollisionResult& result, const Collider_OBB& other, bool flag) const override;
    CollisionResult& CollideWithAABB(CollisionResult& result, const Collider_AABB& other, bool flag) const override;
    CollisionResult& Collide(CollisionResult& result, const Collider& other, bool flag) const override;
    ColliderType GetType() const override { return ColliderType::Point; }
};

// A segment from start to end; its centre is carried but not used by the tests.
class Collider_Line final : public Collider {
public:
    Collider_Line(const Vector2D& center, float rotation, const Vector2D& start, const Vector2D& end)
        : Collider(center, rotation), m_start(start), m_end(end)
    {
    }

    CollisionResult& CollideWithCircle(CollisionResult& result, const Collider_Circle& other, bool flag) const override;
    CollisionResult& CollideWithPoint(CollisionResult& result, const Collider_Point& other, bool flag) const override;
    CollisionResult& CollideWithLine(CollisionResult& result, const Collider_Line& other, bool flag) const override;
    CollisionResult& CollideWithOBB(CollisionResult& result, const Collider_OBB& other, bool flag) const override;
    CollisionResult& CollideWithAABB(CollisionResult& result, const Collider_AABB& other, bool flag) const override;
    CollisionResult& Collide(CollisionResult& result, const Collider& other, bool flag) const override;
    ColliderType GetType() const override { return ColliderType::Line; }

    Vector2D GetStart() const { return m_start; }
    Vector2D GetEnd() const { return m_end; }

private:
    Vector2D m_start;
    Vector2D m_end;
};

// How close (world units) a point must be to a segment to touch it.
inline constexpr float kPointOnSegmentTolerance = 1.0e-4f;

}  // namespace ENGINE
