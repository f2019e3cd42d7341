/*
 * Rasterises shapes and text into a float RGBA image on the CPU and saves it as PNG. A shape is a
 * signed distance in local coordinates; the fill methods map pixel centres back through the
 * inverse transform, turn the distance into edge coverage, and blend the paint. Pixels are held
 * with colour already multiplied by alpha, and ToRgba8 divides it out again on export. Text goes
 * through FreeType into coverage masks and reaches the canvas through the same Blend. The font is
 * shared process state behind one mutex, while the random and noise helpers depend solely on their
 * seeds and inputs.
 */
#include "tools/assetgen/Draw.h"

#include "tools/assetgen/Manifest.h"

#include <algorithm>
#include <mutex>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stb_image_write.h>

namespace ASSETGEN {

// ---------------------------------------------------------------- colours

Color Hex(uint32_t rgb, float a)
{
    // Reads 0xRRGGBB and ignores the top byte: 0xFF8000 gives 1, 0.502, 0.
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}

Color FromRgb(const Rgb& c, float a) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, a}; }

Color Mix(const Color& x, const Color& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Color Shade(const Color& c, float k)
{
    // Up to 1 the factor darkens by scaling; above 1 the excess is a blend towards white, so 0.4
    // with k = 1.25 becomes 0.4 + 0.6 * 0.25 = 0.55, and k of 2 or more is white.
    if (k <= 1.0f) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = std::min(k - 1.0f, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(const Color& c, float a) { return {c.r, c.g, c.b, a}; }

Vec Rotate(Vec v, float degrees)
{
    const float r = degrees * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // With y pointing down, a positive angle turns clockwise on screen: (1, 0) by 90 degrees
    // becomes (0, 1).
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// ---------------------------------------------------------------- randomness

uint32_t Rng::Next()
{
    // PCG32: the same numbers on every machine and library.
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ull + 1442695040888963407ull;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    // The output comes from the old state, with its top five bits choosing the rotation. The mask
    // keeps the left shift at 0 when rot is 0, since shifting a 32-bit value by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

// Keeps 24 bits because a float holds them exactly; the fraction then stays below 1, where a full
// 32-bit value could round up to it.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 8) / 16777216.0f; }

// Both ends are included, so Int(1, 6) is a die roll. Needs hi >= lo, as hi = lo - 1 would divide
// by zero.
int Rng::Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }

uint64_t HashText(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    // The unsigned type matters: a signed char above 127 would extend its sign into the upper bits
    // of the hash and make the result depend on the platform.
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

static float Lattice(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative grid coordinates hash as well as
    // positive ones.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / 16777215.0f;
}

float Noise(float x, float y, uint32_t seed)
{
    // Floor, not truncation, keeps cells equal across zero: -0.25 lies in cell -1 at 0.75, whereas
    // a plain int cast would put it in cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Smoothstep flattens the slope at cell borders so the grid does not show as creases; 0.25
    // becomes 0.0625 * 2.5 = 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Sums noise layers of rising frequency and halving strength, then divides by the total strength
// (0.875 for three octaves) to stay within 0 to 1. Needs at least one octave, or the division is 0
// / 0.
float Fbm(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the layers do not repeat one pattern at different
        // sizes.
        sum += Noise(x, y, seed + uint32_t(i) * 101u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- transforms

Xf Xf::At(float ox, float oy, float scale, float degrees, bool mirror)
{
    const float r = degrees * kPi / 180.0f;
    const float cs = std::cos(r) * scale, sn = std::sin(r) * scale;
    Xf x;
    // Mirroring negates the first column, which flips local x before the rotation and leaves the
    // offset alone.
    const float mx = mirror ? -1.0f : 1.0f;
    x.m00 = cs * mx;
    x.m01 = -sn;
    x.m10 = sn * mx;
    x.m11 = cs;
    x.tx = ox;
    x.ty = oy;
    return x;
}

// Undoes the offset first, then the matrix. For a transform from At the determinant is plus or
// minus scale squared, so the scale must not be zero.
Vec Xf::Invert(Vec p) const
{
    const float det = m00 * m11 - m01 * m10;
    const float qx = p.x - tx, qy = p.y - ty;
    return {(m11 * qx - m01 * qy) / det, (-m10 * qx + m00 * qy) / det};
}

// Despite the reading order, the argument is applied first and this transform second: a point goes
// through in, and the result through *this.
Xf Xf::Then(const Xf& in) const
{
    Xf o;
    o.m00 = m00 * in.m00 + m01 * in.m10;
    o.m01 = m00 * in.m01 + m01 * in.m11;
    o.m10 = m10 * in.m00 + m11 * in.m10;
    o.m11 = m10 * in.m01 + m11 * in.m11;
    o.tx = m00 * in.tx + m01 * in.ty + tx;
    o.ty = m10 * in.tx + m11 * in.ty + ty;
    return o;
}

// ---------------------------------------------------------------- shapes

Shape CircleShape(Vec c, float r)
{
    Shape s;
    s.kind = ShapeKind::Circle;
    s.c = c;
    s.r = r;
    return s;
}

Shape EllipseShape(Vec c, float rx, float ry, float rot)
{
    Shape s;
    s.kind = ShapeKind::Ellipse;
    s.c = c;
    // The distance formula divides by the radii and their squares, so they are kept above zero.
    s.rx = std::max(rx, 0.01f);
    s.ry = std::max(ry, 0.01f);
    s.rot = rot;
    return s;
}

Shape BoxShape(Vec c, Vec half, float radius, float rot)
{
    Shape s;
    s.kind = ShapeKind::Box;
    s.c = c;
    s.half = half;
    // A corner radius cannot exceed the shorter half side: half (10, 4) with radius 6 uses 4 and
    // gives a pill.
    s.r = std::min(radius, std::min(half.x, half.y));
    s.rot = rot;
    return s;
}

Shape CapsuleShape(Vec a, Vec b, float ra, float rb)
{
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.r = ra;
    s.rb = rb;
    return s;
}

Shape PolygonShape(std::vector<Vec> pts)
{
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.pts = std::move(pts);
    return s;
}

Shape RingShape(Vec c, float r, float w)
{
    Shape s;
    s.kind = ShapeKind::Ring;
    s.c = c;
    s.r = r;
    s.w = w;
    return s;
}

// An arc band centred on radius r and w wide. Angles are degrees clockwise from straight up, and
// Sdf compares them with a value in 0 to 360, so a0 <= a1 within that range is required. A solid
// sector of radius R takes r = R / 2 and w = R.
Shape PieShape(Vec c, float r, float w, float a0, float a1)
{
    Shape s;
    s.kind = ShapeKind::Pie;
    s.c = c;
    s.r = r;
    s.w = w;
    s.a0 = a0;
    s.a1 = a1;
    return s;
}

Shape StarShape(Vec c, float outer, float inner, int points, float rot)
{
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every 180 / points degrees, 36 for five points. The first tip
        // points up when rot is 0.
        const float ang = (rot + 180.0f * float(i) / float(points)) * kPi / 180.0f;
        const float rr = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + std::sin(ang) * rr, c.y - std::cos(ang) * rr});
    }
    return PolygonShape(pts);
}

static float Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// Signed distance to two circles joined by their tangent lines. The axis and the radius difference
// divide the plane into three zones: nearest to circle a, nearest to circle b, or nearest to a
// slanted side.
static float UnevenCapsule(Vec p, Vec pa, Vec pb, float ra, float rb)
{
    p = p - pa;
    pb = pb - pa;
    const float h = Dot(pb, pb);
    const float b = ra - rb;
    if (h < 1e-6f || b * b >= h * 0.999f) {
        // One end swallows the other: a circle.
        const float da = Length(p) - ra, db = Length(p - pb) - rb;
        return std::min(da, db);
    }
    // Here y runs from 0 at pa to 1 at pb and x is the sideways offset, folded because both sides
    // match. For pa (0, 0), pb (0, 10), both radii 2 and p (5, 5): q is (0.5, 0.5), k is 5,
    // between 0 and c.x = 10, and m - ra gives 3.
    Vec q = {Dot(p, {pb.y, -pb.x}) / h, Dot(p, pb) / h};
    q.x = std::fabs(q.x);
    const Vec c = {std::sqrt(h - b * b), b};
    const float k = Cross(c, q);
    const float m = Dot(c, q);
    const float n = Dot(q, q);
    if (k < 0.0f) return std::sqrt(h * n) - ra;
    // Rounding can push the squared distance to pb slightly below zero, and its root would then be
    // NaN.
    if (k > c.x) return std::sqrt(std::max(h * (n + 1.0f - 2.0f * q.y), 0.0f)) - rb;
    return m - ra;
}

// Negative inside, positive outside, in local units. Callers multiply by the transform's scale to
// get pixels.
float Shape::Sdf(Vec p) const
{
    switch (kind) {
    case ShapeKind::Circle: return Length(p - c) - r;
    case ShapeKind::Ellipse: {
        const Vec q = Rotate(p - c, -rot);
        const float k0 = Length({q.x / rx, q.y / ry});
        const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre both lengths vanish and the quotient below would be 0 / 0; the depth there
        // is the smaller radius.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        // An estimate that is exact at the rim and for circles: radius 5 at distance 8 gives 1.6 *
        // 0.6 / 0.32 = 3. Elsewhere it drifts, which matters for wide outlines more than for edge
        // smoothing.
        return k0 * (k0 - 1.0f) / k1;
    }
    case ShapeKind::Box: {
        Vec q = Rotate(p - c, -rot);
        // Folds the point into one quadrant and measures to a box shrunk by r; taking r off at the
        // end rounds the corners. Half (10, 4), r 1, point (12, 0): q is (3, -3), so 3 - 1 = 2.
        q = {std::fabs(q.x) - half.x + r, std::fabs(q.y) - half.y + r};
        const float outside = Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
        return outside + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case ShapeKind::Capsule: return UnevenCapsule(p, a, b, r, rb);
    case ShapeKind::Polygon: {
        const size_t n = pts.size();
        // Too few points to enclose an area: report far outside, so nothing is drawn.
        if (n < 3) return 1e9f;
        float d = Dot(p - pts[0], p - pts[0]);
        float sgn = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec e = pts[j] - pts[i];
            const Vec w = p - pts[i];
            // The lower limit on the edge length handles duplicate vertices, which would otherwise
            // divide by zero.
            const float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
            const Vec bb = w - e * t;
            d = std::min(d, Dot(bb, bb));
            // Each edge crossing level with the point flips the sign, so winding direction is
            // irrelevant and doubly covered areas count as outside. Pairing >= with < counts a
            // vertex at exactly p.y once, not twice.
            const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sgn = -sgn;
        }
        return sgn * std::sqrt(d);
    }
    case ShapeKind::Ring: return std::fabs(Length(p - c) - r) - w * 0.5f;
    case ShapeKind::Pie: {
        const Vec q = p - c;
        const float len = Length(q);
        const float ring = std::fabs(len - r) - w * 0.5f;
        // The swapped arguments put 0 degrees straight up and increase clockwise: a point to the
        // right gives 90.
        float ang = std::atan2(q.x, -q.y) * 180.0f / kPi;
        if (ang < 0) ang += 360.0f;
        float outside = 0;
        if (ang < a0 || ang > a1) {
            // Takes the shorter way round the circle: from 350 to 10 is 20 degrees, not 340.
            const float d0 = std::min(std::fabs(ang - a0), 360.0f - std::fabs(ang - a0));
            const float d1 = std::min(std::fabs(ang - a1), 360.0f - std::fabs(ang - a1));
            const float dd = std::min(d0, d1) * kPi / 180.0f;
            // Up to 90 degrees away the nearest point on the end's ray is the perpendicular foot;
            // beyond that it is the centre itself.
            outside = dd < kPi * 0.5f ? len * std::sin(dd) : len;
            return std::max(ring, outside);
        }
        const float inside = std::min(ang - a0, a1 - ang) * kPi / 180.0f;
        return std::max(ring, -len * std::sin(std::min(inside, kPi * 0.5f)));
    }
    }
    return 1e9f;
}

void Shape::Bounds(Vec& lo, Vec& hi) const
{
    switch (kind) {
    case ShapeKind::Circle:
        lo = {c.x - r, c.y - r};
        hi = {c.x + r, c.y + r};
        return;
    case ShapeKind::Ellipse: {
        // Using the larger radius both ways covers any rotation. Bounds may be loose but must not
        // be tight, since pixels outside them are never tested.
        const float m = std::max(rx, ry);
        lo = {c.x - m, c.y - m};
        hi = {c.x + m, c.y + m};
        return;
    }
    case ShapeKind::Box: {
        const float m = rot == 0 ? 0 : Length(half);
        const Vec h = rot == 0 ? half : Vec{m, m};
        lo = c - h;
        hi = c + h;
        return;
    }
    case ShapeKind::Capsule: {
        const float m = std::max(r, rb);
        lo = {std::min(a.x, b.x) - m, std::min(a.y, b.y) - m};
        hi = {std::max(a.x, b.x) + m, std::max(a.y, b.y) + m};
        return;
    }
    case ShapeKind::Polygon:
        // With no points lo stays above hi. BoxOf sorts the corners again, so the scan is wide,
        // but Sdf's 1e9 leaves it blank.
        lo = {1e9f, 1e9f};
        hi = {-1e9f, -1e9f};
        for (const Vec& p : pts) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return;
    case ShapeKind::Ring:
    case ShapeKind::Pie:
        lo = {c.x - r - w, c.y - r - w};
        hi = {c.x + r + w, c.y + r + w};
        return;
    }
}

Color Paint::At(Vec p) const
{
    switch (kind) {
    case Solid: return c0;
    case Linear: {
        const Vec d = p1 - p0;
        // Projects the point onto the line from p0 to p1: (3, 4) on (0, 0) to (0, 10) gives 0.4.
        // Equal end points give c0.
        const float t = std::clamp(Dot(p - p0, d) / std::max(Dot(d, d), 1e-9f), 0.0f, 1.0f);
        return Mix(c0, c1, t);
    }
    case Radial: {
        // For radial paint p1.x holds the radius, not a position.
        const float t = std::clamp(Length(p - p0) / std::max(p1.x, 1e-6f), 0.0f, 1.0f);
        return Mix(c0, c1, t);
    }
    }
    return c0;
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * size_t(h) * 4, 0.0f) {}

void Canvas::Clear(const Color& c)
{
    for (size_t i = 0; i < m_px.size(); i += 4) {
        m_px[i] = c.r * c.a;
        m_px[i + 1] = c.g * c.a;
        m_px[i + 2] = c.b * c.a;
        m_px[i + 3] = c.a;
    }
}

// Source-over blending. The colour comes in with plain alpha and is multiplied here; pixels off
// the canvas are ignored, which DrawText relies on.
void Canvas::Blend(int x, int y, const Color& c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_h) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* d = Px(x, y);
    const float k = 1.0f - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

namespace {

struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox BoxOf(const Shape& s, const Xf& xf, float grow, int w, int h)
{
    Vec lo, hi;
    s.Bounds(lo, hi);
    lo = lo - Vec{grow, grow};
    hi = hi + Vec{grow, grow};
    // A rotated box needs its four corners mapped; two opposite ones would not span it.
    const Vec corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
    for (const Vec& c : corners) {
        const Vec p = xf.Apply(c);
        minx = std::min(minx, p.x);
        miny = std::min(miny, p.y);
        maxx = std::max(maxx, p.x);
        maxy = std::max(maxy, p.y);
    }
    PixelBox b;
    // The limit comes before the cast because converting a float beyond int's range is undefined.
    // The two extra pixels leave room for the soft edge, and x1 and y1 are exclusive.
    b.x0 = std::max(0, int(std::floor(std::max(minx, -1e6f))) - 2);
    b.y0 = std::max(0, int(std::floor(std::max(miny, -1e6f))) - 2);
    b.x1 = std::min(w, int(std::ceil(std::min(maxx, 1e6f))) + 2);
    b.y1 = std::min(h, int(std::ceil(std::min(maxy, 1e6f))) + 2);
    return b;
}

// A one-pixel ramp across the edge: 0.5 on it, full from half a pixel inside, none from half a
// pixel outside.
inline float Coverage(float sdfPixels) { return std::clamp(0.5f - sdfPixels, 0.0f, 1.0f); }

}  // namespace

void Canvas::Fill(const Shape& s, const Xf& xf, const Paint& paint, float grow, const Shape* clip)
{
    const PixelBox b = BoxOf(s, xf, grow, m_w, m_h);
    const float scale = xf.Scale();
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const Vec local = xf.Invert({float(x) + 0.5f, float(y) + 0.5f});
            // grow is in local units and comes off before scaling, so 2 at scale 3 widens the
            // shape by 6 pixels. The clip shape shares the local space but is not grown.
            float cov = Coverage((s.Sdf(local) - grow) * scale);
            if (cov <= 0.0f) continue;
            if (clip) cov *= Coverage(clip->Sdf(local) * scale);
            if (cov > 0.0f) Blend(x, y, paint.At(local), cov);
        }
}

void Canvas::FillOutlined(const Shape& s, const Xf& xf, const Paint& p, const Color& line, float width)
{
    // The widened shape goes down first and the fill covers its middle, so a translucent fill lets
    // the line colour show through.
    Fill(s, xf, Paint::Of(line), width);
    Fill(s, xf, p);
}

void Canvas::FillMinus(const Shape& s, const Shape& hole, const Xf& xf, const Paint& paint)
{
    const PixelBox b = BoxOf(s, xf, 0, m_w, m_h);
    const float scale = xf.Scale();
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const Vec local = xf.Invert({float(x) + 0.5f, float(y) + 0.5f});
            const float inside = Coverage(s.Sdf(local) * scale);
            if (inside <= 0.0f) continue;
            // Multiplying by the hole's inverse coverage keeps its edge as smooth as the outer
            // one.
            const float cov = inside * (1.0f - Coverage(hole.Sdf(local) * scale));
            if (cov > 0.0f) Blend(x, y, paint.At(local), cov);
        }
}

void Canvas::Crescent(const Shape& s, const Xf& xf, const Color& c, Vec offset)
{
    const PixelBox b = BoxOf(s, xf, 0, m_w, m_h);
    const float scale = xf.Scale();
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const Vec local = xf.Invert({float(x) + 0.5f, float(y) + 0.5f});
            const float inside = Coverage(s.Sdf(local) * scale);
            if (inside <= 0.0f) continue;
            // Sampling at local - offset tests a copy moved by offset. What that copy leaves
            // uncovered is the sliver on the opposite side: offset (3, 0) paints the left rim.
            const float moved = Coverage(s.Sdf(local - offset) * scale);
            Blend(x, y, c, inside * (1.0f - moved));
        }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity)
{
    for (int y = 0; y < src.m_h; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m_h) continue;
        for (int x = 0; x < src.m_w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= m_w) continue;
            const float* s = src.Px(x, y);
            float* d = Px(tx, ty);
            const float a = s[3] * opacity;
            if (a <= 0) continue;
            const float k = 1.0f - a;
            // Source pixels already include their alpha, so only opacity is applied; multiplying
            // by alpha again would darken soft edges.
            d[0] = s[0] * opacity + d[0] * k;
            d[1] = s[1] * opacity + d[1] * k;
            d[2] = s[2] * opacity + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

void Canvas::Tint(int x0, int y0, int x1, int y1, const Color& c, float t)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_w);
    y1 = std::min(y1, m_h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float* d = Px(x, y);
            const float a = d[3];
            // The target is scaled by the pixel's own alpha to match the stored form. Alpha is
            // unchanged, so t = 1 gives a flat silhouette, and c.a has no effect.
            d[0] += (c.r * a - d[0]) * t;
            d[1] += (c.g * a - d[1]) * t;
            d[2] += (c.b * a - d[2]) * t;
        }
}

bool Canvas::IsBlank(int x0, int y0, int x1, int y1) const
{
    for (int y = std::max(y0, 0); y < std::min(y1, m_h); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, m_w); ++x)
            if (Px(x, y)[3] > 1.0f / 512.0f) return false;
    return true;
}

