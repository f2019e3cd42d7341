// Effect sheets and particles: dust, impacts, auras, the birds' special effects,
// the match texts and the collider outlines. Cells are drawn in 128-unit space.

#include "tools/assetgen/Painters.h"

#include <algorithm>

namespace ASSETGEN {
namespace {

// Maps the 128-unit space in which most of the sheets here are laid out onto a cell's pixels. Only
// the width sets the scale, so a 256-pixel cell doubles every length and puts (64, 64) at pixel
// (128, 128). Painters laid out in 64 or 48 units build their own mapping in the same way.
Xf CellXf(const Canvas& cell) { return Xf::At(0, 0, float(cell.W()) / 128.0f); }

// For effects that play once: the last frame reaches exactly 1, so five frames give 0, 0.25, 0.5,
// 0.75, 1. A single frame gives 0, which also avoids dividing by zero.
float Progress(int f, int n) { return n > 1 ? float(f) / float(n - 1) : 0.0f; }
// For effects that loop: 1 is never reached, so four frames give 0, 0.25, 0.5, 0.75 and the step
// back to frame 0 is as long as the others. With Progress the last frame would repeat the first.
float Phase(int f, int n) { return n > 0 ? float(f) / float(n) : 0.0f; }

// The gradient centre sits up and left of the puff's own centre, so the puff looks lit from there.
// Both stops carry the same alpha: the whole puff fades evenly and keeps a clear edge.
void Puff(Canvas& cv, const Xf& xf, Vec c, float r, float alpha, const Color& col)
{
    cv.Fill(CircleShape(c, r), xf,
            Paint::RadialOf(c + Vec{-r * 0.3f, -r * 0.3f}, r * 1.3f, WithAlpha(Shade(col, 1.12f), alpha),
                            WithAlpha(Shade(col, 0.82f), alpha)));
}

void PaintDust(const TextureEntry& e, Canvas& out)
{
    const Color dust = Hex(0xe6dccb);
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float u = Progress(f, e.Frames());
        const float alpha = 0.95f * (1.0f - 0.7f * u * u);  // fading, but still there in the last frame
        // Rebuilt with the same seed in every frame, so puff i gets the same extra radius
        // throughout the animation. A seed that changed with the frame would make the puffs
        // flicker in size.
        Rng rng(uint64_t(e.a) * 17u + 3u);
        if (e.a == 2) {  // run dust: a puff kicked up behind the feet
            for (int i = 0; i < 4; ++i) {
                // The gaps between puffs widen with u while the first stays at x = 50: the fourth
                // moves from 63.5 to 90.5. Odd puffs sit 8 units higher, and all of them rise by
                // 16.
                const Vec c = {64 + float(i) * 9 * (0.5f + u) - 14, 114 - float(i % 2) * 8 - u * 16};
                Puff(cell, xf, c, 7 + 10 * u + float(i), alpha, dust);
            }
            // Leaves only the lambda, so just this frame is done; the other frames are still
            // painted.
            return;
        }
        // jump and land: puffs spreading to both sides along the ground
        for (int i = 0; i < 6; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            // The integer division i / 2 ranks the puffs in pairs 0, 1, 2, and each pair shares a
            // spread, one puff on either side. For a = 1 the outermost pair ends at 16 + 40 * (0.6
            // + 0.4) = 56 units from the middle. That variant starts wider than the other and
            // rises less.
            const float spread = (e.a == 1 ? 16 : 10) + 40 * u * (0.6f + 0.2f * float(i / 2));
            const Vec c = {64 + side * spread, 114 - float(i / 2) * 5 - u * (e.a == 1 ? 4 : 16)};
            Puff(cell, xf, c, 7 + 9 * u + rng.Uniform(0, 3), alpha, dust);
        }
    });
}

