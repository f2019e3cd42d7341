#pragma once
// The engine's one small vector: positions, rotations, scales, velocities,
// forces and colour triples. It carries three floats although the game is 2D;
// the comparisons look at X and Y only.
namespace ENGINE {

struct Vector2D {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    Vector2D() = default;
    Vector2D(float x, float y, float z) : X(x), Y(y), Z(z) {}
};

// Rotations are kept in degrees (transforms, colliders, cameras); the matrix
// code and the editor's gizmo take radians.
inline constexpr float kPi = 3.14159265f;
inline constexpr float kDegreesToRadians = kPi / 180.0f;

float Length(const Vector2D& v);          // sqrt(X*X + Y*Y + Z*Z), single precision
float Length_Squared(const Vector2D& v);  // X*X + Y*Y + Z*Z
// Divides v itself by its length when that length is above 0 (a zero or NaN
// length leaves v alone) and returns a copy of v as it then stands.
Vector2D Normalize(Vector2D& v);
float Dot(const Vector2D& a, const Vector2D& b);
Vector2D Cross(const Vector2D& a, const Vector2D& b);
// All three components are finite (no infinity, no NaN).
bool IsFinite(const Vector2D& v);

Vector2D operator+(const Vector2D& a, const Vector2D& b);
Vector2D operator-(const Vector2D& a, const Vector2D& b);
Vector2D operator*(const Vector2D& v, float s);
Vector2D operator*(float s, const Vector2D& v);
Vector2D operator/(const Vector2D& v, float s);  // no test of s: 0 gives infinities
Vector2D operator-(const Vector2D& v);

// X and Y only; Z is never compared. A NaN makes every comparison false.
// Note: < and <= are true only when BOTH X and Y compare so; that is not a
// strict weak ordering, so never use them as a map key or a sort order.
bool operator==(const Vector2D& a, const Vector2D& b);
bool operator<(const Vector2D& a, const Vector2D& b);
bool operator<=(const Vector2D& a, const Vector2D& b);

}  // namespace ENGINE