std::vector<uint8_t> Canvas::ToRgba8() const
{
    std::vector<uint8_t> out(size_t(m_w) * m_h * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = std::clamp(m_px[i + 3], 0.0f, 1.0f);
        const uint8_t a8 = uint8_t(std::lround(a * 255.0f));
        // Also keeps the division below away from zero alpha.
        if (a8 == 0) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            // PNG stores plain alpha, so the multiplication is undone: 0.25 at alpha 0.5 is
            // written as 128.
            const float v = std::clamp(m_px[i + k] / a, 0.0f, 1.0f);
            out[i + k] = uint8_t(std::lround(v * 255.0f));
        }
        out[i + 3] = a8;
    }
    return out;
}

bool Canvas::WritePng(const std::string& path) const
{
    const std::vector<uint8_t> rgba = ToRgba8();
    return stbi_write_png(path.c_str(), m_w, m_h, 4, rgba.data(), m_w * 4) != 0;
}

// ---------------------------------------------------------------- text

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
const float kCapHeight = 0.729f;  // of the em, for Liberation Sans

// FreeType faces are not shared between threads: one lock around every use.
struct Font {
    std::mutex lock;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // Stays false if the library or font file fails to load; measuring and drawing then return 0
    // and draw nothing.
    bool ok = false;
    Font()
    {
        if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, kFontPath, 0, &face) == 0) ok = true;
    }
    ~Font()
    {
        // The face must go first, because closing the library frees its remaining faces too.
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

Font& TheFont()
{
    static Font font;
    return font;
}

struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
};