void PaintImpact(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float u = Progress(f, e.Frames());
        // Every part of the impact is sized from this radius, which grows from 24 to 60, so the
        // stars, ring and streaks expand together.
        const float r = 24 + 36 * u;
        const float alpha = 1.0f - u * 0.8f;
        cell.Fill(StarShape({64, 64}, r, r * 0.45f, 9, u * 20), xf, Paint::Of(Hex(0xfff2a0, alpha)));
        // Nine points are 40 degrees apart, so the extra 20 degrees put the white star's points
        // between those of the yellow one behind it.
        cell.Fill(StarShape({64, 64}, r * 0.6f, r * 0.3f, 9, u * 20 + 20), xf, Paint::Of(Hex(0xffffff, alpha)));
        // The ring thins from 5 units to 1 as it grows; the added 1 keeps it visible in the last
        // frame.
        cell.Fill(RingShape({64, 64}, r * 1.1f, 4 * (1 - u) + 1), xf, Paint::Of(Hex(0xffa040, alpha)));
        for (int i = 0; i < 6; ++i) {
            const Vec d = Rotate({0, -1}, float(i) * 60 + 30);
            cell.Fill(CapsuleShape(Vec{64, 64} + d * (r * 0.9f), Vec{64, 64} + d * (r * 1.35f), 3, 1), xf,
                      Paint::Of(Hex(0xffffff, alpha)));
        }
    });
}

// Loops on Phase. The index is clamped to 0..3 before the colour lookup, so PlayerColours must
// hold at least four entries and an out-of-range a takes the nearest one.
void PaintAura(const TextureEntry& e, Canvas& out)
{
    // A ring of light round the bird while its special is ready: the player's colour.
    const Color pc = FromRgb(PlayerColours()[size_t(std::clamp(e.a, 0, 3))]);
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float t = Phase(f, e.Frames());
        const float pulse = 0.5f + 0.5f * std::sin(t * 2 * kPi);
        // Clear in the middle and strongest at the rim, so the glow doesn't hide a bird drawn in
        // the same place. The rim's alpha swings between 0.30 and 0.45 with the pulse.
        cell.Fill(
            EllipseShape({64, 72}, 54, 54, 0), xf,
            Paint::RadialOf({64, 72}, 56, WithAlpha(pc, 0.0f), WithAlpha(Shade(pc, 1.2f), 0.30f + 0.15f * pulse)));
        cell.Fill(RingShape({64, 72}, 50 + 3 * pulse, 3), xf, Paint::Of(WithAlpha(Shade(pc, 1.3f), 0.8f)));
        cell.Fill(EllipseShape({64, 120}, 40, 6, 0), xf, Paint::Of(WithAlpha(pc, 0.45f)));
        for (int i = 0; i < 3; ++i) {
            // The three stars stay 120 degrees apart and make one full turn per loop, so they
            // return to their starting places when it wraps.
            const float a = (t + float(i) / 3.0f) * 360.0f;
            const Vec c = Vec{64, 72} + Rotate({0, -52}, a);
            cell.Fill(StarShape(c, 7, 1.8f, 4), xf, Paint::Of(Hex(0xffffff, 0.95f)));
        }
    });
}

void PaintFeather(Canvas& out, const Color& col)
{
    const Xf xf = Xf::At(0, 0, float(out.W()) / 64.0f);
    const Shape vane = EllipseShape({32, 30}, 10, 24, 30);
    // The ink goes down first, widened by 1.5 units; the coloured vane then covers all but a thin
    // rim. Swapping the two fills would bury the colour. The other inked shapes here are built in
    // the same order.
    out.Fill(vane, xf, Paint::Of(kInk), 1.5f);
    out.Fill(vane, xf, Paint::LinearOf({20, 10}, Shade(col, 1.3f), {44, 50}, Shade(col, 0.8f)));
    out.Fill(CapsuleShape({44, 54}, {22, 10}, 1.3f, 0.8f), xf, Paint::Of(Shade(col, 0.6f)));
    out.Fill(StarShape({14, 50}, 8, 2, 4), xf, Paint::Of(Hex(0xffffff, 0.9f)));
}

