#pragma once
// A small vector painter for the generated art: anti-aliased shapes from signed
// distance functions, gradients, noise and FreeType text on an RGBA canvas.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ASSETGEN {

struct Rgb;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color Hex(uint32_t rgb, float a = 1.0f);
Color FromRgb(const Rgb& c, float a = 1.0f);
Color Mix(const Color& x, const Color& y, float t);
Color Shade(const Color& c, float k);  // k < 1 darker, k > 1 lighter (towards white)
Color WithAlpha(const Color& c, float a);

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Vec Rotate(Vec v, float degrees);

constexpr float kPi = 3.14159265358979f;

// Deterministic pseudo-random numbers, seeded per picture.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    uint32_t Next();
    float Uniform(float lo = 0.0f, float hi = 1.0f);
    int Int(int lo, int hi);  // inclusive
private:
    uint64_t m_state;
};

uint64_t HashText(const std::string& text);

// Smooth value noise in [0, 1] and its fractal sum.
float Noise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves);

// Local-to-pixel mapping: a similarity (rotation, uniform scale, mirror, move).
struct Xf {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;

    // Local (0, 0) lands at (ox, oy); one local unit is scale pixels; rotation
    // clockwise on screen (y grows down); mirror flips local x first.
    static Xf At(float ox, float oy, float scale = 1, float degrees = 0, bool mirror = false);
    Vec Apply(Vec p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    Vec Invert(Vec p) const;
    float Scale() const { return std::sqrt(std::fabs(m00 * m11 - m01 * m10)); }
    Xf Then(const Xf& inner) const;  // this after inner: Apply(inner.Apply(p))
};

enum class ShapeKind { Circle, Ellipse, Box, Capsule, Polygon, Ring, Pie };

// A shape in local units. Box: centre, half size, corner radius, rotation.
// Capsule: segment a-b with radii ra at a and rb at b. Ring: circle outline of width w.
// Pie: ring sector from angle a0 to a1 (degrees, 0 up, clockwise).
struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    Vec c, a, b, half;
    float r = 0, rb = 0, rx = 0, ry = 0, rot = 0, w = 0, a0 = 0, a1 = 0;
    std::vector<Vec> pts;

    float Sdf(Vec p) const;
    void Bounds(Vec& lo, Vec& hi) const;
};

Shape CircleShape(Vec c, float r);
Shape EllipseShape(Vec c, float rx, float ry, float rot = 0);
Shape BoxShape(Vec c, Vec half, float radius = 0, float rot = 0);
Shape CapsuleShape(Vec a, Vec b, float ra, float rb);
Shape PolygonShape(std::vector<Vec> pts);
Shape RingShape(Vec c, float r, float w);
Shape PieShape(Vec c, float r, float w, float a0, float a1);
Shape StarShape(Vec c, float outer, float inner, int points, float rot = 0);

// How a shape is coloured: solid, or a linear or radial gradient in local units.
struct Paint {
    enum Kind { Solid, Linear, Radial } kind = Solid;
    Color c0, c1;
    Vec p0, p1;  // linear: from p0 (c0) to p1 (c1); radial: centre p0, radius p1.x
    static Paint Of(const Color& c) { return Paint{Solid, c, c, {}, {}}; }
    static Paint LinearOf(Vec from, const Color& a, Vec to, const Color& b) { return Paint{Linear, a, b, from, to}; }
    static Paint RadialOf(Vec centre, float radius, const Color& a, const Color& b)
    {
        return Paint{Radial, a, b, centre, {radius, 0}};
    }
    Color At(Vec local) const;
};

class Canvas {
public:
    Canvas(int w, int h);
    int W() const { return m_w; }
    int H() const { return m_h; }

    // Premultiplied RGBA, row-major from the top-left.
    float* Px(int x, int y) { return &m_px[(size_t(y) * m_w + x) * 4]; }
    const float* Px(int x, int y) const { return &m_px[(size_t(y) * m_w + x) * 4]; }

    void Clear(const Color& c);
    void Blend(int x, int y, const Color& c, float coverage);  // source over
    // Fills a shape; grow > 0 widens it by that many local units (outlines).
    // clip, when given, keeps only what lies inside that shape too.
    void Fill(const Shape& s, const Xf& xf, const Paint& p, float grow = 0, const Shape* clip = nullptr);
    void Fill(const Shape& s, const Xf& xf, const Color& c, float grow = 0) { Fill(s, xf, Paint::Of(c), grow); }
    // Fills an outline first, then the shape.
    void FillOutlined(const Shape& s, const Xf& xf, const Paint& p, const Color& line, float width);
    // Fills what lies inside s and outside hole (rims, frames).
    void FillMinus(const Shape& s, const Shape& hole, const Xf& xf, const Paint& p);
    // Fills the part of s that lies outside s moved by (dx, dy): a crescent of shade or light.
    void Crescent(const Shape& s, const Xf& xf, const Color& c, Vec offset);
    // Per pixel colour from a function of the pixel centre; blended over.
    template <class F>
    void Paint2D(int x0, int y0, int x1, int y1, F f);
    // Draws another canvas over this one.
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // Pulls colours towards c by t, keeping alpha.
    void Tint(int x0, int y0, int x1, int y1, const Color& c, float t);
    bool IsBlank(int x0, int y0, int x1, int y1) const;

    // 8-bit straight-alpha RGBA rows.
    std::vector<uint8_t> ToRgba8() const;
    bool WritePng(const std::string& path) const;

private:
    int m_w, m_h;
    std::vector<float> m_px;
};

template <class F>
void Canvas::Paint2D(int x0, int y0, int x1, int y1, F f)
{
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > m_w) x1 = m_w;
    if (y1 > m_h) y1 = m_h;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = f(float(x) + 0.5f, float(y) + 0.5f);
            Blend(x, y, c, 1.0f);
        }
}

// Text in the game font (Liberation Sans, emboldened), centred on (cx, cy).
struct TextStyle {
    float size = 32;  // pixel height of the capitals
    Color fill = Hex(0xffffff);
    Color outline = Hex(0x000000, 0);
    float outlineWidth = 0;  // pixels
    float bold = 0.04f;      // emboldening as a fraction of the size
    float maxWidth = 0;      // shrink to fit when > 0
    int align = 0;           // -1 left edge at cx, 0 centred, 1 right edge at cx
};
// Returns the width drawn.
float DrawText(Canvas& cv, const std::string& text, float cx, float cy, const TextStyle& style);
float MeasureText(const std::string& text, const TextStyle& style);
// Wraps text to lines no wider than width.
std::vector<std::string> WrapText(const std::string& text, const TextStyle& style, float width);
// The text's lines, split at line ends.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace ASSETGEN