// Renders the line into a coverage mask; the baseline's left end sits at (ox, oy) of the mask.
float RenderLine(Font& f, const std::string& text, float emPx, float boldPx, float extraAdvance, Mask* mask, float ox,
                 float oy)
{
    FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(std::max(1.0f, std::round(emPx))));
    float pen = 0;
    for (unsigned char ch : text) {
        // Hinting and embedded bitmaps are off so that an outline is available to embolden. A
        // character that fails to load is skipped without moving the pen.
        if (FT_Load_Char(f.face, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
        FT_GlyphSlot g = f.face->glyph;
        if (g->format == FT_GLYPH_FORMAT_OUTLINE && boldPx > 0) {
            // Emboldening keeps the lower-left corner fixed; move it back so the
            // glyph grows evenly on every side (outline and fill then line up).
            const FT_Pos strength = FT_Pos(boldPx * 64.0f);
            FT_Outline_Embolden(&g->outline, strength);
            FT_Outline_Translate(&g->outline, -strength / 2, -strength / 2);
        }
        // Without a mask the loop only adds up advances, which is how text is measured.
        if (mask) {
            if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = g->bitmap;
                const int gx = int(std::lround(ox + pen)) + g->bitmap_left;
                const int gy = int(std::lround(oy)) - g->bitmap_top;
                for (unsigned r = 0; r < bm.rows; ++r)
                    for (unsigned c = 0; c < bm.width; ++c) {
                        const int mx = gx + int(c), my = gy + int(r);
                        if (mx < 0 || my < 0 || mx >= mask->w || my >= mask->h) continue;
                        float& dst = mask->v[size_t(my) * mask->w + mx];
                        // Takes the larger value because neighbouring bold glyphs can overlap, and
                        // a sum would exceed full coverage.
                        dst = std::max(dst, bm.buffer[r * bm.pitch + c] / 255.0f);
                    }
            }
        }
        // FreeType advances are in 1/64 pixel.
        pen += float(g->advance.x) / 64.0f + extraAdvance;
    }
    return pen;
}

}  // namespace