// Laid out in 64 units like the feather. A which of 1 picks the deeper green, and any other value
// the pale one.
void PaintLeaf(Canvas& out, int which)
{
    const Xf xf = Xf::At(0, 0, float(out.W()) / 64.0f);
    const Color col = which == 1 ? Hex(0x6ac83a) : Hex(0xa8e060);
    const Shape leaf = PolygonShape({{32, 4}, {48, 20}, {50, 38}, {32, 60}, {14, 38}, {16, 20}});
    out.Fill(leaf, xf, Paint::Of(kInk), 1.5f);
    out.Fill(leaf, xf, Paint::LinearOf({20, 8}, Shade(col, 1.25f), {44, 56}, Shade(col, 0.75f)));
    out.Fill(CapsuleShape({32, 8}, {32, 56}, 1.2f, 0.8f), xf, Paint::Of(Shade(col, 0.55f)));
    out.Fill(StarShape({52, 10}, 7, 1.8f, 4), xf, Paint::Of(Hex(0xffffff, 0.9f)));
}

void PaintShield(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float t = Phase(f, e.Frames());
        const Vec c = {64, 64};
        cell.Fill(CircleShape(c, 58), xf, Paint::RadialOf(c, 58, Hex(0xc8ffa0, 0.12f), Hex(0x70d050, 0.42f)));
        cell.Fill(RingShape(c, 57, 3.5f), xf, Paint::Of(Hex(0xe8ffd0, 0.9f)));
        // hexagon cells shimmering round the bubble
        for (int i = 0; i < 10; ++i) {
            const float a = float(i) * 36 + t * 36;
            const Vec p = c + Rotate({0, -46}, a);
            cell.Fill(StarShape(p, 7, 6, 3, a), xf,
                      Paint::Of(Hex(0xf0ffe0, 0.25f + 0.25f * std::sin(t * 2 * kPi + float(i)))));
        }
        for (int i = 0; i < 5; ++i) {
            // Five leaves are 72 degrees apart and the ring turns by 72 degrees per loop, so each
            // leaf ends where the next one began and the wrap can't be seen. A change to the
            // number of leaves must change both factors.
            const float a = float(i) * 72 + t * 72;
            const Vec p = c + Rotate({0, -57}, a);
            // The extra 90 degrees stand the long axis upright for the leaf at the top, so it
            // crosses the ring instead of lying along it.
            const Shape leaf = EllipseShape(p, 8, 4, a + 90);
            cell.Fill(leaf, xf, Paint::Of(kInk), 1);
            cell.Fill(leaf, xf, Paint::Of(Hex(0x5ab030)));
        }
        cell.Fill(EllipseShape({44, 34}, 14, 6, -35), xf, Paint::Of(Hex(0xffffff, 0.55f)));
    });
}

// The base is the bottom edge and w is half the width. As y grows down, heights are subtracted.
// The uneven shoulders and a tip slightly left of x keep the flame from looking symmetrical, and
// the gradient runs from inner at the base to outer at the tip.
void Flame(Canvas& cv, const Xf& xf, float x, float base, float h, float w, const Color& outer, const Color& inner)
{
    const Shape f = PolygonShape({{x - w, base},
                                  {x - w * 0.7f, base - h * 0.45f},
                                  {x - w * 0.1f, base - h},
                                  {x + w * 0.4f, base - h * 0.55f},
                                  {x + w, base - h * 0.3f},
                                  {x + w * 0.8f, base}});
    cv.Fill(f, xf, Paint::LinearOf({x, base}, inner, {x, base - h}, outer));
}

