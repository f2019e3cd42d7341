// The seven birds: one rig per species (simple shapes in a 128-unit cell, facing
// right, feet on y = 120) and one pose per frame of every animation.

#include "tools/assetgen/Painters.h"

#include <algorithm>

namespace ASSETGEN {

const Color kInk = Hex(0x1e1828);

namespace {

enum class Beak { Hooked, Long, Parrot, Shield, Pointed, Penguin, Bill };
// Stub and Folded share the feather tips in DrawWing, Tiny gets bristles and Duck a coloured
// stripe; Flipper has no branch there and stays a plain shaded ellipse.
enum class Wing { Stub, None, Folded, Tiny, Flipper, Duck };
enum class Tail { Tuft, None, Broad, Puff, Shaggy, Short, Duck };
enum class Eye { Open, Closed, Cross, Spiral, Happy, Wide };

// Rest-pose measurements of one bird in cell units, with y growing downwards and angles in
// degrees. body, belly, head, neckBase, shoulder and hip are absolute points; eye is relative to
// the head centre. kSpecies fills this struct by position, so inserting, removing or moving a
// field means changing all seven table entries in step.
struct Species {
    Vec body;
    float bodyRx, bodyRy, bodyTilt;
    Vec belly;
    float bellyRx, bellyRy;
    Vec head;
    float headR;
    Vec neckBase;
    float neckW;  // 0: the head sits on the body
    Vec eye;      // from the head centre
    float eyeR;
    Beak beak;
    float beakLen;
    Wing wing;
    Vec shoulder;
    // wingLen is the full length from the shoulder, while wingW is half the width, because
    // DrawWing passes len * 0.5 and wid as the two ellipse radii. The pose's own wing angle is
    // added to wingRest.
    float wingLen, wingW, wingRest;
    Tail tail;
    // hip[0] belongs to the far leg, drawn darker and behind the tail; hip[1] belongs to the near
    // one. Their midpoint is the pivot about which the bird is squashed and leaned.
    Vec hip[2];
    float thigh, shin, legW, toe;
    bool speckled;
};

// Indexed by CharacterType.
const Species kSpecies[7] = {
    // Dodo: plump, big hooked beak, curly white tail tuft, stubby yellow legs.
    {{60, 80}, 31,   27,           -8, {70, 88},   20,       17, {87, 45}, 15,  {76, 62},   12,
     {3, -4},  4.6f, Beak::Hooked, 26, Wing::Stub, {60, 70}, 24, 9,        -25, Tail::Tuft, {{55, 101}, {68, 101}},
     11,       11,   4.6f,         8,  false},
    // Kiwi: round pear, no wings, long thin curved beak, thick legs.
    {{58, 87}, 35,   26,         -12, {66, 96},   22,       14, {84, 69}, 13, {0, 0},     0,
     {3, -4},  3.0f, Beak::Long, 28,  Wing::None, {60, 80}, 0,  0,        0,  Tail::None, {{54, 104}, {66, 104}},
     9,        9,    6.2f,       9,   true},
    // Kakapo: chunky moss-green parrot with an owlish face.
    {{60, 81}, 32,   29,           -5, {68, 92},     19,       16, {84, 52}, 18,  {0, 0},      0,
     {7, -3},  4.2f, Beak::Parrot, 12, Wing::Folded, {58, 70}, 34, 12,       -35, Tail::Broad, {{55, 104}, {68, 104}},
     8,        9,    5.2f,         8,  true},
    // Takahe: deep blue swamphen, green back, huge red beak and shield, red legs.
    {{58, 76}, 31,   25,           -10, {66, 84},     20,       15, {86, 45}, 15,  {74, 60},   14,
     {4, -4},  3.6f, Beak::Shield, 22,  Wing::Folded, {56, 66}, 30, 11,       -25, Tail::Puff, {{54, 97}, {67, 97}},
     13,       13,   4.6f,         9,   false},
    // Cassowary: tall, shaggy black, blue neck, red wattles, horn on the head.
    {{52, 68},
     29,
     24,
     -10,
     {56, 74},
     20,
     16,
     {86, 26},
     10.5f,
     {64, 56},
     8.5f,
     {2, -3},
     3.2f,
     Beak::Pointed,
     17,
     Wing::Tiny,
     {50, 60},
     14,
     5,
     -40,
     Tail::Shaggy,
     {{46, 86}, {58, 86}},
     17,
     19,
     5.4f,
     10,
     false},
    // Hoiho: upright penguin, white front, yellow band round the eyes, pink feet.
    {{60, 74},    25,
     40,          0,
     {68, 82},    17,
     31,          {66, 34},
     17,          {0, 0},
     0,           {8, -2},
     4.2f,        Beak::Penguin,
     18,          Wing::Flipper,
     {50, 58},    40,
     6.5f,        -75,
     Tail::Short, {{55, 111}, {69, 111}},
     5,           5,
     4.5f,        10,
     false},
    // Teal: a duck with a green head, flat dark bill and orange feet.
    {{58, 86}, 35,   21,         -4, {66, 93},   24,       12, {89, 53}, 15,  {78, 70},   12,
     {4, -4},  3.6f, Beak::Bill, 19, Wing::Duck, {58, 78}, 40, 11,       -12, Tail::Duck, {{53, 103}, {66, 103}},
     8,        9,    4.0f,       9,  false},
};

// One frame's departure from the rest pose; the defaults leave a bird standing still, so PoseFor
// sets just what an animation changes. Offsets are in cell units and a negative dy lifts the bird,
// sx and sy are factors, and lean, headTilt and wing are degrees.
struct Pose {
    float dx = 0, dy = 0;
    float sx = 1, sy = 1;
    float lean = 0;
    float headDx = 0, headDy = 0, headTilt = 0;
    float beakOpen = 0;
    float wing = 0;
    Vec foot[2] = {{0, 0}, {0, 0}};  // x forward, y lift
    Eye eye = Eye::Open;
    // flash and chill take no part in DrawBird: DrawFrame applies them as a tint over the finished
    // bird, so pictures made by calling DrawBird directly ignore them.
    float flash = 0;  // towards white
    float chill = 0;  // towards ice blue
};

// Carries a species' rest-pose points into one frame's pose. It keeps references, not copies, so
// the Species and Pose must outlive it, and DrawLeg relies on sp still being the table's own
// element.
struct Rig {
    const Species& sp;
    const Pose& pose;
    Vec pivot;
    Vec Map(Vec p) const
    {
        // Scale first, then lean, then move: scaling before the turn keeps the squash along the
        // bird's own axes. At the bottom of a jump (sx 1.14, sy 0.8, dy 6) the dodo's head (87,
        // 45) lies (25.5, -56) from the pivot (61.5, 101), becomes (29.07, -44.8) and lands at
        // (90.57, 62.2).
        Vec q = p - pivot;
        q = {q.x * pose.sx, q.y * pose.sy};
        q = Rotate(q, pose.lean);
        return pivot + q + Vec{pose.dx, pose.dy};
    }
    // Radii take the geometric mean of the two factors, so round parts change size a little but
    // stay round: 1.14 by 0.8 gives about 0.955.
    float R(float r) const { return r * std::sqrt(pose.sx * pose.sy); }
    Vec HeadCentre() const { return Map(sp.head) + Vec{pose.headDx, pose.headDy}; }
    // The head follows 60 percent of the lean and so stays more level than the body: a lean of 22
    // turns it 13.2 degrees before headTilt is added.
    float HeadAngle() const { return pose.lean * 0.6f + pose.headTilt; }
    // A point given relative to the head centre (facing right), turned with the head.
    Vec OnHead(Vec offset) const { return HeadCentre() + Rotate(offset * std::sqrt(pose.sx * pose.sy), HeadAngle()); }
};

// which picks the palette entry: 0 body, 1 belly, 2 beak, 3 legs, 4 accent, 5 extra. The caller
// must pass a bird that exists in Birds() and a which from 0 to 5.
Color BirdCol(int bird, int which)
{
    const Palette& p = Birds()[size_t(bird)].palette;
    const Rgb* all[6] = {&p.body, &p.belly, &p.beak, &p.legs, &p.accent, &p.extra};
    return FromRgb(*all[which]);
}

const float kLine = 1.7f;  // outline width in local units
const float kFit = 0.86f;  // the rig's scale inside a sheet cell

void Part(Canvas& cv, const Xf& xf, const Shape& s, const Color& c, bool outlined = true)
{
    // The ink is filled kLine larger and the colour then covers all but its rim. That rim falls on
    // whatever was painted before, so the order of the Part calls decides which outlines stay
    // visible.
    if (outlined) cv.Fill(s, xf, Paint::Of(kInk), kLine);
    cv.Fill(s, xf, Paint::Of(c));
}

// Body-like parts get a shadow at the bottom-back and a light at the top-front.
void Shaded(Canvas& cv, const Xf& xf, const Shape& s, const Color& c, float size, bool outlined = true)
{
    // size is the part's full extent, since callers pass twice a radius: a head of radius 15 gives
    // 30, which makes the shadow crescent's offset (3.6, -6.6). The crescents lie over the colour,
    // so they must follow Part.
    Part(cv, xf, s, c, outlined);
    cv.Crescent(s, xf, WithAlpha(Shade(c, 0.72f), 0.85f), {size * 0.12f, -size * 0.22f});
    cv.Crescent(s, xf, WithAlpha(Shade(c, 1.35f), 0.55f), {-size * 0.10f, size * 0.18f});
}

// Knee position of a two-bone leg bending backwards (bird legs fold back).
Vec Knee(Vec hip, Vec foot, float a, float b)
{
    Vec d = foot - hip;
    float len = Length(d);
    // A triangle with sides a and b exists only for a distance between |a - b| and a + b, so the
    // length is clamped just inside that range. With bones of 11 and 11, a foot 30 away is treated
    // as 21.978 away: the leg goes almost straight, and DrawLeg still draws the shin to the real
    // foot.
    len = std::clamp(len, std::fabs(a - b) + 0.01f, (a + b) * 0.999f);
    // With the foot exactly on the hip there is no direction to normalise; straight down stands in
    // and avoids a division by zero.
    const Vec dir = Length(d) > 1e-4f ? d * (1.0f / Length(d)) : Vec{0, 1};
    // Law of cosines: along is how far down the hip-foot line the knee lies and h how far off it.
    // Bones of 11 with the foot 20 away give along 10 and h about 4.58. The max keeps a rounding
    // error from putting a negative number under the root.
    const float along = (a * a - b * b + len * len) / (2 * len);
    const float h = std::sqrt(std::max(a * a - along * along, 0.0f));
    Vec n = {-dir.y, dir.x};
    // Of the two perpendiculars, the one pointing left is taken; the birds face right, so the knee
    // folds backwards.
    if (n.x > 0) n = n * -1.0f;
    return hip + dir * along + n * h;
}

void DrawLeg(Canvas& cv, const Xf& xf, const Rig& rig, int side, const Color& col)
{
    const Species& sp = rig.sp;
    const Vec hip = rig.Map(sp.hip[side]);
    // The foot rests on the ground line y = 120, 3 units ahead of the hip, and does not go through
    // Map. Squash, lean and dy therefore move the hip alone, and the knee bends to make up the
    // difference; only dx and the pose's foot values move the foot.
    const Vec footRest = {sp.hip[side].x + 3 + rig.pose.dx, 120};
    const Vec foot = {footRest.x + rig.pose.foot[side].x, footRest.y - rig.pose.foot[side].y};
    const Vec knee = Knee(hip, foot, sp.thigh, sp.shin);
    const float w = sp.legW;
    const Shape thigh = CapsuleShape(hip, knee, w * 1.25f, w);
    const Shape shin = CapsuleShape(knee, foot, w, w * 0.8f);
    const float t = sp.toe;
    const float toeW = std::max(w * 0.42f, 1.6f);
    Shape toes[3] = {CapsuleShape(foot, foot + Vec{t, 1.0f}, toeW, toeW * 0.8f),
                     CapsuleShape(foot, foot + Vec{t * 0.75f, -2.2f}, toeW, toeW * 0.8f),
                     CapsuleShape(foot, foot + Vec{-t * 0.5f, 0.6f}, toeW, toeW * 0.8f)};
    // All five pieces are inked before any is coloured. Finishing them one by one would leave dark
    // lines across the knee and the ankle.
    for (const Shape& s : {thigh, shin, toes[0], toes[1], toes[2]}) cv.Fill(s, xf, Paint::Of(kInk), kLine);
    for (const Shape& s : {thigh, shin, toes[0], toes[1], toes[2]}) cv.Fill(s, xf, Paint::Of(col));
    // Recognised by address, not by value: entries 5 and 6 of kSpecies are the hoiho and the teal.
    // Reordering the table means changing these indices and the bird numbers tested throughout the
    // drawing code.
    if (&sp == &kSpecies[5] || &sp == &kSpecies[6]) {
        // webbed feet
        const Shape web = PolygonShape({foot, foot + Vec{t, 1.0f}, foot + Vec{t * 0.75f, -2.2f}});
        cv.Fill(web, xf, Paint::Of(Shade(col, 0.9f)));
    }
}

void DrawWing(Canvas& cv, const Xf& xf, const Rig& rig, const Color& col, const Color& accent, int bird)
{
    const Species& sp = rig.sp;
    if (sp.wing == Wing::None || sp.wingLen <= 0) return;
    const Vec pivot = rig.Map(sp.shoulder);
    // The wing points straight back at 0 degrees, and the rest angle, the pose's beat and the lean
    // add up: the dodo's -25 with a beat of 18 and a lean of 12 gives 5.
    const float ang = sp.wingRest + rig.pose.wing + rig.pose.lean;
    const Vec dir = Rotate({-1, 0}, ang);
    const float len = rig.R(sp.wingLen);
    const float wid = rig.R(sp.wingW);
    const float rot = std::atan2(dir.y, dir.x) * 180.0f / kPi;
    // The centre lies half a length from the shoulder, so one end of the ellipse stays on the
    // joint while the wing swings. Details filled later pass this shape as a clip and cannot spill
    // over its edge.
    const Shape wing = EllipseShape(pivot + dir * (len * 0.5f), len * 0.5f, wid, rot);
    Shaded(cv, xf, wing, col, wid * 2);
    if (sp.wing == Wing::Duck) {
        // the speculum: a bright stripe on the folded wing
        const Shape stripe = EllipseShape(pivot + dir * (len * 0.62f), len * 0.22f, wid * 0.45f, rot);
        cv.Fill(stripe, xf, Paint::Of(accent), 0, &wing);
        const Shape edge =
            EllipseShape(pivot + dir * (len * 0.62f) + Rotate({0, wid * 0.5f}, rot), len * 0.22f, wid * 0.16f, rot);
        cv.Fill(edge, xf, Paint::Of(BirdCol(bird, 5)), 0, &wing);
    } else if (sp.wing == Wing::Folded || sp.wing == Wing::Stub) {
        // feather tips
        for (int i = 0; i < 3; ++i) {
            const Vec p = pivot + dir * (len * (0.55f + 0.14f * float(i)));
            const Shape f = EllipseShape(p + Rotate({0, wid * 0.35f}, rot), len * 0.16f, wid * 0.28f, rot + 12);
            cv.Fill(f, xf, Paint::Of(WithAlpha(Shade(col, 0.7f), 0.8f)), 0, &wing);
        }
    } else if (sp.wing == Wing::Tiny) {
        for (int i = 0; i < 3; ++i) {
            const Vec a = pivot + dir * (len * 0.7f);
            const Vec b = a + Rotate(dir, -20.0f + 20.0f * float(i)) * (len * 0.8f);
            cv.Fill(CapsuleShape(a, b, 0.9f, 0.5f), xf, Paint::Of(Hex(0x181818)));
        }
    }
}

void DrawTail(Canvas& cv, const Xf& xf, const Rig& rig, int bird)
{
    const Species& sp = rig.sp;
    const Color body = BirdCol(bird, 0);
    // Anchor near the back edge of the body in rest coordinates, for the dodo (32.1, 74.6). Tail
    // offsets are added to it before Map, so the tail squashes and leans with the body, and
    // DrawBird paints the body afterwards to hide the root.
    const Vec back = {sp.body.x - sp.bodyRx * 0.9f, sp.body.y - sp.bodyRy * 0.2f};
    switch (sp.tail) {
    case Tail::Tuft: {
        const Color white = BirdCol(bird, 4);
        const Vec pts[3] = {{-4, -10}, {-9, -3}, {-5, 5}};
        for (const Vec& o : pts) Shaded(cv, xf, CircleShape(rig.Map(back + o), rig.R(7.0f)), white, 14);
        break;
    }
    case Tail::Broad:
        Part(cv, xf,
             PolygonShape({rig.Map(back + Vec{6, 2}), rig.Map(back + Vec{-12, 14}), rig.Map(back + Vec{-6, 22}),
                           rig.Map(back + Vec{10, 12})}),
             Shade(body, 0.85f));
        break;
    case Tail::Puff:
        Part(cv, xf, EllipseShape(rig.Map(back + Vec{0, 6}), rig.R(9), rig.R(7), rig.pose.lean), BirdCol(bird, 5));
        break;
    case Tail::Shaggy:
        for (int i = 0; i < 5; ++i) {
            const Vec a = back + Vec{6, float(i) * 6 - 6};
            const Vec b = a + Vec{-14, 6 + float(i) * 3};
            cv.Fill(CapsuleShape(rig.Map(a), rig.Map(b), rig.R(3.2f), rig.R(1.0f)), xf, Paint::Of(kInk), kLine);
            cv.Fill(CapsuleShape(rig.Map(a), rig.Map(b), rig.R(3.2f), rig.R(1.0f)), xf, Paint::Of(body));
        }
        break;
    case Tail::Short:
        Part(cv, xf,
             PolygonShape({rig.Map(back + Vec{8, 22}), rig.Map(back + Vec{-2, 38}), rig.Map(back + Vec{10, 34})}),
             Shade(body, 0.8f));
        break;
    case Tail::Duck:
        Part(cv, xf,
             PolygonShape({rig.Map(back + Vec{8, -6}), rig.Map(back + Vec{-12, -12}), rig.Map(back + Vec{6, 8})}),
             Shade(body, 0.75f));
        break;
    case Tail::None: break;
    }
}

void DrawBeak(Canvas& cv, const Xf& xf, const Rig& rig, int bird)
{
    const Species& sp = rig.sp;
    const Color beak = BirdCol(bird, 2);
    const float r = sp.headR;
    const float open = rig.pose.beakOpen;
    const float L = sp.beakLen;
    auto H = [&](float x, float y) { return rig.OnHead({x, y}); };
    auto jaw = [&](std::vector<Vec> pts, float openDeg, Vec pivot) {
        std::vector<Vec> out;
        for (Vec p : pts) {
            // The jaw opens about its hinge in head space, before H applies the head's own turn,
            // so the hinge stays put when the head tilts. Upper halves pass 0 degrees: only the
            // lower jaw moves, and it is painted first so that the upper half covers the joint.
            const Vec q = pivot + Rotate(p - pivot, openDeg);
            out.push_back(H(q.x, q.y));
        }
        return PolygonShape(out);
    };
    switch (sp.beak) {
    case Beak::Hooked: {  // dodo
        const Vec pv = {r * 0.7f, 3};
        Part(cv, xf,
             jaw({{r * 0.6f, 3}, {r * 0.8f + L * 0.6f, 6}, {r * 0.7f + L * 0.9f, 4}, {r * 0.8f, 10}}, open * 24, pv),
             Shade(beak, 0.85f));
        Part(cv, xf,
             jaw({{r * 0.55f, -5},
                  {r * 0.8f + L * 0.5f, -4},
                  {r * 0.75f + L, 2},
                  {r * 0.7f + L * 0.92f, 8},
                  {r * 0.7f + L * 0.7f, 4},
                  {r * 0.6f, 5}},
                 0, pv),
             beak);
        // dark hooked tip
        cv.Fill(CircleShape(H(r * 0.72f + L * 0.93f, 4), 3.4f * std::sqrt(rig.pose.sx * rig.pose.sy)), xf,
                Paint::Of(BirdCol(bird, 5)));
        break;
    }
    case Beak::Long: {  // kiwi: a long thin curve
        const float s = std::sqrt(rig.pose.sx * rig.pose.sy);
        Vec prev = H(r * 0.75f, 0);
        for (int i = 1; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            // The bend grows with the square of t: at L = 28 the beak has dropped 3.15 units half
            // way and 12.6 at the tip. This beak has no hinge; opening it lowers the tip by up to
            // 3 units instead.
            const Vec p = H(r * 0.75f + L * t, L * 0.45f * t * t + open * 3 * t);
            // Each segment's end radius uses i + 1, which is the next segment's start radius, so
            // the taper has no steps. It runs from 2.8 down to 1.2 at the tip.
            const Shape seg = CapsuleShape(prev, p, (3.0f - 1.6f * t) * s, (3.0f - 1.6f * float(i + 1) / 8.0f) * s);
            cv.Fill(seg, xf, Paint::Of(kInk), kLine);
            prev = p;
        }
        // Second pass over the same points, now in colour: in a single pass each segment's ink
        // would cut across the one before it.
        prev = H(r * 0.75f, 0);
        for (int i = 1; i <= 8; ++i) {
            const float t = float(i) / 8.0f;
            const Vec p = H(r * 0.75f + L * t, L * 0.45f * t * t + open * 3 * t);
            const Shape seg = CapsuleShape(prev, p, (3.0f - 1.6f * t) * s, (3.0f - 1.6f * float(i + 1) / 8.0f) * s);
            cv.Fill(seg, xf, Paint::Of(beak));
            prev = p;
        }
        break;
    }
    case Beak::Parrot: {  // kakapo: short, deep, hooked
        const Vec pv = {r * 0.75f, 4};
        Part(cv, xf, jaw({{r * 0.7f, 3}, {r * 0.85f + L * 0.7f, 6}, {r * 0.8f, 11}}, open * 28, pv),
             Shade(beak, 0.85f));
        Part(cv, xf,
             jaw({{r * 0.62f, -4},
                  {r * 0.8f + L * 0.6f, -3},
                  {r * 0.8f + L, 4},
                  {r * 0.85f + L * 0.75f, 9},
                  {r * 0.75f, 5}},
                 0, pv),
             beak);
        break;
    }
    case Beak::Shield: {  // takahe: big red wedge with a frontal shield up the forehead
        const Vec pv = {r * 0.7f, 4};
        Part(cv, xf, jaw({{r * 0.6f, 3}, {r * 0.7f + L, 6}, {r * 0.65f, 12}}, open * 26, pv), Shade(beak, 0.85f));
        Part(cv, xf,
             jaw({{r * 0.25f, -r * 0.85f}, {r * 0.75f, -r * 0.55f}, {r * 0.8f + L, 4}, {r * 0.6f, 6}, {r * 0.35f, -2}},
                 0, pv),
             beak);
        break;
    }
    case Beak::Pointed: {  // cassowary
        const Vec pv = {r * 0.7f, 2};
        Part(cv, xf, jaw({{r * 0.6f, 2}, {r * 0.7f + L, 3}, {r * 0.6f, 6}}, open * 24, pv), Shade(beak, 0.8f));
        Part(cv, xf, jaw({{r * 0.55f, -4}, {r * 0.7f + L, 2}, {r * 0.6f, 3}}, 0, pv), beak);
        break;
    }
    case Beak::Penguin: {
        const Vec pv = {r * 0.75f, 3};
        Part(cv, xf, jaw({{r * 0.7f, 3}, {r * 0.7f + L * 0.9f, 5}, {r * 0.7f, 8}}, open * 26, pv), Shade(beak, 0.8f));
        Part(cv, xf, jaw({{r * 0.62f, -3}, {r * 0.75f + L, 3}, {r * 0.7f, 4}}, 0, pv), beak);
        break;
    }
    case Beak::Bill: {  // teal: flat, rounded duck bill
        const Vec pv = {r * 0.7f, 3};
        Part(cv, xf,
             jaw({{r * 0.65f, 2}, {r * 0.7f + L, 3.5f}, {r * 0.7f + L * 0.9f, 7}, {r * 0.65f, 7}}, open * 22, pv),
             Shade(beak, 0.8f));
        Part(cv, xf,
             jaw({{r * 0.6f, -4},
                  {r * 0.75f + L * 0.8f, -2.5f},
                  {r * 0.72f + L, 0.5f},
                  {r * 0.7f + L * 0.95f, 3.5f},
                  {r * 0.65f, 3}},
                 0, pv),
             beak);
        break;
    }
    }
}

void DrawEye(Canvas& cv, const Xf& xf, const Rig& rig, int bird)
{
    const Species& sp = rig.sp;
    const float s = std::sqrt(rig.pose.sx * rig.pose.sy);
    // Only this centre follows the head's turn; the offsets added to c below stay along the cell's
    // axes, so pupils and eyelids do not rotate with the head.
    const Vec c = rig.OnHead(sp.eye);
    const float r = sp.eyeR * s;
    if (bird == 5)  // hoiho: the yellow band runs back from the eye round the head
        cv.Fill(CapsuleShape(c, rig.OnHead({-sp.headR * 0.9f, -sp.headR * 0.15f}), r * 1.7f, r * 0.9f), xf,
                Paint::Of(BirdCol(bird, 4)));
    if (bird == 6)  // teal: a white ring round the eye
        cv.Fill(CircleShape(c, r * 1.55f), xf, Paint::Of(BirdCol(bird, 5)));
    switch (rig.pose.eye) {
    case Eye::Open:
    case Eye::Wide: {
        const float k = rig.pose.eye == Eye::Wide ? 1.25f : 1.0f;
        cv.Fill(CircleShape(c, r * k), xf, Paint::Of(kInk), 1.0f);
        cv.Fill(CircleShape(c, r * k), xf, Paint::Of(bird == 5 ? BirdCol(bird, 5) : Hex(0xffffff)));
        const float pr = r * (rig.pose.eye == Eye::Wide ? 0.42f : 0.6f);
        cv.Fill(CircleShape(c + Vec{r * 0.25f, 0}, pr), xf, Paint::Of(Hex(0x141018)));
        cv.Fill(CircleShape(c + Vec{r * 0.05f, -r * 0.3f}, r * 0.25f), xf, Paint::Of(Hex(0xffffff)));
        break;
    }
    case Eye::Closed:
        cv.Fill(CapsuleShape(c + Vec{-r, 0}, c + Vec{r, 0.5f}, 1.1f * s, 1.1f * s), xf, Paint::Of(kInk));
        break;
    case Eye::Happy:
        cv.Fill(CapsuleShape(c + Vec{-r, r * 0.4f}, c + Vec{0, -r * 0.5f}, 1.2f * s, 1.2f * s), xf, Paint::Of(kInk));
        cv.Fill(CapsuleShape(c + Vec{0, -r * 0.5f}, c + Vec{r, r * 0.4f}, 1.2f * s, 1.2f * s), xf, Paint::Of(kInk));
        break;
    case Eye::Cross:
        cv.Fill(CapsuleShape(c + Vec{-r, -r}, c + Vec{r, r}, 1.1f * s, 1.1f * s), xf, Paint::Of(kInk));
        cv.Fill(CapsuleShape(c + Vec{-r, r}, c + Vec{r, -r}, 1.1f * s, 1.1f * s), xf, Paint::Of(kInk));
        break;
    case Eye::Spiral:
        cv.Fill(CircleShape(c, r * 1.2f), xf, Paint::Of(Hex(0xffffff)));
        cv.Fill(RingShape(c, r * 0.85f, 0.9f * s), xf, Paint::Of(kInk));
        cv.Fill(RingShape(c + Vec{0.4f, 0}, r * 0.4f, 0.9f * s), xf, Paint::Of(kInk));
        break;
    }
}

void DrawHeadExtras(Canvas& cv, const Xf& xf, const Rig& rig, int bird)
{
    const Species& sp = rig.sp;
    const float r = sp.headR;
    if (bird == 2) {  // kakapo: the pale facial disc
        cv.Fill(EllipseShape(rig.OnHead({r * 0.35f, r * 0.05f}), r * 0.62f * std::sqrt(rig.pose.sx * rig.pose.sy),
                             r * 0.72f * std::sqrt(rig.pose.sx * rig.pose.sy), rig.HeadAngle()),
                xf, Paint::Of(WithAlpha(BirdCol(bird, 5), 0.9f)));
    }
    if (bird == 4) {  // cassowary: the horn and the wattles
        Part(cv, xf,
             PolygonShape({rig.OnHead({-r * 0.6f, -r * 0.5f}), rig.OnHead({-r * 0.1f, -r * 2.1f}),
                           rig.OnHead({r * 0.6f, -r * 0.6f})}),
             Hex(0x9a7a48));
        // This point lies 45 percent of the way from the neck's base to the head centre, so the
        // wattles swing with both the body's pose and the head's own offset.
        const Vec w = rig.Map(sp.neckBase) + (rig.HeadCentre() - rig.Map(sp.neckBase)) * 0.45f;
        Part(cv, xf, EllipseShape(w + Vec{4, 0}, 3.2f, 5.5f, 10), BirdCol(bird, 5));
        Part(cv, xf, EllipseShape(w + Vec{7, 3}, 2.6f, 4.8f, -10), BirdCol(bird, 5));
    }
}

void DrawHatOn(Canvas& cv, const Xf& xf, const Rig& rig)
{
    const float r = rig.sp.headR;
    const float s = std::sqrt(rig.pose.sx * rig.pose.sy);
    const Vec top = rig.OnHead({-r * 0.1f, -r * 0.78f});
    // DrawTipare draws a band about 100 units wide, so this scales it to roughly 2.1 head radii:
    // 0.315 for the dodo's radius of 15. The cassowary's 10.5 is raised to 12, giving 0.252, so
    // its hat does not shrink with the small head.
    const float scale = std::max(r, 12.0f) * 2.1f / 100.0f * s;
    DrawTipare(cv, xf.Then(Xf::At(top.x, top.y, scale, rig.HeadAngle() - 8)), false);
}

void DrawBird(Canvas& cv, const Xf& xf, int bird, const Pose& pose, bool hat)
{
    const Species& sp = kSpecies[bird];
    // The pivot lies midway between the hips at hip height, so squashing or leaning the body
    // leaves the tops of the legs almost where they were.
    const Rig rig{sp, pose, {(sp.hip[0].x + sp.hip[1].x) * 0.5f, sp.hip[0].y}};
    const Color body = BirdCol(bird, 0);
    const Color belly = BirdCol(bird, 1);
    const Color legs = BirdCol(bird, 3);
    const Color accent = BirdCol(bird, 4);

    // Painter's order from here on: what comes later covers what came before. The far leg goes
    // behind the tail and is darkened for depth, the near leg in front of the tail but under the
    // body, and the eye and hat come last.
    DrawLeg(cv, xf, rig, 0, Shade(legs, 0.78f));
    DrawTail(cv, xf, rig, bird);
    DrawLeg(cv, xf, rig, 1, legs);

    // body
    const Shape bodyShape =
        EllipseShape(rig.Map(sp.body), sp.bodyRx * pose.sx, sp.bodyRy * pose.sy, sp.bodyTilt + pose.lean);
    if (bird == 4) {  // cassowary: shaggy hair along the underside
        for (int i = 0; i < 7; ++i) {
            const float a = 35.0f + float(i) * 18.0f;
            // The hairs start on a circle of radius bodyRy, at angles from -55 to 53 degrees in
            // steps of 18, and the next line stretches x by bodyRx / bodyRy to put them on the
            // ellipse. The body painted afterwards hides their roots.
            const Vec o = Rotate({0, sp.bodyRy * 0.92f}, a - 90.0f);
            const Vec base = sp.body + Vec{o.x * sp.bodyRx / sp.bodyRy, o.y};
            const Vec tip = base + Rotate({0, 9}, a - 90.0f);
            Part(cv, xf, PolygonShape({rig.Map(base + Vec{-4, 0}), rig.Map(tip), rig.Map(base + Vec{4, 0})}), body);
        }
    }
    Shaded(cv, xf, bodyShape, body, sp.bodyRy * 2);
    if (bird == 3)  // takahe: the green back
        cv.Fill(EllipseShape(rig.Map(sp.body + Vec{-6, -10}), sp.bodyRx * 0.85f * pose.sx, sp.bodyRy * 0.55f * pose.sy,
                             sp.bodyTilt + pose.lean - 8),
                xf, Paint::Of(WithAlpha(accent, 0.9f)), 0, &bodyShape);
    const Shape bellyShape = EllipseShape(rig.Map(sp.belly), sp.bellyRx * pose.sx, sp.bellyRy * pose.sy, pose.lean);
    cv.Fill(bellyShape, xf, Paint::Of(belly), 0, &bodyShape);
    if (sp.speckled) {
        // Seeded by the bird alone, so the speckles fall on the same spots in every frame and move
        // with the body through Map; a seed that used the frame would make them flicker. Points
        // come from a box around the body, and the clip below drops what falls outside the
        // ellipse.
        Rng rng(uint64_t(bird) * 977u + 13u);
        const Color mark = WithAlpha(accent, 0.8f);
        for (int i = 0; i < 22; ++i) {
            const Vec p = sp.body + Vec{rng.Uniform(-sp.bodyRx, sp.bodyRx), rng.Uniform(-sp.bodyRy, sp.bodyRy)};
            const Shape m = bird == 1 ? EllipseShape(rig.Map(p), 3.6f, 1.2f, 20 + pose.lean)
                                      : EllipseShape(rig.Map(p), 2.6f, 1.8f, -30 + pose.lean);
            cv.Fill(m, xf, Paint::Of(mark), 0, &bodyShape);
        }
    }

    // neck and head
    const Vec head = rig.HeadCentre();
    if (sp.neckW > 0) {
        const Color neckCol = bird == 4 ? accent : body;
        const Shape neck = CapsuleShape(rig.Map(sp.neckBase), head, rig.R(sp.neckW), rig.R(sp.neckW * 0.85f));
        Part(cv, xf, neck, neckCol);
    }
    const Color headCol = bird == 6 ? accent : (bird == 4 ? accent : body);
    const Shape headShape = CircleShape(head, rig.R(sp.headR));
    Shaded(cv, xf, headShape, headCol, sp.headR * 2);
    if (bird == 5) {  // hoiho: the white face below the eye
        cv.Fill(EllipseShape(rig.OnHead({sp.headR * 0.3f, sp.headR * 0.75f}), sp.headR * 0.75f, sp.headR * 0.45f, 0),
                xf, Paint::Of(belly), 0, &headShape);
    }
    DrawHeadExtras(cv, xf, rig, bird);
    DrawWing(cv, xf, rig, bird == 6 ? Shade(body, 0.9f) : Shade(body, 0.92f), accent, bird);
    DrawBeak(cv, xf, rig, bird);
    DrawEye(cv, xf, rig, bird);
    if (hat) DrawHatOn(cv, xf, rig);
}

// ---------------------------------------------------------------- overlays

void Star(Canvas& cv, const Xf& xf, Vec c, float r, const Color& col, float rot = 0)
{
    const Shape s = StarShape(c, r, r * 0.45f, 5, rot);
    cv.Fill(s, xf, Paint::Of(kInk), 1.2f);
    cv.Fill(s, xf, Paint::Of(col));
}

void Sparkle(Canvas& cv, const Xf& xf, Vec c, float r, const Color& col)
{
    cv.Fill(StarShape(c, r, r * 0.22f, 4, 0), xf, Paint::Of(col));
}

void Swoosh(Canvas& cv, const Xf& xf, Vec c, float r, float a0, float a1, float alpha)
{
    cv.Fill(PieShape(c, r, 6, a0, a1), xf, Paint::Of(Hex(0xffffff, 0.75f * alpha)));
    cv.Fill(PieShape(c, r + 4, 2, a0 + 10, a1 - 5), xf, Paint::Of(Hex(0xffffff, 0.5f * alpha)));
}

void IceBlock(Canvas& cv, const Xf& xf, int frame, int frames)
{
    const Shape block = BoxShape({62, 70}, {46, 50}, 10, -3);
    const Shape inner = BoxShape({62, 70}, {43.5f, 47.5f}, 8, -3);
    cv.Fill(block, xf, Paint::LinearOf({30, 20}, Hex(0xd8f6ff, 0.5f), {90, 120}, Hex(0x7cc8ee, 0.45f)));
    // a glint sweeping across the ice
    const float t = float(frame) / float(std::max(frames, 1));
    // t stops short of 1 at the last frame, so a loop does not show the glint's start twice: with
    // 8 frames gx runs from 10 to 115 in steps of 15. The clip to the block hides the parts that
    // lie outside it.
    const float gx = 10 + t * 120;
    cv.Fill(PolygonShape({{gx, 20}, {gx + 10, 20}, {gx - 14, 120}, {gx - 24, 120}}), xf,
            Paint::Of(Hex(0xffffff, 0.45f)), 0, &block);
    cv.FillMinus(block, inner, xf, Paint::Of(Hex(0xf2fdff, 0.9f)));
    cv.Fill(CapsuleShape({26, 30}, {40, 22}, 2.2f, 1.4f), xf, Paint::Of(Hex(0xffffff, 0.85f)));
    cv.Fill(CapsuleShape({24, 40}, {27, 34}, 1.6f, 1.2f), xf, Paint::Of(Hex(0xffffff, 0.75f)));
    for (int i = 0; i < 5; ++i) {
        const float x = 28 + float(i) * 16;
        cv.Fill(PolygonShape({{x - 4, 117}, {x + 4, 117}, {x + 0.5f, 126}}), xf, Paint::Of(Hex(0xe8fbff, 0.85f)));
    }
}

// ---------------------------------------------------------------- poses

float Wave(float t) { return std::sin(t * 2 * kPi); }

Pose PoseFor(int bird, BirdAnim anim, int f, int n, uint32_t seed)
{
    Pose p;
    // t suits loops: with 8 frames the last is 0.875, so frame 0 follows without a repeated
    // picture. u on the next line suits one-shot moves and reaches exactly 1 on the last frame. A
    // sheet of one frame gets 0 for both, which also avoids dividing by zero.
    const float t = n > 1 ? float(f) / float(n) : 0.0f;      // looping phase
    const float u = n > 1 ? float(f) / float(n - 1) : 0.0f;  // one-shot progress 0..1
    (void)seed;
    switch (anim) {
    case BirdAnim::Idle:
        // dy and sy use the same wave, so the body sinks as it shortens and widens, which reads as
        // breathing; wing and head run a little ahead of it.
        p.dy = 1.5f * Wave(t);
        p.sy = 1.0f - 0.025f * Wave(t);
        p.sx = 1.0f + 0.02f * Wave(t);
        p.wing = 4 * Wave(t + 0.25f);
        p.headDy = 0.8f * Wave(t + 0.1f);
        if (f == n - 2) p.eye = Eye::Closed;
        break;
    case BirdAnim::Run: {
        const float ph = t * 2 * kPi;
        p.lean = 12;
        // The absolute sine peaks twice per cycle, once for each step, and the wing and head terms
        // use ph * 2 to keep that same rhythm.
        p.dy = -2.2f * std::fabs(std::sin(ph));
        p.wing = 18 * std::sin(ph * 2);
        p.headDy = 1.2f * std::sin(ph * 2);
        for (int side = 0; side < 2; ++side) {
            const float q = ph + float(side) * kPi;
            p.foot[side] = {12 * std::cos(q), std::max(0.0f, std::sin(q)) * 11};
        }
        if (bird == 5) {  // penguins waddle
            // Replaces the forward lean set above with a sway from side to side; the next line
            // shortens the steps to 60 percent, from 12 units to 7.2.
            p.lean = 4 * std::sin(ph);
            for (auto& ft : p.foot) ft = {ft.x * 0.6f, ft.y * 0.6f};
        }
        break;
    }
    case BirdAnim::Jump: {
        // crouch, spring up, stretch, tuck
        if (u < 0.25f) {
            const float k = u / 0.25f;
            p.sy = 1.0f - 0.2f * k;
            p.sx = 1.0f + 0.14f * k;
            p.dy = 6 * k;
            p.wing = -10 * k;
            p.eye = Eye::Closed;
        } else if (u < 0.55f) {
            // Size and height take over where the crouch ended and stop where the last phase
            // begins: sy goes from 0.8 to 1.14, sx from 1.14 to 0.92, dy from 6 to -6. Changing
            // one end needs the same change in the neighbouring phase, or the bird jumps between
            // frames.
            const float k = (u - 0.25f) / 0.3f;
            p.sy = 0.8f + 0.34f * k;
            p.sx = 1.14f - 0.22f * k;
            p.dy = 6 - 12 * k;
            p.wing = 30 + 50 * k;
            p.foot[0] = {-2, 14 * k};
            p.foot[1] = {2, 16 * k};
            p.beakOpen = 0.3f * k;
        } else {
            const float k = (u - 0.55f) / 0.45f;
            p.sy = 1.14f - 0.14f * k;
            p.sx = 0.92f + 0.08f * k;
            p.dy = -6 + 3 * k;
            p.wing = 80 - 40 * k + 20 * Wave(k * 2);
            p.foot[0] = {-6, 14 + 4 * k};
            p.foot[1] = {-2, 16 + 4 * k};
        }
        break;
    }
    case BirdAnim::Attack: {
        const float keys[6][4] = {// lean, headDx, beakOpen, swoosh
                                  {-12, -4, 0.2f, 0},  {14, 5, 0.9f, 0.6f}, {22, 8, 1.0f, 1.0f},
                                  {18, 7, 0.6f, 0.8f}, {9, 3, 0.2f, 0.3f},  {2, 1, 0.0f, 0}};
        // One row per frame; a sheet with more than six frames holds the last row.
        const int k = std::min(f, 5);
        p.lean = keys[k][0];
        p.headDx = keys[k][1];
        p.beakOpen = keys[k][2];
        p.wing = -keys[k][0] * 0.8f;
        p.foot[1] = {k >= 1 && k <= 3 ? 8.0f : 0.0f, 0};
        if (k == 0) p.eye = Eye::Wide;
        break;
    }
    case BirdAnim::Special: {
        const float pulse = 0.5f + 0.5f * std::sin(u * kPi * 10);
        // Five pulses that weaken towards the end: flash peaks near 0.5 at the start and is 0.22
        // on the last frame. The blocks for single birds below override wings, beak or height but
        // keep this flash.
        p.flash = 0.15f + 0.35f * pulse * (1 - u * 0.6f);
        p.wing = 60 * std::fabs(std::sin(u * kPi * 4));
        p.beakOpen = 0.8f * std::fabs(std::sin(u * kPi * 3));
        p.dy = -3 * std::fabs(std::sin(u * kPi * 4));
        if (bird == 3) {  // takahe: a long charge
            const float ph = u * 2 * kPi * 6;
            p.lean = 22;
            p.dy = -2.5f * std::fabs(std::sin(ph));
            p.wing = 30 + 20 * std::sin(ph * 2);
            for (int side = 0; side < 2; ++side) {
                const float q = ph + float(side) * kPi;
                p.foot[side] = {14 * std::cos(q), std::max(0.0f, std::sin(q)) * 12};
            }
            p.beakOpen = 0.5f;
        }
        if (bird == 5) {  // hoiho: a stomp
            // Three phases: rise for the first 30 percent, drop at once and stay squashed until 45
            // percent, then stand normally. The frost ring in DrawSpecialFlavour starts at 35
            // percent, just after the landing, so the two timings belong together.
            p.dy = u < 0.3f ? -10 * (u / 0.3f) : 0;
            p.sy = u < 0.3f ? 1.05f : (u < 0.45f ? 0.85f : 1.0f);
            p.sx = u < 0.3f ? 0.97f : (u < 0.45f ? 1.12f : 1.0f);
            p.wing = u < 0.3f ? 70 : 20;
        }
        if (bird == 6 && u > 0.3f) {  // teal: crouching over the egg
            p.sy = 0.92f;
            p.sx = 1.05f;
            p.dy = 3;
        }
        break;
    }
    case BirdAnim::Knockback: {
        // The recoil swells and dies away before the sheet ends: k peaks near u = 0.38 with a lean
        // of -32, and from about 0.77 on the min holds it at 0, leaving a lean of -4.
        const float k = std::sin(std::min(u * 1.3f, 1.0f) * kPi);
        p.lean = -28 * k - 4;
        p.dx = -5 * k;
        p.dy = -6 * k;
        p.beakOpen = 0.9f;
        p.eye = Eye::Cross;
        p.wing = 70 * k + 10;
        p.foot[0] = {10 * k, 8 * k};
        p.foot[1] = {14 * k, 4 * k};
        break;
    }
    case BirdAnim::Stun:
        p.lean = 7 * Wave(t);
        p.headTilt = 10 * Wave(t + 0.25f);
        p.eye = Eye::Spiral;
        p.beakOpen = 0.25f;
        p.wing = -5;
        break;
    case BirdAnim::Win: {
        const float hop = std::fabs(std::sin(t * 2 * kPi));
        p.dy = -12 * hop;
        p.sy = 1.0f + 0.06f * hop;
        p.sx = 1.0f - 0.04f * hop;
        p.wing = 95 + 25 * std::sin(t * 4 * kPi);
        p.eye = Eye::Happy;
        p.beakOpen = 0.85f;
        p.headTilt = -10;
        p.foot[0] = {-3, 8 * hop};
        p.foot[1] = {3, 8 * hop};
        break;
    }
    case BirdAnim::Freeze:
        // Nothing here depends on the frame: a frozen bird holds still, and IceBlock's moving
        // glint supplies the motion in the sheet.
        p.eye = Eye::Wide;
        p.wing = 10;
        p.chill = 0.45f;
        p.lean = -3;
        p.beakOpen = 0.3f;
        break;
    }
    return p;
}

void DrawSpecialFlavour(Canvas& cv, const Xf& xf, int bird, int f, int n, bool front)
{
    // DrawFrame calls this twice for each frame, with front false before the bird is painted and
    // true after it, so glows lie behind the bird and thrown things in front.
    const float u = n > 1 ? float(f) / float(n - 1) : 0.0f;
    const Color accent = BirdCol(bird, 4);
    switch (bird) {
    case 0:  // dodo: fake hats thrown in a fan
        if (front && u > 0.35f) {
            // Progress counted from the moment of the throw, 0 at u = 0.35 and 1 on the last
            // frame; the hats travel from 10 to 58 units out along -60, 0 and 60 degrees.
            const float k = (u - 0.35f) / 0.65f;
            for (int i = 0; i < 3; ++i) {
                const float ang = -60.0f + 60.0f * float(i);
                const Vec d = Rotate({0, -1}, ang);
                const Vec c = Vec{64, 40} + d * (10 + 48 * k);
                DrawTipare(cv, xf.Then(Xf::At(c.x, c.y, 0.22f, ang * 0.5f + k * 90)), true);
            }
        }
        break;
    case 1:  // kiwi: a burst of feathers forwards
        if (front)
            for (int i = 0; i < 9; ++i) {
                const float ang = -40.0f + float(i) * 10.0f;
                const float dist = 14 + 60 * u + float(i % 3) * 4;
                const Vec c = Vec{92, 70} + Rotate({1, 0}, ang) * dist;
                const Shape fe = EllipseShape(c, 5, 2, ang + u * 200);
                cv.Fill(fe, xf, Paint::Of(kInk), 0.8f);
                cv.Fill(fe, xf, Paint::Of(BirdCol(1, 1)));
            }
        break;
    case 2: {  // kakapo: a leafy shield grows
        const float r = 20 + 36 * std::min(u * 1.6f, 1.0f);
        if (!front)
            cv.Fill(CircleShape({62, 74}, r), xf,
                    Paint::RadialOf({62, 74}, r, Hex(0xb8f070, 0.15f), Hex(0x60c040, 0.45f)));
        else {
            cv.Fill(RingShape({62, 74}, r, 3), xf, Paint::Of(Hex(0xd8ffb0, 0.9f)));
            for (int i = 0; i < 6; ++i) {
                const float ang = float(i) * 60 + u * 120;
                const Vec c = Vec{62, 74} + Rotate({0, -r}, ang);
                const Shape leaf = EllipseShape(c, 6, 3, ang + 90);
                cv.Fill(leaf, xf, Paint::Of(kInk), 0.8f);
                cv.Fill(leaf, xf, Paint::Of(Hex(0x5ab030)));
            }
        }
        break;
    }
    case 3:  // takahe: speed lines and a red glow
        if (!front)
            cv.Fill(CircleShape({64, 70}, 56), xf,
                    Paint::RadialOf({64, 70}, 56, Hex(0xff5040, 0.35f), Hex(0xff5040, 0.0f)));
        else
            for (int i = 0; i < 5; ++i) {
                const float y = 40 + float(i) * 15;
                const float x = 16 - float((f * 7 + i * 13) % 20);
                cv.Fill(CapsuleShape({x, y}, {x + 18, y}, 1.5f, 1.0f), xf, Paint::Of(Hex(0xffffff, 0.8f)));
            }
        break;
    case 4:  // cassowary: flames round the body
        if (front)
            for (int i = 0; i < 7; ++i) {
                const float x = 22 + float(i) * 13;
                const float h = 16 + 12 * std::fabs(std::sin(float(f) * 1.7f + float(i)));
                const Shape fl = PolygonShape({{x - 7, 122}, {x + 7, 122}, {x + 2, 122 - h * 0.6f}, {x - 1, 122 - h}});
                cv.Fill(fl, xf, Paint::LinearOf({x, 122}, Hex(0xffd040, 0.95f), {x, 122 - h}, Hex(0xff4010, 0.85f)));
            }
        else
            cv.Fill(CircleShape({56, 76}, 56), xf,
                    Paint::RadialOf({56, 76}, 56, Hex(0xff8020, 0.4f), Hex(0xff4010, 0.0f)));
        break;
    case 5:  // hoiho: a frost ring on the ground
        if (front && u > 0.35f) {
            const float k = (u - 0.35f) / 0.65f;
            const Shape ring = EllipseShape({64, 118}, 10 + 52 * k, 3 + 8 * k, 0);
            cv.Fill(ring, xf, Paint::Of(Hex(0xbff0ff, 0.9f * (1 - k * 0.5f))));
            cv.Fill(EllipseShape({64, 118}, 6 + 48 * k, 1 + 6 * k, 0), xf, Paint::Of(Hex(0x80d8ff, 0.7f)));
            for (int i = 0; i < 4; ++i) {
                const Vec c = {20.0f + float(i) * 30, 60 - 30 * k + float(i % 2) * 10};
                Sparkle(cv, xf, c, 6, Hex(0xeafcff, 0.95f));
            }
        }
        break;
    case 6:  // teal: an egg appears under the duck
        if (front && u > 0.35f) {
            const float k = std::min((u - 0.35f) / 0.4f, 1.0f);
            // The egg is fully grown at u = 0.75. The extra 0.5 keeps both radii from vanishing
            // while k is close to 0.
            const Shape egg = EllipseShape({38, 116 - 9 * k}, 8 * k + 0.5f, 10 * k + 0.5f, 0);
            cv.Fill(egg, xf, Paint::Of(kInk), 1.2f);
            cv.Fill(egg, xf, Paint::Of(Hex(0xeaf2dc)));
        }
        break;
    }
    (void)accent;
}

void DrawFrame(Canvas& cell, const TextureEntry& e, int frame)
{
    const int bird = e.a;
    const BirdAnim anim = BirdAnim(e.b);
    const bool hat = e.c != 0;
    const int n = e.Frames();
    // The rig fills the whole cell; shrink it a little so beaks, lunges and hats stay inside.
    const float k = float(e.cellW) / 128.0f;
    // k turns cell units into pixels, and inside them the rig is shrunk to 86 percent so that its
    // ground point (64, 120) lands on (58, 124).
    const Xf xf = Xf::At(0, 0, k).Then(Xf::At(58 - 64 * kFit, 124 - 120 * kFit, kFit));
    const Pose pose = PoseFor(bird, anim, frame, n, uint32_t(HashText(e.name)));

    // soft shadow on the ground
    cell.Fill(EllipseShape({62 + pose.dx, 121}, 30 - std::min(-pose.dy, 12.0f), 3.2f, 0), xf,
              Paint::Of(Hex(0x000000, 0.22f)));
    if (anim == BirdAnim::Special) DrawSpecialFlavour(cell, xf, bird, frame, n, false);
    if (anim == BirdAnim::Special) {
        const float u = float(frame) / float(std::max(n - 1, 1));
        const float r = 40 + 14 * std::sin(u * kPi * 6);
        cell.Fill(CircleShape({62, 72}, r), xf,
                  Paint::RadialOf({62, 72}, r, WithAlpha(Shade(BirdCol(bird, 4), 1.3f), 0.5f),
                                  WithAlpha(BirdCol(bird, 4), 0.0f)));
    }

    // The bird gets a layer of its own so that the chill and flash tints colour the bird alone and
    // leave the shadow and the glow behind it as they are.
    Canvas layer(cell.W(), cell.H());
    DrawBird(layer, xf, bird, pose, hat);
    if (pose.chill > 0) layer.Tint(0, 0, layer.W(), layer.H(), Hex(0x9adcff), pose.chill);
    if (pose.flash > 0) layer.Tint(0, 0, layer.W(), layer.H(), Hex(0xffffff), pose.flash);
    cell.Draw(layer, 0, 0);

    const Species& sp = kSpecies[bird];
    switch (anim) {
    case BirdAnim::Attack:
        // Frames 1 to 3 are the rows of the attack table with the forward lunge, so the effect and
        // the pose must be retimed together. The swoosh is placed from the species' rest head, not
        // from the posed one.
        if (frame >= 1 && frame <= 3) {
            const float alpha = frame == 2 ? 1.0f : 0.6f;
            Swoosh(cell, xf, {sp.head.x + 22, sp.head.y + 10}, 24, 30, 160, alpha);
        }
        if (frame == 2)
            cell.Fill(StarShape({sp.head.x + sp.headR + sp.beakLen + 8, sp.head.y + 10}, 11, 5, 8), xf,
                      Paint::Of(Hex(0xfff4a0, 0.95f)));
        break;
    case BirdAnim::Knockback: {
        // The seed holds the frame and the bird, so feathers scatter anew in each frame but a
        // repeated run paints the same sheet.
        Rng rng(uint64_t(frame) * 31u + uint64_t(bird));
        const float u = float(frame) / float(std::max(n - 1, 1));
        cell.Fill(StarShape({96, 52}, 16 * (1 - u) + 4, 7 * (1 - u) + 2, 8), xf,
                  Paint::Of(Hex(0xffe060, 0.9f * (1 - u))));
        for (int i = 0; i < 4; ++i) {
            const Vec c = {rng.Uniform(20, 108), rng.Uniform(20, 90)};
            const Shape fe = EllipseShape(c, 5, 2, rng.Uniform(0, 180));
            cell.Fill(fe, xf, Paint::Of(kInk), 0.8f);
            cell.Fill(fe, xf, Paint::Of(BirdCol(bird, 0)));
        }
        break;
    }
    case BirdAnim::Stun: {
        const float t = float(frame) / float(n);
        const Vec top = {sp.head.x - 4, sp.head.y - sp.headR - 8};
        for (int i = 0; i < 3; ++i) {
            // Three stars a third of a turn apart circle on a flat ellipse, 20 by 5 units, as if
            // seen from the side. They grow to 7 units at its lower, nearer edge and shrink to 4
            // at the upper one, which gives the depth.
            const float ang = (t + float(i) / 3.0f) * 2 * kPi;
            const Vec c = top + Vec{std::cos(ang) * 20, std::sin(ang) * 5};
            const float size = 5.5f + 1.5f * std::sin(ang);
            Star(cell, xf, c, size, Hex(0xffe040), ang * 40);
        }
        break;
    }
    case BirdAnim::Win: {
        Rng rng(uint64_t(frame) * 97u + 5u);
        for (int i = 0; i < 5; ++i) {
            const Vec c = {rng.Uniform(10, 118), rng.Uniform(8, 70)};
            const Color conf[4] = {Hex(0xff5060), Hex(0x50c0ff), Hex(0xffe040), Hex(0x70e070)};
            cell.Fill(BoxShape(c, {3, 1.6f}, 0.5f, rng.Uniform(0, 180)), xf, Paint::Of(conf[i % 4]));
        }
        Sparkle(cell, xf, {rng.Uniform(20, 108), rng.Uniform(10, 50)}, 7, Hex(0xffffff, 0.95f));
        break;
    }
    case BirdAnim::Freeze: IceBlock(cell, xf, frame, n); break;
    case BirdAnim::Special: DrawSpecialFlavour(cell, xf, bird, frame, n, true); break;
    default: break;
    }
}

}  // namespace

Color BirdColour(int bird, int which) { return BirdCol(bird, which); }

Color BirdSignature(int bird)
{
    // the colour a bird is known by on boards, banners and flags
    const int which[7] = {0, 0, 0, 0, 5, 4, 0};
    // The cassowary is known by its extra colour, the hoiho by its accent, the others by the body;
    // the dodo's is lightened by a tenth. bird itself must be 0 to 6, so the random badge picks
    // its colour without calling this.
    return Shade(BirdCol(bird, which[std::clamp(bird, 0, 6)]), bird == 0 ? 1.1f : 1.0f);
}

void DrawTipare(Canvas& cv, const Xf& xf, bool fake)
{
    // A woven flax headband, seen from the front, with a feather standing up behind.
    const Color flax = fake ? Hex(0xb8a070) : Hex(0xf2c232);
    const Color dark = fake ? Hex(0x7a6848) : Hex(0xb07a10);
    // The feather goes first so that the band covers its foot. The origin is the centre of the
    // band, which spans 96 units, and callers set size and tilt through xf.
    cv.Fill(CapsuleShape({-14, -6}, {-30, -44}, 5, 2), xf, Paint::Of(kInk), 2.4f);
    cv.Fill(CapsuleShape({-14, -6}, {-30, -44}, 5, 2), xf, Paint::Of(Hex(0xfaf6ee)));
    cv.Fill(CapsuleShape({-24, -30}, {-30, -44}, 3.6f, 2), xf, Paint::Of(fake ? Hex(0x806060) : Hex(0xd8282c)));
    const Shape band = EllipseShape({0, 0}, 48, 17, 0);
    const Shape hole = EllipseShape({0, -4}, 38, 9, 0);
    cv.Fill(band, xf, Paint::Of(kInk), 2.6f);
    cv.Fill(band, xf, Paint::LinearOf({0, -17}, Shade(flax, 1.25f), {0, 17}, Shade(flax, 0.85f)));
    // the weave: diagonal strands
    for (int i = -6; i <= 6; ++i) {
        const float x = float(i) * 8;
        // Strands run past the band's edges and are clipped to it; the hole painted after them
        // covers the part that would cross the opening.
        cv.Fill(CapsuleShape({x - 4, -14}, {x + 4, 14}, 1.3f, 1.3f), xf, Paint::Of(WithAlpha(dark, 0.55f)), 0, &band);
    }
    cv.Fill(hole, xf, Paint::Of(Shade(dark, 0.7f)));
    cv.Fill(EllipseShape({0, -1}, 37, 6.5f, 0), xf, Paint::Of(Shade(dark, 0.5f)));
    // a red and white pattern along the front
    for (int i = -2; i <= 2; ++i) {
        const Vec c = {float(i) * 16, 10};
        cv.Fill(PolygonShape({c + Vec{-5, 0}, c + Vec{0, -4}, c + Vec{5, 0}, c + Vec{0, 4}}), xf,
                Paint::Of(fake ? Hex(0x908070) : Hex(0xd8282c)));
    }
    if (!fake) cv.Fill(EllipseShape({-20, -10}, 12, 3, -10), xf, Paint::Of(Hex(0xffffff, 0.55f)));
}

void DrawBirdBust(Canvas& cv, int bird, Vec centre, float radius, bool happy)
{
    // the head and shoulders, large, clipped to a disc
    const Species& sp = kSpecies[bird];
    // The Cassowary's casque stands high above its small head: a little
    // smaller and lower, so the disc does not cut it off.
    const bool casque = bird == 4;
    const float s = radius / 52.0f * (casque ? 1.55f : 1.8f);
    const Vec focus = {sp.head.x - 4, sp.head.y + (casque ? 4.0f : 14.0f)};
    Canvas layer(cv.W(), cv.H());
    Pose p;
    if (happy) {
        p.eye = Eye::Happy;
        p.beakOpen = 0.6f;
    }
    // This placement puts the focus point 4 rig units below the disc's centre. The bird is drawn
    // on a spare layer because the cut to a disc below works on the whole layer and would erase
    // what cv already holds.
    DrawBird(layer, Xf::At(centre.x - focus.x * s, centre.y + 4 * s - focus.y * s, s), bird, p, false);
    const Shape disc = CircleShape(centre, radius);
    for (int y = 0; y < layer.H(); ++y)
        for (int x = 0; x < layer.W(); ++x) {
            // The distance is negative inside the disc, so coverage is 1 there and 0 outside, with
            // a soft edge one pixel wide: a pixel centre right on the rim keeps half.
            const float cov = std::clamp(0.5f - disc.Sdf({float(x) + 0.5f, float(y) + 0.5f}), 0.0f, 1.0f);
            float* px = layer.Px(x, y);
            for (int c = 0; c < 4; ++c) px[c] *= cov;
        }
    cv.Draw(layer, 0, 0);
}

void DrawBirdStanding(Canvas& cv, int bird, const Xf& xf, bool hat, bool cheering, int frame)
{
    Pose p;
    // Without cheering the default pose stands still and frame has no effect; 12 is the length of
    // the cheer's loop.
    if (cheering) p = PoseFor(bird, BirdAnim::Win, frame, 12, 0);
    cv.Fill(EllipseShape({62, 121}, 32, 3.5f, 0), xf, Paint::Of(Hex(0x000000, 0.25f)));
    DrawBird(cv, xf, bird, p, hat);
}

// For a sheet e.a is the bird, e.b the animation and e.c the hat; for a badge e.b tells whether it
// is lit, and e.a below 0 asks for the random one. An art kind not handled here leaves the canvas
// untouched.
void PaintBird(const TextureEntry& e, Canvas& out)
{
    switch (e.art) {
    case Art::BirdSheet: ForEachFrame(e, out, [&](int frame, Canvas& cell) { DrawFrame(cell, e, frame); }); return;
    case Art::BirdPortrait: {
        // The winner pops in over a turning sunburst and cheers with the hat on.
        const int bird = e.a;
        const int n = e.Frames();
        ForEachFrame(e, out, [&](int f, Canvas& cell) {
            const float k = float(cell.W()) / 128.0f;
            const Xf base = Xf::At(0, 0, k);
            const float u = float(f) / float(n - 1);
            const Color bg = Shade(BirdSignature(bird), 1.15f);
            const Shape disc = CircleShape({64, 64}, 60);
            cell.Fill(disc, base, Paint::Of(kInk), 2.0f);
            cell.Fill(disc, base, Paint::RadialOf({64, 64}, 60, Hex(0xfff6c0), Hex(0xf0b030)));
            for (int i = 0; i < 12; ++i) {
                // Rays stand 30 degrees apart and turn 60 over the sheet, so the last frame's
                // burst matches the first.
                const float a0 = float(i) * 30 + u * 60;
                cell.Fill(PieShape({64, 64}, 30, 60, a0, a0 + 12), base, Paint::Of(WithAlpha(bg, 0.35f)), 0, &disc);
            }
            // The bird swells during the first fifth of the sheet, overshoots towards 1.15, then
            // settles at 1 with a wobble of 4 percent; the scale s thus goes from 0.3 to about
            // 1.05.
            float pop = std::min(u * 5.0f, 1.0f);
            pop = pop < 1.0f ? pop * 1.15f : 1.0f + 0.04f * std::sin(u * 30);
            const float s = 0.3f + 0.75f * pop;
            // Keeps the rig's ground point (64, 120) at (64, 116) for any s, since 122 - 120s - 6
            // + 120s = 116, so the bird grows up from its feet.
            const Xf bx = base.Then(Xf::At(64 - 64 * s, 122 - 120 * s - 6, s));
            Canvas layer(cell.W(), cell.H());
            DrawBird(layer, bx, bird, PoseFor(bird, BirdAnim::Win, f, 12, 0), true);
            cell.Draw(layer, 0, 0);
            Rng rng(uint64_t(f) * 7u + uint64_t(bird));
            for (int i = 0; i < 4; ++i)
                Sparkle(cell, base, {rng.Uniform(14, 114), rng.Uniform(10, 60)}, rng.Uniform(4, 8), Hex(0xffffff));
        });
        return;
    }
    case Art::BirdStand: {
        const float k = float(out.W()) / 128.0f;
        const Xf xf = Xf::At(0, 0, k);
        out.Fill(EllipseShape({64, 118}, 46, 9, 0), xf, Paint::Of(kInk), 1.5f);
        out.Fill(EllipseShape({64, 118}, 46, 9, 0), xf,
                 Paint::LinearOf({64, 109}, Hex(0x8ad060), {64, 127}, Hex(0x4a9030)));
        DrawBirdStanding(out, e.a, xf.Then(Xf::At(6, -4, 0.92f)), false, false);
        return;
    }
    case Art::BirdBadge: {
        const int bird = e.a;
        const bool lit = e.b != 0;
        const float k = float(out.W()) / 128.0f;
        const Xf xf = Xf::At(0, 0, k);
        const Shape disc = CircleShape({64, 60}, 52);
        const Color ring = lit ? Hex(0xffd040) : Hex(0xf4efe2);
        if (lit)
            out.Fill(CircleShape({64, 60}, 63), xf,
                     Paint::RadialOf({64, 60}, 63, Hex(0xfff0a0, 0.9f), Hex(0xffd040, 0.0f)));
        out.Fill(disc, xf, Paint::Of(kInk), 7);
        out.Fill(disc, xf, Paint::Of(ring), 5);
        // A negative bird has no palette, so the random badge takes a fixed colour here, a
        // question mark in place of the bust, and skips the name lookup further down.
        const Color bg = bird < 0 ? Hex(0x8a5cc8) : Shade(BirdSignature(bird), lit ? 1.25f : 1.0f);
        out.Fill(disc, xf, Paint::RadialOf({64, 40}, 70, Shade(bg, 1.3f), Shade(bg, 0.8f)));
        if (bird >= 0) {
            DrawBirdBust(out, bird, {64 * k, 60 * k}, 52 * k, lit);
        } else {
            TextStyle q = TitleStyle(64 * k);
            q.fill = Hex(0xffffff);
            DrawText(out, "?", 64 * k, 58 * k, q);
        }
        // name plate
        const std::string name = bird < 0 ? "RANDOM" : [&] {
            std::string s = Birds()[size_t(bird)].name;
            for (char& c : s) c = char(toupper(c));
            return s;
        }();
        // Painted after the bust, as the plate from y = 100 to 124 overlaps the disc, which ends
        // at 112.
        DrawPanelBox(out, 14 * k, 100 * k, 114 * k, 124 * k, lit ? Hex(0xffd040) : Hex(0xf4efe2), kInk, 8 * k);
        TextStyle t = TitleStyle(13 * k);
        t.fill = kInk;
        t.outlineWidth = 0;
        t.maxWidth = 92 * k;
        DrawText(out, name, 64 * k, 112 * k, t);
        if (lit)
            for (const Vec& c : {Vec{18, 18}, Vec{110, 26}, Vec{104, 90}}) Sparkle(out, xf, c, 7, Hex(0xffffff));
        return;
    }
    default: return;
    }
}

}  // namespace ASSETGEN