float MeasureText(const std::string& text, const TextStyle& style)
{
    Font& f = TheFont();
    std::lock_guard<std::mutex> hold(f.lock);
    if (!f.ok) return 0;
    // style.size is the height of capitals, not the em: 20 gives an em of about 27.4, which
    // RenderLine rounds to 27.
    const float em = style.size / kCapHeight;
    return RenderLine(f, text, em, style.size * style.bold, style.size * style.bold * 0.5f, nullptr, 0, 0);
}

float DrawText(Canvas& cv, const std::string& text, float cx, float cy, const TextStyle& in)
{
    TextStyle style = in;
    if (style.maxWidth > 0) {
        // Must run before the lock below is taken: MeasureText takes the same mutex, which is not
        // recursive.
        const float w = MeasureText(text, style);
        if (w > style.maxWidth) {
            const float k = style.maxWidth / w;
            style.size *= k;
            // The outline shrinks less than the letters, so it stays visible: at k = 0.5 the size
            // halves but the outline keeps 0.6.
            style.outlineWidth *= std::max(k, 0.6f);
        }
    }
    Font& f = TheFont();
    std::lock_guard<std::mutex> hold(f.lock);
    if (!f.ok) return 0;
    const float em = style.size / kCapHeight;
    const float bold = style.size * style.bold;
    const float width = RenderLine(f, text, em, bold, bold * 0.5f, nullptr, 0, 0);
    const float pad = style.outlineWidth + bold + 4;
    Mask fill, line;
    fill.w = line.w = int(std::ceil(width + pad * 2 + em * 0.2f));
    fill.h = line.h = int(std::ceil(em * 1.5f + pad * 2));
    fill.v.assign(size_t(fill.w) * fill.h, 0.0f);
    line.v.assign(size_t(line.w) * line.h, 0.0f);
    const float baseX = pad, baseY = pad + em * 1.05f;
    RenderLine(f, text, em, bold, bold * 0.5f, &fill, baseX, baseY);
    // Emboldening splits its strength between both sides, hence the doubling. The extra advance
    // stays that of the fill, so the two masks line up glyph by glyph.
    if (style.outlineWidth > 0 && style.outline.a > 0)
        RenderLine(f, text, em, bold + style.outlineWidth * 2.0f, bold * 0.5f, &line, baseX, baseY);
    float left = cx - width * 0.5f;
    if (style.align < 0)
        left = cx;
    else if (style.align > 0)
        left = cx - width;
    const int dx = int(std::lround(left - baseX));
    // cy is the middle of the capitals: with cy 50 and size 20 the baseline lands at 60.
    const int dy = int(std::lround(cy + style.size * 0.5f - baseY));
    for (int y = 0; y < fill.h; ++y)
        for (int x = 0; x < fill.w; ++x) {
            const size_t i = size_t(y) * fill.w + x;
            // Outline first, then fill, so the letter covers the inner part of its outline.
            if (line.v[i] > 0) cv.Blend(x + dx, y + dy, style.outline, line.v[i]);
            if (fill.v[i] > 0) cv.Blend(x + dx, y + dy, style.fill, fill.v[i]);
        }
    return width;
}

std::vector<std::string> WrapText(const std::string& text, const TextStyle& style, float width)
{
    std::vector<std::string> lines;
    std::string current;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        const std::string word = text.substr(i, j - i);
        const std::string tryLine = current.empty() ? word : current + " " + word;
        // A line breaks only if it already holds something, so a word wider than the limit gets
        // its own line and is not split.
        if (!current.empty() && MeasureText(tryLine, style) > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = tryLine;
        }
        i = j + 1;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// Blank lines inside the text are kept, but a final newline adds none; empty text gives an empty
// list.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) out.push_back(line);
    return out;
}

}  // namespace ASSETGEN