void PaintFire(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float t = Phase(f, e.Frames()) * 2 * kPi;
        cell.Fill(EllipseShape({64, 84}, 52, 44, 0), xf,
                  Paint::RadialOf({64, 90}, 56, Hex(0xff9030, 0.45f), Hex(0xff5010, 0.0f)));
        for (int i = 0; i < 7; ++i) {
            const float x = 22 + float(i) * 14;
            // The last term raises the middle of the fire: flame 3 gets 20 extra units and flames
            // 0 and 6 none, so heights swing within 51 to 77 in the centre and 31 to 57 at the
            // ends. Time enters the sine as a whole multiple of t, here and in the front row,
            // which makes the flicker close at the end of the loop.
            const float h = 44 + 26 * std::sin(t * 2 + float(i) * 1.9f) * 0.5f + 20 * float(3 - std::abs(i - 3)) / 3.0f;
            Flame(cell, xf, x, 122, h, 10, Hex(0xff3010, 0.85f), Hex(0xffa020, 0.95f));
        }
        // The front row is painted after the red one so that its smaller, brighter flames read as
        // the hot core.
        for (int i = 0; i < 5; ++i) {
            const float x = 34 + float(i) * 15;
            const float h = 24 + 12 * std::sin(t * 3 + float(i) * 2.3f) * 0.5f + 10 * float(2 - std::abs(i - 2)) / 2.0f;
            Flame(cell, xf, x, 122, h, 7, Hex(0xffd040, 0.95f), Hex(0xfff8c0, 1.0f));
        }
        for (int i = 0; i < 3; ++i) {
            // Sparks climb 9 units per frame from y = 60, and the remainder sends them back before
            // they have risen 50. Spark 1 is at 60 - 47 = 13 in frame 3 and at 60 - 6 = 54 in
            // frame 4.
            const float y = 60 - std::fmod(float(f) * 9 + float(i) * 20, 50.0f);
            cell.Fill(CircleShape({40 + float(i) * 24, y}, 2.5f), xf, Paint::Of(Hex(0xffe080, 0.9f)));
        }
    });
}

void PaintFrostRing(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float u = Progress(f, e.Frames());
        const Vec c = {64, 64};
        // The disc, rim, stars and shards all take their reach from r, which goes from 18 to 60.
        // The shards span 0.4 r to 0.95 r, so they lengthen as the ring opens: from 7.2–17.1 units
        // out to 24–57.
        const float r = 18 + 42 * u;
        cell.Fill(CircleShape(c, r), xf,
                  Paint::RadialOf(c, r, Hex(0xd8f8ff, 0.15f), Hex(0x9ae0ff, 0.55f * (1 - u * 0.5f))));
        cell.Fill(RingShape(c, r, 5 - 3 * u), xf, Paint::Of(Hex(0xf0fcff, 0.95f)));
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 45 + u * 40;
            const Vec p = c + Rotate({0, -r}, a);
            cell.Fill(StarShape(p, 9 - 3 * u, 2, 6, a), xf, Paint::Of(Hex(0xffffff, 0.95f)));
            cell.Fill(PolygonShape({c + Rotate({-3, -r * 0.4f}, a), c + Rotate({0, -r * 0.95f}, a),
                                    c + Rotate({3, -r * 0.4f}, a)}),
                      xf, Paint::Of(Hex(0xc8f2ff, 0.7f)));
        }
    });
}

