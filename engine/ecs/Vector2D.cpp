/*
 * Does plain three-component float arithmetic in free functions that leave their operands alone,
 * apart from Normalize, which writes through its argument as well as returning it.
 */
#include "engine/ecs/Vector2D.h"

#include <cmath>

namespace ENGINE {

float Length(const Vector2D& v) { return std::sqrt(Length_Squared(v)); }

float Length_Squared(const Vector2D& v) { return v.X * v.X + v.Y * v.Y + v.Z * v.Z; }

// The argument must be a modifiable variable: (3, 4, 0) has length 5, so it becomes (0.6, 0.8, 0)
// in the caller too.
Vector2D Normalize(Vector2D& v)
{
    const float length = Length(v);
    if (length > 0.0f) {  // false for 0 and for NaN
        v.X /= length;
        v.Y /= length;
        v.Z /= length;
    }
    return v;
}

float Dot(const Vector2D& a, const Vector2D& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// Operand order sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped it gives (0,
// 0, -1).
Vector2D Cross(const Vector2D& a, const Vector2D& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

bool IsFinite(const Vector2D& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

Vector2D operator+(const Vector2D& a, const Vector2D& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
Vector2D operator-(const Vector2D& a, const Vector2D& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vector2D operator*(const Vector2D& v, float s) { return {s * v.X, s * v.Y, s * v.Z}; }
Vector2D operator*(float s, const Vector2D& v) { return v * s; }
Vector2D operator/(const Vector2D& v, float s) { return {v.X / s, v.Y / s, v.Z / s}; }
Vector2D operator-(const Vector2D& v) { return {-v.X, -v.Y, -v.Z}; }

bool operator==(const Vector2D& a, const Vector2D& b) { return a.X == b.X && a.Y == b.Y; }
// A false result does not imply the opposite order: for (1, 5) and (2, 3), neither is less than
// the other.
bool operator<(const Vector2D& a, const Vector2D& b) { return a.X < b.X && a.Y < b.Y; }
bool operator<=(const Vector2D& a, const Vector2D& b) { return a.X <= b.X && a.Y <= b.Y; }

}  // namespace ENGINE