// The stages are cut by u rather than by frame number, so the frame count decides what is seen of
// each. With eight frames, 0 to 5 show the egg and 6 and 7 the burst; a single frame shows only
// the small egg.
void PaintTealEgg(const TextureEntry& e, Canvas& out)
{
    // appears, wobbles, cracks, bursts open
    const int n = e.Frames();
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float u = Progress(f, n);
        // Grows from 0.35 to full size by u = 0.15, and the min holds it there; halfway, at u =
        // 0.075, it is 0.675.
        const float grow = 0.35f + 0.65f * std::min(u / 0.15f, 1.0f);
        // The swing is scaled by u - 0.2, so it starts from rest without a jump and builds up to
        // nearly 6 degrees by u = 0.8.
        const float wobble = u > 0.2f && u < 0.8f ? 10 * std::sin(u * 40) * (u - 0.2f) : 0;
        cell.Fill(EllipseShape({64, 118}, 26 * grow, 4, 0), xf, Paint::Of(Hex(0x000000, 0.2f)));
        if (u < 0.85f) {
            // The local origin is the point where the egg meets the ground. The egg is centred 30
            // * grow above it, so growing keeps the foot in place and the wobble rocks the egg
            // about that point.
            const Xf ex = xf.Then(Xf::At(64, 116, 1, wobble));
            const Shape egg = EllipseShape({0, -30 * grow}, 22 * grow + 0.5f, 30 * grow + 0.5f, 0);
            cell.Fill(egg, ex, Paint::Of(kInk), 2);
            cell.Fill(egg, ex, Paint::LinearOf({-20, -60}, Hex(0xf6fbee), {20, 0}, Hex(0xc8d8b8)));
            // Positions and radii scale with grow, so the spots keep their places on the shell
            // while it grows. Passing the egg as the clip shape keeps them inside its edge.
            for (const Vec& s : {Vec{-8, -44}, Vec{6, -30}, Vec{-4, -16}, Vec{10, -50}})
                cell.Fill(CircleShape(s * grow, 2.4f * grow), ex, Paint::Of(Hex(0x8aa878)), 0, &egg);
            if (u > 0.5f) {  // cracks
                const float k = std::min((u - 0.5f) / 0.3f, 1.0f);
                const Vec pts[5] = {{-18, -32}, {-8, -38}, {0, -30}, {9, -38}, {18, -32}};
                for (int i = 0; i < 4; ++i) {
                    // Segment i appears once k reaches i / 4, which runs the crack from left to
                    // right: at u = 0.5, 0.575, 0.65 and 0.725. It is complete before the burst
                    // starts at 0.85.
                    if (float(i) / 4.0f > k) break;
                    cell.Fill(CapsuleShape(pts[i], pts[i + 1], 1.2f, 1.2f), ex, Paint::Of(kInk));
                }
            }
        } else {  // burst: shell halves and a puff
            const float k = (u - 0.85f) / 0.15f;
            for (int side = 0; side < 2; ++side) {
                // The sign mirrors the outline, the sideways drift and the turn, so one set of
                // points serves both halves and they fall away from each other.
                const float s = side == 0 ? -1.0f : 1.0f;
                const Xf hx = xf.Then(Xf::At(64 + s * 20 * k, 110 - 10 * k, 1, s * 40 * k));
                const Shape half = PolygonShape({{-18 * s, 0}, {-20 * s, -16}, {-8 * s, -22}, {0, -16}, {0, 0}});
                cell.Fill(half, hx, Paint::Of(kInk), 2);
                cell.Fill(half, hx, Paint::Of(Hex(0xeaf2dc)));
            }
            for (int i = 0; i < 6; ++i)
                cell.Fill(StarShape(Vec{64, 86} + Rotate({0, -20 - 20 * k}, float(i) * 60), 7, 2, 4), xf,
                          Paint::Of(Hex(0xffffff, 1 - k * 0.5f)));
        }
    });
}

void PaintTealChick(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = Xf::At(0, 0, float(cell.W()) / 64.0f);
        const float t = Phase(f, e.Frames()) * 2 * kPi;
        // The absolute value gives two bobs per loop, one for each step, of at most 2 units
        // upwards.
        const float bob = std::fabs(std::sin(t)) * 2;
        for (int side = 0; side < 2; ++side) {
            // The legs run half a cycle apart. A foot lifts by up to 4 units only while its sine
            // is positive, and otherwise rests at y = 58. The bob moves the hip but not the foot,
            // so the feet stay on the ground. The legs are painted before the body, which hides
            // the hips.
            const float q = t + float(side) * kPi;
            const Vec hip = {30.0f + float(side) * 4, 46 - bob};
            const Vec foot = {hip.x + 4 * std::cos(q), 58 - std::max(0.0f, std::sin(q)) * 4};
            cell.Fill(CapsuleShape(hip, foot, 1.6f, 1.4f), xf, Paint::Of(Hex(0xf08a28)));
            cell.Fill(CapsuleShape(foot, foot + Vec{4, 0}, 1.4f, 1.2f), xf, Paint::Of(Hex(0xf08a28)));
        }
        const Shape body = EllipseShape({30, 38 - bob}, 15, 12, 0);
        cell.Fill(body, xf, Paint::Of(kInk), 1.4f);
        cell.Fill(body, xf, Paint::Of(Hex(0xe8c860)));
        const Shape head = CircleShape({42, 24 - bob}, 9);
        cell.Fill(head, xf, Paint::Of(kInk), 1.4f);
        cell.Fill(head, xf, Paint::Of(Hex(0x2a9a8a)));
        cell.Fill(PolygonShape({{49, 22 - bob}, {58, 25 - bob}, {49, 28 - bob}}), xf, Paint::Of(Hex(0x3a4450)));
        cell.Fill(CircleShape({45, 21 - bob}, 2.2f), xf, Paint::Of(Hex(0x141018)));
        // an angry brow
        cell.Fill(CapsuleShape({41, 16 - bob}, {48, 18 - bob}, 1.1f, 1.1f), xf, Paint::Of(kInk));
        cell.Fill(EllipseShape({24, 36 - bob}, 8, 5, -20 + 20 * std::sin(t * 2)), xf, Paint::Of(Hex(0xd0b050)));
    });
}

void PaintBigWord(const TextureEntry& e, Canvas& out)
{
    // This painter works straight in pixels, with the layout given as fractions of the canvas. The
    // slab's ink rim of 5 is therefore 5 pixels at any canvas size.
    const float w = float(out.W()), h = float(out.H());
    const Color fill = e.a == 0 ? Hex(0x7ed8ff) : Hex(0xffd040);
    const Color back = e.a == 0 ? Hex(0x2a6ab8) : Hex(0xe0402c);
    // a burst behind the word
    out.Fill(StarShape({w * 0.5f, h * 0.5f}, h * 0.5f, h * 0.34f, 18), Xf::At(0, 0, 1),
             Paint::Of(WithAlpha(back, 0.0f)));
    const Shape slab =
        PolygonShape({{w * 0.06f, h * 0.22f}, {w * 0.96f, h * 0.14f}, {w * 0.94f, h * 0.8f}, {w * 0.04f, h * 0.86f}});
    out.Fill(slab, Xf::At(0, 0, 1), Paint::Of(kInk), 5);
    out.Fill(slab, Xf::At(0, 0, 1), Paint::LinearOf({0, 0}, Shade(back, 1.2f), {0, h}, Shade(back, 0.8f)));
    TextStyle t = TitleStyle(h * 0.46f);
    t.fill = fill;
    t.outlineWidth = h * 0.05f;
    t.bold = 0.1f;
    // A long word is shrunk to fit 84% of the width, which keeps it within the slab, whose lower
    // edge is the widest at 90%.
    t.maxWidth = w * 0.84f;
    DrawText(out, e.text, w * 0.5f, h * 0.5f, t);
}

void PaintSparkle(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = Xf::At(0, 0, float(cell.W()) / 64.0f);
        const float t = Phase(f, e.Frames());
        // One swell per loop, from 0.4 up to 1 at the middle and back; the star never vanishes.
        const float s = 0.4f + 0.6f * std::fabs(std::sin(t * kPi));
        cell.Fill(CircleShape({32, 32}, 20 * s), xf,
                  Paint::RadialOf({32, 32}, 20 * s, Hex(0xfff4b0, 0.7f), Hex(0xffd040, 0.0f)));
        // A four-pointed star looks the same after a quarter turn, so turning by 90 degrees per
        // loop wraps without a jump. The smaller star is offset by 45 degrees to fill the gaps
        // between the points.
        cell.Fill(StarShape({32, 32}, 26 * s, 4 * s, 4, t * 90), xf, Paint::Of(Hex(0xffffff)));
        cell.Fill(StarShape({32, 32}, 14 * s, 3 * s, 4, t * 90 + 45), xf, Paint::Of(Hex(0xfff0a0)));
    });
}

// The scale comes from the width, at 48 units, but the drop reaches down to y = 58 plus its rim.
// The canvas must be taller than it is wide, such as 48 by 64, or the bottom is cut off.
void PaintDroplet(Canvas& out)
{
    const Xf xf = Xf::At(0, 0, float(out.W()) / 48.0f);
    const Shape drop = PolygonShape({{24, 4}, {34, 26}, {38, 40}, {34, 52}, {24, 58}, {14, 52}, {10, 40}, {14, 26}});
    out.Fill(drop, xf, Paint::Of(Hex(0x1a3a5a)), 1.5f);
    out.Fill(drop, xf, Paint::LinearOf({10, 10}, Hex(0xc8f0ff), {38, 58}, Hex(0x3a9ad8)));
    out.Fill(EllipseShape({18, 40}, 3, 7, 10), xf, Paint::Of(Hex(0xffffff, 0.8f)));
}

void PaintSmoke(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = CellXf(cell);
        const float u = Progress(f, e.Frames());
        // The fixed seed is restarted in every frame and each puff draws one number, so a puff
        // keeps its own speed through the animation. Another draw inside the loop would change the
        // paths of the puffs after it.
        Rng rng(11);
        for (int i = 0; i < 9; ++i) {
            // Nine directions, from 80 degrees left of straight up to 80 degrees right. All puffs
            // start 8 units out and end between about 34 and 52.
            const float a = -80.0f + float(i) * 20.0f;
            const float dist = 8 + 44 * u * rng.Uniform(0.6f, 1.0f);
            const Vec c = Vec{64, 110} + Rotate({0, -1}, a) * dist;
            Puff(cell, xf, c, 10 + 14 * u, 0.9f * (1 - 0.7f * u * u), Hex(0xa89a88));
        }
        // Chips of debris rise 30 units and fade to nothing in the last frame, while the smoke
        // still has an alpha of 0.27.
        for (int i = 0; i < 5; ++i) {
            const Vec c = {30 + float(i) * 17, 118 - 30 * u - float(i % 2) * 10};
            cell.Fill(PolygonShape({c, c + Vec{5, 2}, c + Vec{2, 6}}), xf, Paint::Of(Hex(0x6a5a4a, 1 - u)));
        }
    });
}

}  // namespace

// The single entry point: it picks the painter by e.art, and those painters that draw variants
// read e.a for themselves. An art kind not listed here leaves the canvas untouched.
void PaintEffect(const TextureEntry& e, Canvas& out)
{
    switch (e.art) {
    case Art::Dust: PaintDust(e, out); return;
    case Art::Impact: PaintImpact(e, out); return;
    case Art::Aura: PaintAura(e, out); return;
    case Art::FakeHat: DrawTipare(out, Xf::At(64, 72, float(out.W()) / 118.0f), true); return;
    case Art::Feather: PaintFeather(out, BirdColour(1, 1)); return;
    case Art::Leaf: PaintLeaf(out, e.a); return;
    case Art::Shield: PaintShield(e, out); return;
    case Art::Fire: PaintFire(e, out); return;
    case Art::FrostRing: PaintFrostRing(e, out); return;
    case Art::TealEgg: PaintTealEgg(e, out); return;
    case Art::TealChick: PaintTealChick(e, out); return;
    case Art::BigWord: PaintBigWord(e, out); return;
    case Art::Sparkle: PaintSparkle(e, out); return;
    case Art::Droplet: PaintDroplet(out); return;
    case Art::Smoke: PaintSmoke(e, out); return;
    case Art::OutlineBox:
        // Drawn in pixels at scale 1, so it fits a canvas of 128 by 128. Half sizes of 63 and 59
        // leave a frame 4 pixels thick, set in by one pixel from the edge.
        out.FillMinus(BoxShape({64, 64}, {63, 63}), BoxShape({64, 64}, {59, 59}), Xf::At(0, 0, 1),
                      Paint::Of(Hex(0x40ff60)));
        return;
    case Art::OutlineCircle: out.Fill(RingShape({64, 64}, 61, 4), Xf::At(0, 0, 1), Paint::Of(Hex(0x40ff60))); return;
    default: return;
    }
}

}  // namespace ASSETGEN
