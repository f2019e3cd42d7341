// Backgrounds, arena pieces, hazards, the map and the win screen. Pixel space
// unless a piece says otherwise; sizes follow the picture's width and height.

#include "tools/assetgen/Painters.h"

#include <algorithm>
#include <sstream>

namespace ASSETGEN {
namespace {

// Identity placement: with no offset and a scale of 1, shape coordinates are pixel coordinates.
// Pieces that are drawn in a fixed local grid build their own Xf from the cell width instead.
const Xf kPx = Xf::At(0, 0, 1);

// Cuts the text at each separator. Empty text gives an empty list, not one empty part, so callers
// may loop over the result without a check. An empty part between two separators is kept, while a
// separator at the very end adds nothing: "a||b" gives three parts and "a|" gives one.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, sep)) out.push_back(part);
    return out;
}

// Fills the rows from y0 to y1 with a vertical blend and leaves the others alone, so callers can
// stack bands such as sky above water. A negative y1 stands for the bottom of the canvas. y1 has
// to be greater than y0, because the blend divides by their difference.
void Sky(Canvas& cv, const Color& top, const Color& bottom, float y0 = 0, float y1 = -1)
{
    // Despite its name, h is the lower edge of the band and not its height. A band from 700 to
    // 1000 has h = 1000, and row 850 gets (850 - 700) / (1000 - 700) = 0.5, an even mix.
    const float h = y1 < 0 ? float(cv.H()) : y1;
    cv.Paint2D(0, int(y0), cv.W(), int(h),
               [&](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (h - y0), 0.0f, 1.0f)); });
}

// A ridge line from noise: everything below it is filled.
void Ridge(Canvas& cv, float baseY, float amp, float freq, uint32_t seed, const Paint& paint, float sharp = 0)
{
    const float w = float(cv.W());
    std::vector<Vec> pts;
    // The outline has 97 points at any canvas width, so a wider picture gets longer straight
    // pieces between them, not more detail.
    const int steps = 96;
    // The polygon starts and ends 4 pixels outside the lower corners, so the soft edge of the fill
    // stays out of the picture.
    pts.push_back({-4, float(cv.H()) + 4});
    for (int i = 0; i <= steps; ++i) {
        const float x = w * float(i) / float(steps);
        float n = Fbm(x * freq, 0.37f, seed, 4);
        // Folds the noise around 0.5 to turn smooth hills into pointed peaks. With sharp at 1.3,
        // noise of 0.5 gives the full height 1, 0.2 gives 1 - 0.6 * 1.3 = 0.22, and 0 gives -0.3,
        // which dips below baseY.
        if (sharp > 0) n = 1.0f - std::fabs(n * 2 - 1) * sharp;
        pts.push_back({x, baseY - amp * n});
    }
    pts.push_back({w + 4, float(cv.H()) + 4});
    cv.Fill(PolygonShape(pts), kPx, paint);
}

// The halo reaches three radii and fades to nothing at its rim, so it has no visible edge. It goes
// down first so that the solid disc stays crisp on top.
void Sun(Canvas& cv, Vec c, float r, const Color& col)
{
    cv.Fill(CircleShape(c, r * 3), kPx, Paint::RadialOf(c, r * 3, WithAlpha(col, 0.35f), WithAlpha(col, 0.0f)));
    cv.Fill(CircleShape(c, r), kPx, Paint::Of(Shade(col, 1.2f)));
}

// Stands the tree on y = ground and sizes every part from h. For h = 100 the trunk ends 55 above
// the ground and the leaf balls are centred 55 to 85 above it with radii of 16 to 24. The crown
// thus always meets the trunk, and it can reach 109, a little over h.
void RoundTree(Canvas& cv, float x, float ground, float h, const Color& leaf, uint32_t seed)
{
    Rng rng(seed);
    cv.Fill(CapsuleShape({x, ground}, {x, ground - h * 0.55f}, h * 0.05f, h * 0.035f), kPx,
            Paint::Of(Shade(leaf, 0.45f)));
    for (int i = 0; i < 6; ++i) {
        const Vec c = {x + rng.Uniform(-h * 0.22f, h * 0.22f), ground - h * rng.Uniform(0.55f, 0.85f)};
        const float r = h * rng.Uniform(0.16f, 0.24f);
        // The centre of the gradient is moved up and to the left of the ball, so the light seems
        // to come from there. Boulders and cloud puffs shift theirs the same way; keep the
        // direction alike when adding pieces.
        cv.Fill(CircleShape(c, r), kPx,
                Paint::RadialOf(c + Vec{-r * 0.4f, -r * 0.5f}, r * 1.6f, Shade(leaf, 1.2f), Shade(leaf, 0.8f)));
    }
}

// Places nine fronds around the top of the trunk, 20 degrees apart from -80 to 80. Each one is two
// capsules joined at mid, which gives the bend, with six pairs of leaflets along it. There is no
// random part, so equal arguments give equal trees.
void FernTree(Canvas& cv, float x, float ground, float h, const Color& leaf)
{
    // a ponga: a thin trunk and a crown of drooping fronds
    const Vec top = {x, ground - h};
    cv.Fill(CapsuleShape({x, ground}, top, h * 0.035f, h * 0.025f), kPx, Paint::Of(Hex(0x4a3a2a)));
    for (int i = 0; i < 9; ++i) {
        const float a = -80.0f + float(i) * 20.0f;
        const Vec d = Rotate({0, -1}, a);
        const Vec mid = top + d * (h * 0.22f) + Vec{0, h * 0.02f};
        // Adds the droop. Every tip drops by 0.14 h, and fronds pointing sideways drop by up to
        // 0.08 h more. The upright frond ends 0.26 h above the crown, while the one at 80 degrees
        // ends about 0.15 h below it.
        const Vec end = top + d * (h * 0.4f) + Vec{0, h * 0.14f + std::fabs(d.x) * h * 0.08f};
        cv.Fill(CapsuleShape(top, mid, h * 0.012f, h * 0.01f), kPx, Paint::Of(Shade(leaf, 0.7f)));
        cv.Fill(CapsuleShape(mid, end, h * 0.01f, h * 0.004f), kPx, Paint::Of(Shade(leaf, 0.7f)));
        for (int k = 1; k < 7; ++k) {
            const float t = float(k) / 7.0f;
            // Follows the bent stem, not a straight line to the tip: t below 0.5 runs from top to
            // mid, the rest from mid to end. Leaflets k = 1 to 3 sit on the first piece and 4 to 6
            // on the second.
            const Vec p = t < 0.5f ? top + (mid - top) * (t * 2) : mid + (end - mid) * ((t - 0.5f) * 2);
            const float len = h * 0.05f * (1.0f - t * 0.6f);
            cv.Fill(EllipseShape(p, len, len * 0.25f, a + 70), kPx, Paint::Of(leaf));
            cv.Fill(EllipseShape(p, len, len * 0.25f, a - 70), kPx, Paint::Of(Shade(leaf, 0.9f)));
        }
    }
}

// Builds a rough twelve-sided outline around c and reuses it for the ink, the fill and as the clip
// of the cracks. The flat base lies at c.y + 0.55 r, not at c.y + r, so use that offset to stand a
// boulder on something.
void Boulder(Canvas& cv, Vec c, float r, const Color& col, uint32_t seed)
{
    Rng rng(seed);
    std::vector<Vec> pts;
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 30.0f;
        // Points 4 to 8 form the lower side and keep their full random radius; the others are
        // pulled in to 0.92, which makes the stone heavier towards its base.
        const float rr = r * rng.Uniform(0.8f, 1.05f) * (i >= 4 && i <= 8 ? 1.0f : 0.92f);
        Vec p = c + Rotate({0, -rr}, a);
        // Points 5, 6 and 7 are always cut here. Even at the smallest radius, 0.8 r, point 5 would
        // lie 0.8 * 0.866 = 0.69 r below the centre. Points 4 and 8 reach 0.525 r at most and stay
        // as they are.
        if (p.y > c.y + r * 0.55f) p.y = c.y + r * 0.55f;  // flat bottom where it sits
        pts.push_back(p);
    }
    const Shape s = PolygonShape(pts);
    // Ink goes first and slightly larger than the shape, so the colour laid on top leaves only a
    // rim showing. The order matters: ink drawn second would bury the fill. Most outlined pieces
    // below use the same pair of calls.
    cv.Fill(s, kPx, Paint::Of(kInk), std::max(1.5f, r * 0.03f));
    cv.Fill(s, kPx, Paint::LinearOf(c + Vec{-r, -r}, Shade(col, 1.25f), c + Vec{r, r}, Shade(col, 0.7f)));
    cv.Crescent(s, kPx, WithAlpha(Shade(col, 0.6f), 0.6f), {r * 0.15f, -r * 0.25f});
    for (int i = 0; i < 3; ++i) {
        const Vec p = c + Vec{rng.Uniform(-r * 0.5f, r * 0.5f), rng.Uniform(-r * 0.5f, r * 0.2f)};
        cv.Fill(CapsuleShape(p, p + Vec{rng.Uniform(-r * 0.3f, r * 0.3f), r * 0.2f}, r * 0.02f, r * 0.01f), kPx,
                Paint::Of(WithAlpha(Shade(col, 0.55f), 0.7f)), 0, &s);
    }
}

// Plants a row of triangular blades across the whole width, rooted 2 pixels below y so that no gap
// opens between them and the ground.
void Grass(Canvas& cv, float y, const Color& col, uint32_t seed, float height)
{
    Rng rng(seed);
    const float w = float(cv.W());
    // The step is taken from the height, so height must be above zero or the loop would not
    // advance. A height of 20 puts a blade every 7 pixels, about 275 of them across 1920.
    for (float x = 0; x < w; x += height * 0.35f) {
        const float h = height * rng.Uniform(0.6f, 1.1f);
        const float lean = rng.Uniform(-0.4f, 0.4f) * h;
        cv.Fill(PolygonShape({{x - h * 0.08f, y + 2}, {x + h * 0.08f, y + 2}, {x + lean, y - h}}), kPx,
                Paint::Of(Shade(col, rng.Uniform(0.8f, 1.15f))));
    }
}

// Scatters glowing points between y0 and y1 over the full width. Each is a faint halo of three
// times the radius with a bright core on top. Sizes vary from 0.5 to 1.2 times the size passed in.
void Glints(Canvas& cv, int count, float y0, float y1, const Color& col, uint32_t seed, float size)
{
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const Vec c = {rng.Uniform(0, float(cv.W())), rng.Uniform(y0, y1)};
        const float s = size * rng.Uniform(0.5f, 1.2f);
        cv.Fill(CircleShape(c, s * 3), kPx, Paint::RadialOf(c, s * 3, WithAlpha(col, 0.45f), WithAlpha(col, 0.0f)));
        cv.Fill(CircleShape(c, s), kPx, Paint::Of(Shade(col, 1.3f)));
    }
}

// Paints a strip of water as a vertical blend with light dashes on it. The number of dashes
// depends only on the width, one per 30 pixels, so a shallow strip looks busier than a deep one.
void WaterBand(Canvas& cv, float y0, float y1, const Color& top, const Color& bottom, uint32_t seed)
{
    Sky(cv, top, bottom, y0, y1);
    Rng rng(seed);
    for (int i = 0; i < int(float(cv.W()) / 30); ++i) {
        const float y = rng.Uniform(y0 + 4, y1 - 2);
        const float x = rng.Uniform(0, float(cv.W()));
        // Dashes grow from about 10 pixels at the far edge to about 50 at the near one, which
        // makes the flat band read as a surface going away from the viewer.
        const float len = (y - y0) / (y1 - y0) * 40 + 10;
        cv.Fill(CapsuleShape({x, y}, {x + len, y}, 1.5f, 1.5f), kPx, Paint::Of(Hex(0xffffff, 0.35f)));
    }
}

// ---------------------------------------------------------------- backgrounds

void ForestBackground(Canvas& cv)
{
    const float w = float(cv.W()), h = float(cv.H());
    // Layers go down from far to near: sky, sun, clouds, two ridges, round trees, ferns, light
    // shafts and last the dark foreground. A new layer has to be put in at its distance, since
    // later fills cover earlier ones.
    Sky(cv, Hex(0x8fd0f0), Hex(0xe8f6e0));
    Sun(cv, {w * 0.8f, h * 0.18f}, h * 0.07f, Hex(0xfff2b0));
    for (int i = 0; i < 4; ++i)
        DrawCloud(cv, w * (0.1f + 0.25f * float(i)), h * (0.12f + 0.06f * float(i % 2)), w * 0.18f, h * 0.08f,
                  uint32_t(i) + 3, Hex(0xffffff, 0.9f), Hex(0xdceef4, 0.9f));
    Ridge(cv, h * 0.55f, h * 0.18f, 0.004f, 11, Paint::Of(Hex(0x7aa8a0)));
    Ridge(cv, h * 0.66f, h * 0.12f, 0.007f, 12, Paint::Of(Hex(0x5a9068)));
    // Fourteen trees are spread over thirteen steps, so the first stands at about 0.02 w and the
    // last at about 1.02 w, partly off the right edge. That keeps the wood from ending inside the
    // picture. The seed changes with i, so neighbours differ.
    for (int i = 0; i < 14; ++i)
        RoundTree(cv, w * (float(i) + 0.3f) / 13.0f, h * 0.78f, h * 0.34f, Hex(0x3c7a3c), uint32_t(i) * 7 + 1);
    for (int i = 0; i < 6; ++i) FernTree(cv, w * (0.05f + 0.18f * float(i)), h * 0.92f, h * 0.42f, Hex(0x2e6a2a));
    // light shafts through the canopy
    for (int i = 0; i < 4; ++i) {
        const float x = w * (0.15f + 0.22f * float(i));
        cv.Fill(PolygonShape({{x, 0}, {x + w * 0.05f, 0}, {x + w * 0.12f, h}, {x + w * 0.03f, h}}), kPx,
                Paint::LinearOf({x, 0}, Hex(0xfffbe0, 0.22f), {x, h}, Hex(0xfffbe0, 0.0f)));
    }
    Ridge(cv, h * 0.98f, h * 0.08f, 0.02f, 13, Paint::Of(Hex(0x2a5a26)));
}

// Paints the dark open cave first, then lays rock over it with its own alpha, so the backdrop
// shows wherever the rock is clear. The glints come after the walls and stalactites and therefore
// shine in front of them.
void CaveBackground(Canvas& cv)
{
    const float w = float(cv.W()), h = float(cv.H());
    Sky(cv, Hex(0x101c2c), Hex(0x24384a));
    // rock walls
    cv.Paint2D(0, 0, cv.W(), cv.H(), [&](float x, float y) {
        const float n = Fbm(x * 0.006f, y * 0.006f, 5, 5);
        // The edge value is 0 at the sides and 1 in the middle. At a side the second term is +2.7,
        // so noise below 0.85 becomes rock; in the middle it is -3.3, so only noise below 0.25
        // does. The result is a closed frame with an open centre.
        const float edge = std::min(x, w - x) / (w * 0.5f);
        // solid rock where the noise is low and near the sides, with a hard edge
        const float rock = (0.58f - n) * 10.0f + (0.45f - edge) * 6.0f;
        // The factor of 10 on the noise makes the change from clear to solid only 0.1 of noise
        // wide. Lower it and the rock edge turns into fog.
        const float a = std::clamp(rock, 0.0f, 1.0f);
        // Rock gets darker the deeper a pixel lies inside it, down to 0.3 of its brightness, so
        // the rims around the opening look lit.
        const float lit = std::clamp(1.0f - rock * 0.15f, 0.3f, 1.0f);
        const float grain = Fbm(x * 0.03f, y * 0.03f, 6, 3);
        return Color{(0.16f + grain * 0.12f) * lit, (0.17f + grain * 0.12f) * lit, (0.22f + grain * 0.13f) * lit, a};
    });
    // stalactites from the ceiling
    Rng rng(21);
    for (int i = 0; i < 18; ++i) {
        const float x = rng.Uniform(0, w), len = rng.Uniform(h * 0.08f, h * 0.28f),
                    half = rng.Uniform(w * 0.01f, w * 0.025f);
        // The base sits 2 pixels above the picture so no gap shows at the ceiling. The tip is
        // moved sideways by a fifth of the half width, which keeps the spikes from looking like
        // perfect triangles.
        cv.Fill(PolygonShape({{x - half, -2}, {x + half, -2}, {x + half * 0.2f, len}}), kPx,
                Paint::LinearOf({x, 0}, Hex(0x2a3444), {x, len}, Hex(0x1a2230)));
    }
    // glow-worms
    Glints(cv, 160, 0, h * 0.45f, Hex(0x5ff0e0), 22, h * 0.0035f);
    // The second group is sparser and a little smaller than the one near the ceiling, so the
    // lights thin out on the way down.
    Glints(cv, 40, h * 0.45f, h * 0.62f, Hex(0x5ff0e0), 23, h * 0.003f);
    // an underground pool
    cv.Fill(EllipseShape({w * 0.5f, h * 0.96f}, w * 0.45f, h * 0.1f, 0), kPx,
            Paint::LinearOf({0, h * 0.86f}, Hex(0x1a4a5a, 0.9f), {0, h}, Hex(0x0a1a22, 0.9f)));
    Glints(cv, 30, h * 0.9f, h * 0.99f, Hex(0x5ff0e0), 24, h * 0.002f);
}

// Works from back to front. The ash plume is painted before the cone, so its foot is hidden behind
// the crater, and the black ridge at the end covers the foot of the mountain and the ends of the
// lava.
void VolcanoBackground(Canvas& cv)
{
    const float w = float(cv.W()), h = float(cv.H());
    Sky(cv, Hex(0x3a1a2a), Hex(0xe8703a));
    // ash plume
    for (int i = 0; i < 7; ++i)
        DrawCloud(cv, w * 0.5f + float(i) * w * 0.05f, h * (0.3f - 0.04f * float(i)), w * (0.12f + 0.03f * float(i)),
                  h * 0.09f, uint32_t(i) + 40, Hex(0x6a5a60, 0.85f), Hex(0x3a2a34, 0.85f));
    Ridge(cv, h * 0.7f, h * 0.12f, 0.005f, 31, Paint::Of(Hex(0x5a2a30)));
    // the cone with a glowing crater and lava down its sides
    const Shape cone =
        PolygonShape({{w * 0.2f, h * 1.0f}, {w * 0.43f, h * 0.36f}, {w * 0.57f, h * 0.36f}, {w * 0.8f, h * 1.0f}});
    cv.Fill(cone, kPx, Paint::LinearOf({0, h * 0.36f}, Hex(0x4a2a2a), {0, h}, Hex(0x1e1216)));
    cv.Fill(EllipseShape({w * 0.5f, h * 0.36f}, w * 0.07f, h * 0.025f, 0), kPx, Paint::Of(Hex(0xffb040)));
    cv.Fill(CircleShape({w * 0.5f, h * 0.34f}, h * 0.18f), kPx,
            Paint::RadialOf({w * 0.5f, h * 0.34f}, h * 0.18f, Hex(0xff8030, 0.5f), Hex(0xff4010, 0.0f)));
    // Three streams start at 0.46, 0.50 and 0.54 of the width. Each is a chain of ten capsules,
    // every one starting where the last ended, so the stream has no gaps.
    for (int i = 0; i < 3; ++i) {
        const float x0 = w * (0.46f + 0.04f * float(i));
        Vec prev = {x0, h * 0.37f};
        for (int k = 1; k <= 10; ++k) {
            // The factor (i - 1) is -1, 0 or 1, so the outer streams drift apart down the slope
            // while the middle one stays centred. The sine adds a small wander, and the cone is
            // passed as the clip for anything that would leave the mountain.
            const Vec p = {x0 + (float(i) - 1) * w * 0.02f * float(k) + std::sin(float(k + i)) * w * 0.008f,
                           h * (0.37f + 0.06f * float(k))};
            cv.Fill(CapsuleShape(prev, p, h * 0.008f, h * 0.006f), kPx, Paint::Of(Hex(0xff7020, 0.9f)), 0, &cone);
            prev = p;
        }
    }
    Glints(cv, 50, h * 0.1f, h * 0.8f, Hex(0xffa040), 33, h * 0.003f);
    Ridge(cv, h * 0.95f, h * 0.08f, 0.012f, 32, Paint::Of(Hex(0x1a0e12)));
}

// Distance is shown by layers and by size: pointed peaks with snow, two dry ridges, boulders that
// shrink higher up the picture, and grass along the bottom edge.
void RockBackground(Canvas& cv)
{
    const float w = float(cv.W()), h = float(cv.H());
    Sky(cv, Hex(0x5aaee8), Hex(0xd8eef8));
    Sun(cv, {w * 0.18f, h * 0.16f}, h * 0.06f, Hex(0xfff6c8));
    // snowy peaks
    Ridge(cv, h * 0.5f, h * 0.3f, 0.003f, 51, Paint::Of(Hex(0x8a98b0)), 1.3f);
    cv.Paint2D(0, 0, cv.W(), int(h * 0.4f), [&](float x, float y) {
        // Recomputes the outline of the peaks drawn just above to find where the snow lies. The
        // base, height, frequency, seed 51, noise row 0.37, four octaves and sharpness 1.3 must
        // all match that Ridge call and Ridge itself, or the snow comes loose from the mountains.
        const float ridge = h * 0.5f - h * 0.3f * (1.0f - std::fabs(Fbm(x * 0.003f, 0.37f, 51, 4) * 2 - 1) * 1.3f);
        // White is laid only within 0.05 h below the outline. As the pass stops at 0.4 h, lower
        // parts of the ridge stay bare and only the high peaks carry snow.
        return Color{1, 1, 1, y > ridge && y < ridge + h * 0.05f ? 0.85f : 0.0f};
    });
    Ridge(cv, h * 0.66f, h * 0.12f, 0.004f, 52, Paint::Of(Hex(0xb8a860)));
    Ridge(cv, h * 0.8f, h * 0.1f, 0.006f, 53, Paint::Of(Hex(0xa89448)));
    Rng rng(54);
    for (int i = 0; i < 16; ++i) {
        const float x = rng.Uniform(0, w), y = rng.Uniform(h * 0.62f, h * 0.9f);
        // Multiplying the radius by y / h shrinks boulders that lie higher up, and so farther
        // away: the same random 0.09 gives about 0.056 h at y = 0.62 h and 0.081 h at 0.9 h.
        Boulder(cv, {x, y}, h * rng.Uniform(0.03f, 0.09f) * (y / h), Hex(0xc8c4b8), rng.Next());
    }
    Grass(cv, h * 0.99f, Hex(0xc8b060), 55, h * 0.05f);
}

// The cliffs leave a gap from 0.4 w to 0.6 w at the top, and the falls are exactly as wide.
// Changing the width of one means changing the other. The pool is drawn after the falls and hides
// their lower end, and the mist then softens the edge of the pool.
void WaterfallBackground(Canvas& cv)
{
    const float w = float(cv.W()), h = float(cv.H());
    Sky(cv, Hex(0x9ad8f0), Hex(0xe0f4f0));
    // cliffs either side
    for (int side = 0; side < 2; ++side) {
        // x0 is the outer edge of the picture and x1 the inner edge of the cliff, so one polygon
        // serves both sides. Its lower inner corner is drawn back by 0.02 w, which makes each
        // cliff lean away from the water.
        const float x0 = side == 0 ? 0 : w, x1 = side == 0 ? w * 0.4f : w * 0.6f;
        cv.Fill(PolygonShape({{x0, 0}, {x1, 0}, {x1 + (side == 0 ? -w * 0.02f : w * 0.02f), h * 0.7f}, {x0, h}}), kPx,
                Paint::LinearOf({x0, 0}, Hex(0x4a6a4a), {x1, h}, Hex(0x2a4a34)));
        for (int i = 0; i < 5; ++i)
            FernTree(cv, side == 0 ? w * (0.03f + 0.08f * float(i)) : w * (0.97f - 0.08f * float(i)),
                     h * (0.3f + 0.12f * float(i % 3)), h * 0.2f, Hex(0x4a9a3a));
    }
    // the falls
    const Shape falls = BoxShape({w * 0.5f, h * 0.42f}, {w * 0.1f, h * 0.44f}, w * 0.02f);
    cv.Fill(falls, kPx, Paint::LinearOf({0, 0}, Hex(0xd8f4ff), {0, h}, Hex(0x9ad8f4)));
    Rng rng(61);
    for (int i = 0; i < 40; ++i) {
        const float x = w * 0.5f + rng.Uniform(-w * 0.095f, w * 0.095f), y = rng.Uniform(0, h * 0.8f);
        // Streaks may start as low as 0.8 h and run 0.15 h further, past the foot of the falls at
        // 0.86 h. The falls shape is passed as the clip so they end with the water.
        cv.Fill(CapsuleShape({x, y}, {x, y + rng.Uniform(h * 0.05f, h * 0.15f)}, w * 0.002f, w * 0.002f), kPx,
                Paint::Of(Hex(0xffffff, 0.7f)), 0, &falls);
    }
    // pool and mist
    cv.Fill(EllipseShape({w * 0.5f, h * 0.95f}, w * 0.5f, h * 0.14f, 0), kPx,
            Paint::LinearOf({0, h * 0.82f}, Hex(0x5ab0d0), {0, h}, Hex(0x2a6a90)));
    for (int i = 0; i < 6; ++i)
        DrawCloud(cv, w * (0.3f + 0.08f * float(i)), h * 0.84f, w * 0.12f, h * 0.06f, uint32_t(i) + 62,
                  Hex(0xffffff, 0.8f), Hex(0xe8f4f8, 0.8f));
}

// One seascape serves several screens. PostWin swaps in the dusk colours, Win adds rays and
// confetti on top, and every other theme that gets here has the plain day version, told apart only
// by its clouds and birds.
void MenuBackground(Canvas& cv, Theme theme)
{
    const float w = float(cv.W()), h = float(cv.H());
    const bool dusk = theme == Theme::PostWin;
    Sky(cv, dusk ? Hex(0x4a3a7a) : Hex(0x4aa8e8), dusk ? Hex(0xf8a878) : Hex(0xbfe8f8), 0, h * 0.7f);
    // The disc reaches down to 0.75 h, below the horizon at 0.7 h. The water is painted later and
    // covers that part, so the sun appears to sit on the sea.
    Sun(cv, {w * 0.5f, h * 0.66f}, h * 0.09f, dusk ? Hex(0xffc080) : Hex(0xfff4c0));
    // The seed comes from the theme, so each screen gets its own arrangement. The clouds and the
    // birds draw from the same generator; adding a cloud therefore moves all the birds.
    Rng rng(uint64_t(theme) + 70);
    for (int i = 0; i < 6; ++i)
        DrawCloud(cv, rng.Uniform(0, w), rng.Uniform(h * 0.08f, h * 0.45f), w * rng.Uniform(0.12f, 0.22f), h * 0.08f,
                  rng.Next(), Hex(0xffffff, 0.92f), dusk ? Hex(0xf0c8d8, 0.92f) : Hex(0xd8eaf4, 0.92f));
    WaterBand(cv, h * 0.7f, h, dusk ? Hex(0x6a70b0) : Hex(0x3a9ad8), dusk ? Hex(0x2a2a6a) : Hex(0x1a5a98), 71);
    // islands on the horizon
    for (int i = 0; i < 3; ++i) {
        const float cx = w * (0.15f + 0.35f * float(i)), iw = w * (0.1f + 0.03f * float(i % 2));
        cv.Fill(EllipseShape({cx, h * 0.71f}, iw, h * 0.05f, 0), kPx, Paint::Of(dusk ? Hex(0x3a3050) : Hex(0x3a8a4a)),
                0);
        // Covers the lower half of the island with the colour of the water's upper edge, which
        // leaves a straight waterline at 0.71 h. The two colours here have to stay equal to the
        // first pair passed to WaterBand.
        cv.Fill(BoxShape({cx, h * 0.74f}, {iw, h * 0.03f}), kPx, Paint::Of(dusk ? Hex(0x6a70b0) : Hex(0x3a9ad8)));
    }
    // birds in the sky
    for (int i = 0; i < 5; ++i) {
        const Vec c = {rng.Uniform(w * 0.1f, w * 0.9f), rng.Uniform(h * 0.1f, h * 0.4f)};
        const float s = h * 0.012f;
        cv.Fill(CapsuleShape(c + Vec{-s * 2, -s}, c, s * 0.3f, s * 0.3f), kPx, Paint::Of(Hex(0x2a3040, 0.7f)));
        cv.Fill(CapsuleShape(c, c + Vec{s * 2, -s}, s * 0.3f, s * 0.3f), kPx, Paint::Of(Hex(0x2a3040, 0.7f)));
    }
    if (theme == Theme::Win) {
        for (int i = 0; i < 16; ++i) {
            const float a0 = float(i) * 22.5f;
            cv.Fill(PieShape({w * 0.5f, h * 0.66f}, w * 0.5f, w, a0, a0 + 9), kPx, Paint::Of(Hex(0xfff0b0, 0.18f)));
        }
        // Confetti has a generator of its own, so its number can change without moving anything
        // else. The 120 pieces take the four colours in turn, 30 of each.
        Rng conf(77);
        const Color colours[4] = {Hex(0xff5060), Hex(0x50c0ff), Hex(0xffe040), Hex(0x70e070)};
        for (int i = 0; i < 120; ++i)
            cv.Fill(
                BoxShape({conf.Uniform(0, w), conf.Uniform(0, h)}, {h * 0.008f, h * 0.004f}, 1, conf.Uniform(0, 180)),
                kPx, Paint::Of(colours[i % 4]));
    }
}

// The control and options boards: a backdrop with headings where the rows slide.
void BoardBackground(Canvas& cv, Theme theme, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    // Positions below are in world units from the centre of the screen, with y growing downwards.
    // On a picture 1780 wide one unit is 100 pixels, so x = -4.33 falls at 890 - 433 = 457.
    const float unit = w / 17.8f;  // one world unit at the game's zoom
    auto wx = [&](float x) { return w * 0.5f + x * unit; };
    auto wy = [&](float y) { return h * 0.5f + y * unit; };
    Sky(cv, Hex(0x1e3a6a), Hex(0x3a7ab8));
    cv.Paint2D(0, 0, cv.W(), cv.H(), [&](float x, float y) {
        const bool dot = (int(x / 24) + int(y / 24)) % 2 == 0;
        return Color{1, 1, 1, dot ? 0.035f : 0.0f};
    });
    // The text carries up to three lines: the title, the headings parted by "|", and the hint at
    // the bottom. A line that is not there counts as empty, so a short text still gives a whole
    // board.
    const std::vector<std::string> lines = SplitLines(text);
    TextStyle title = TitleStyle(h * 0.075f);
    title.fill = Hex(0xf6c431);
    DrawText(cv, lines.empty() ? "" : lines[0], w * 0.5f, wy(-4.1f), title);
    const std::vector<std::string> heads = Split(lines.size() > 1 ? lines[1] : "", '|');
    TextStyle head = TitleStyle(h * 0.042f);
    if (theme == Theme::Controls) {
        // Three headings at most are drawn, as there are three columns; more are ignored. Each box
        // is 3.4 units wide and the columns are 4.33 apart, which leaves a gap of 0.93.
        const float cols[3] = {-4.33f, 0.0f, 4.33f};
        for (size_t i = 0; i < heads.size() && i < 3; ++i) {
            DrawPanelBox(cv, wx(cols[i]) - unit * 1.7f, wy(-2.75f), wx(cols[i]) + unit * 1.7f, wy(-2.05f),
                         Hex(0x2a4a7a), kInk, unit * 0.3f);
            DrawText(cv, heads[i], wx(cols[i]), wy(-2.4f), head);
        }
        // Centres of the four dark plates. A plate is one unit high and the centres are about 1.17
        // to 1.19 apart, so only a thin gap remains between them; taller plates would soon touch.
        const float rows[4] = {-1.25f, -0.06f, 1.13f, 2.3f};
        for (float r : rows)
            cv.Fill(BoxShape({w * 0.5f, wy(r)}, {unit * 6.2f, unit * 0.5f}, unit * 0.45f), kPx,
                    Paint::Of(Hex(0x0e1e3a, 0.45f)));
    } else {
        // Each option gets one plate with its heading on it, so the number of headings decides how
        // many of the three plates appear. In the other layout the four plates are drawn whatever
        // the text says.
        const float rows[3] = {-1.063f, 0.53f, 2.105f};
        TextStyle label = TitleStyle(h * 0.05f);
        // Labels are set from the side and start at x = -5.4, which is 0.6 units inside the left
        // end of the plate at -6.0.
        label.align = -1;
        for (size_t i = 0; i < heads.size() && i < 3; ++i) {
            cv.Fill(BoxShape({w * 0.5f, wy(rows[i])}, {unit * 6.0f, unit * 0.62f}, unit * 0.5f), kPx,
                    Paint::Of(Hex(0x0e1e3a, 0.45f)));
            DrawText(cv, heads[i], wx(-5.4f), wy(rows[i]), label);
        }
    }
    TextStyle hint = TitleStyle(h * 0.028f);
    hint.outlineWidth = 0;
    hint.fill = Hex(0xdce8ff);
    hint.maxWidth = w * 0.92f;
    DrawText(cv, lines.size() > 2 ? lines[2] : "", w * 0.5f, wy(4.35f), hint);
}

// Shows the text over a starry sky, with a bird in the hat and three dots that grow more opaque
// from left to right: 0.4, 0.7 and 1.0.
void LoadingBackground(Canvas& cv, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    Sky(cv, Hex(0x1a2a4a), Hex(0x3a5a8a));
    Rng rng(90);
    for (int i = 0; i < 60; ++i)
        cv.Fill(StarShape({rng.Uniform(0, w), rng.Uniform(0, h)}, rng.Uniform(1.5f, 4), 0.7f, 4), kPx,
                Paint::Of(Hex(0xffffff, 0.7f)));
    TextStyle t = TitleStyle(h * 0.1f);
    t.fill = Hex(0xf6c431);
    DrawText(cv, text, w * 0.5f, h * 0.4f, t);
    cv.Fill(EllipseShape({w * 0.5f, h * 0.78f}, w * 0.3f, h * 0.02f, 0), kPx, Paint::Of(Hex(0x000000, 0.3f)));
    // The bird's cell has its middle at x 64 and its feet at y 120. Subtracting 64 and 120 times
    // the scale puts the feet at (0.44 w, 0.78 h), level with the centre of the shadow drawn just
    // before. The scale appears in all three places and must change in all three.
    DrawBirdStanding(cv, 1, Xf::At(w * 0.44f - 64 * h * 0.003f, h * 0.78f - 120 * h * 0.003f, h * 0.003f), true, false);
    for (int i = 0; i < 3; ++i)
        cv.Fill(CircleShape({w * (0.58f + 0.04f * float(i)), h * 0.7f}, h * 0.015f), kPx,
                Paint::Of(Hex(0xffffff, 0.4f + 0.3f * float(i))));
}

// The first line of the text is the title and the second the hint, which is drawn over the water.
// Either may be left out. Sky and water share the border at 0.72 h, so move both values together.
void SeaBackground(Canvas& cv, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    Sky(cv, Hex(0x5ab8f0), Hex(0xd0f0fc), 0, h * 0.72f);
    Sun(cv, {w * 0.82f, h * 0.2f}, h * 0.07f, Hex(0xfff4c0));
    WaterBand(cv, h * 0.72f, h, Hex(0x3aa0d8), Hex(0x1a5a98), 81);
    const std::vector<std::string> lines = SplitLines(text);
    // The title stays above the top row of portraits (their tops at y -3.8).
    TextStyle t = TitleStyle(h * 0.062f);
    t.fill = Hex(0xf6c431);
    DrawText(cv, lines.empty() ? "" : lines[0], w * 0.5f, h * 0.055f, t);
    TextStyle hint = TitleStyle(h * 0.032f);
    hint.maxWidth = w * 0.9f;
    DrawText(cv, lines.size() > 1 ? lines[1] : "", w * 0.5f, h * 0.95f, hint);
}

// ---------------------------------------------------------------- arena pieces

struct Surface {
    // Colours of the ground and platforms. The top pair shades the walking surface from its upper
    // to its lower edge; the body pair does the same for the soil or rock beneath it.
    Color top, topDark, body, bodyDark;
};

// Gives the colours of a theme. Waterfall has no case of its own and takes the green default, as
// does any screen theme.
Surface SurfaceOf(Theme t)
{
    switch (t) {
    case Theme::Forest: return {Hex(0x6ac040), Hex(0x3a8a2a), Hex(0x7a5234), Hex(0x4a3020)};
    case Theme::Cave: return {Hex(0x5a6a7a), Hex(0x3a4656), Hex(0x3a3a48), Hex(0x22222c)};
    case Theme::Volcano: return {Hex(0x4a3a3a), Hex(0x2a2020), Hex(0x3a2424), Hex(0x1e1014)};
    case Theme::Rock: return {Hex(0xc8b460), Hex(0x9a8840), Hex(0xb8b2a4), Hex(0x807a70)};
    default: return {Hex(0x5ab04a), Hex(0x3a8a3a), Hex(0x6a7a5a), Hex(0x3a4a3a)};
    }
}

// Paints the soil from 0.22 h downwards, then stones, and then the walking band over the seam.
// Above the band nothing is painted apart from the outline and, on three themes, blades of grass.
void Ground(Canvas& cv, Theme theme)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Surface s = SurfaceOf(theme);
    const float top = h * 0.22f;
    cv.Paint2D(0, int(top), cv.W(), cv.H(), [&](float x, float y) {
        const float n = Fbm(x * 0.02f, y * 0.02f, uint32_t(theme) + 3, 4);
        // Depth gives up to 0.8 of the blend and the noise shifts it by 0.6 for each unit away
        // from 0.5. Halfway down with noise 0.5 the mix is 0.4; with noise 0.7 it is 0.52. The
        // clamp is needed because the sum can leave the range 0 to 1.
        Color c = Mix(s.body, s.bodyDark, std::clamp((y - top) / (h - top) * 0.8f + (n - 0.5f) * 0.6f, 0.0f, 1.0f));
        // The glow starts from nothing at the threshold and grows with the noise, so cracks fade
        // into the rock: noise of 0.76 mixes in 0.3 of the orange.
        if (theme == Theme::Volcano && n > 0.66f) c = Mix(c, Hex(0xff6020), (n - 0.66f) * 3.0f);  // glowing cracks
        return c;
    });
    Rng rng(uint64_t(theme) * 7 + 1);
    for (int i = 0; i < int(w / 60); ++i) {  // stones in the soil
        const Vec c = {rng.Uniform(0, w), rng.Uniform(top + h * 0.2f, h * 0.95f)};
        cv.Fill(EllipseShape(c, h * rng.Uniform(0.04f, 0.08f), h * rng.Uniform(0.025f, 0.05f), rng.Uniform(-20, 20)),
                kPx, Paint::Of(WithAlpha(Shade(s.bodyDark, 1.3f), 0.8f)));
    }
    // the walking surface: a band with a wavy upper edge
    std::vector<Vec> edge;
    // Both ends of the band lie 2 pixels outside the picture, so the ink along its short sides is
    // mostly cut off and adjoining tiles do not show a dark line between them.
    edge.push_back({-2, top + h * 0.14f});
    for (int i = 0; i <= 64; ++i) {
        const float x = w * float(i) / 64.0f;
        // Noise lifts the edge above the line at top and so sets the drawn height of the walking
        // surface. The factor 0.05 h is used again in the gradient below, which begins at that
        // height.
        edge.push_back({x, top - h * 0.05f * Noise(x * 0.03f, 1.0f, uint32_t(theme))});
    }
    edge.push_back({w + 2, top + h * 0.14f});
    const Shape band = PolygonShape(edge);
    cv.Fill(band, kPx, Paint::Of(kInk), 2.5f);
    cv.Fill(band, kPx, Paint::LinearOf({0, top - h * 0.05f}, s.top, {0, top + h * 0.14f}, s.topDark));
    if (theme == Theme::Forest || theme == Theme::Waterfall || theme == Theme::Rock)
        Grass(cv, top + 2, s.top, uint32_t(theme) + 9, h * 0.12f);
}

// Builds a platform from an irregular underside and a rounded slab that covers its upper edge. The
// extras for a theme are clipped to the underside and so keep to its outline. The geyser base
// reuses the same drawing with the volcano colours.
void Platform(Canvas& cv, Theme theme, int variant)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Surface s = SurfaceOf(theme);
    (void)variant;
    // Theme and variant together make the seed, so variants of one platform have different
    // undersides. With a factor of 13, variants 0 to 12 of one theme cannot meet the seeds of the
    // next: the geyser base is 2 * 13 + 2 = 28.
    Rng rng(uint64_t(theme) * 13 + uint64_t(variant));
    // a rocky underside tapering down
    std::vector<Vec> under = {{w * 0.03f, h * 0.32f}};
    for (int i = 1; i < 8; ++i) {
        const float t = float(i) / 8.0f;
        // The sine makes the rock hang lowest in the middle. There the random factor puts the edge
        // between 0.55 + 0.4 * 0.7 = 0.83 and 0.95 of the height, so it stays inside the picture.
        under.push_back({w * (0.03f + 0.94f * t), h * (0.55f + 0.4f * std::sin(t * kPi) * rng.Uniform(0.7f, 1.0f))});
    }
    under.push_back({w * 0.97f, h * 0.32f});
    const Shape body = PolygonShape(under);
    cv.Fill(body, kPx, Paint::Of(kInk), 2.5f);
    cv.Fill(body, kPx, Paint::LinearOf({0, h * 0.3f}, s.body, {0, h}, s.bodyDark));
    if (theme == Theme::Waterfall) {  // mossy logs at the falls
        // Paints brown over the body colours that were just laid down; the ink rim stays because
        // the shape is the same.
        cv.Fill(body, kPx, Paint::LinearOf({0, h * 0.3f}, Hex(0x8a6a44), {0, h}, Hex(0x5a4028)));
        for (int i = 0; i < 4; ++i)
            cv.Fill(CapsuleShape({w * (0.1f + 0.2f * float(i)), h * 0.45f}, {w * (0.2f + 0.2f * float(i)), h * 0.45f},
                                 1.5f, 1.5f),
                    kPx, Paint::Of(Hex(0x4a3020)), 0, &body);
    }
    // The slab spans 0.14 h to 0.46 h and hides the straight top of the underside at 0.32 h. The
    // gradient two lines down uses the same two heights, so change them together.
    const Shape top = BoxShape({w * 0.5f, h * 0.3f}, {w * 0.48f, h * 0.16f}, h * 0.14f);
    cv.Fill(top, kPx, Paint::Of(kInk), 2.5f);
    cv.Fill(top, kPx, Paint::LinearOf({0, h * 0.14f}, Shade(s.top, 1.15f), {0, h * 0.46f}, s.topDark));
    cv.Fill(BoxShape({w * 0.5f, h * 0.2f}, {w * 0.44f, h * 0.03f}, h * 0.03f), kPx, Paint::Of(Hex(0xffffff, 0.3f)));
    if (theme == Theme::Volcano)
        for (int i = 0; i < 3; ++i)
            cv.Fill(CapsuleShape({w * (0.25f + 0.25f * float(i)), h * 0.5f}, {w * (0.3f + 0.25f * float(i)), h * 0.75f},
                                 2, 1),
                    kPx, Paint::Of(Hex(0xff7020, 0.9f)), 0, &body);
}

// The broad end is at the top of the picture and the point at 0.99 h. The corners are uneven on
// purpose of shape only: the tip lies at 0.5 w, but the two sides step inwards at different
// heights.
void Stalagmite(Canvas& cv, int size)
{
    const float w = float(cv.W()), h = float(cv.H());
    (void)size;
    const Shape spike = PolygonShape({{w * 0.06f, h * 0.02f},
                                      {w * 0.94f, h * 0.02f},
                                      {w * 0.8f, h * 0.3f},
                                      {w * 0.66f, h * 0.6f},
                                      {w * 0.54f, h * 0.9f},
                                      {w * 0.5f, h * 0.99f},
                                      {w * 0.44f, h * 0.85f},
                                      {w * 0.3f, h * 0.5f},
                                      {w * 0.18f, h * 0.25f}});
    cv.Fill(spike, kPx, Paint::Of(kInk), 2.5f);
    cv.Fill(spike, kPx, Paint::LinearOf({0, 0}, Hex(0x8a8a98), {w, h}, Hex(0x4a4a58)));
    for (int i = 1; i < 7; ++i) {
        const float y = h * float(i) / 8.0f;
        // Every band is as wide as the picture and relies on the clip to end at the sides of the
        // spike, so the bands narrow with it without any calculation.
        cv.Fill(EllipseShape({w * 0.5f, y}, w * 0.5f, h * 0.008f, 0), kPx, Paint::Of(Hex(0x3a3a48, 0.6f)), 0, &spike);
    }
    cv.Fill(CapsuleShape({w * 0.3f, h * 0.08f}, {w * 0.46f, h * 0.7f}, w * 0.04f, w * 0.015f), kPx,
            Paint::Of(Hex(0xd0e0f0, 0.5f)), 0, &spike);
}

void Lava(const TextureEntry& e, Canvas& out)
{
    // a stream of lava pouring from the top of the cell to the bottom
    const int n = e.Frames();
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const float w = float(cell.W()), h = float(cell.H());
        // Two kinds of time are used here. u runs from 0 to 1 inclusive, so the last frame of a
        // one-off sheet reaches its end state. The phase further down divides by n and stops one
        // step short, so the frame after the last would equal the first.
        const float u = n > 1 ? float(f) / float(n - 1) : 0.0f;
        float y0 = 0, y1 = h;
        float width = w * 0.34f;
        // The argument a picks the part of the flow. With 0 the lower end runs from 0.12 h to the
        // bottom; with 2 the upper end runs down to 0.9 h while the width shrinks to 0.4; any
        // other value keeps the stream at full length.
        if (e.a == 0)  // start: the front runs down
            y1 = h * (0.12f + 0.88f * u);
        else if (e.a == 2) {  // end: the stream thins and its tail runs away
            y0 = h * u * 0.9f;
            width *= 1.0f - 0.6f * u;
        }
        const float phase = float(f) / float(std::max(n, 1));
        std::vector<Vec> left, right;
        for (int i = 0; i <= 16; ++i) {
            const float y = y0 + (y1 - y0) * float(i) / 16.0f;
            // Both edges get the same offset, so the stream sways sideways without changing its
            // width. The spread on the next line widens it from 0.8 of the width at the top of the
            // cell to 1.2 at the bottom.
            const float wob = std::sin(y * 0.05f - phase * 2 * kPi) * w * 0.03f;
            const float spread = width * (0.8f + 0.4f * y / h);
            left.push_back({w * 0.5f - spread * 0.5f + wob, y});
            right.push_back({w * 0.5f + spread * 0.5f + wob, y});
        }
        std::vector<Vec> poly = left;
        poly.push_back({w * 0.5f + left.back().x - w * 0.5f + width * 0.5f, y1 + h * 0.04f});
        // The right side is added from bottom to top. In its original top-down order the outline
        // would cross itself.
        for (auto it = right.rbegin(); it != right.rend(); ++it) poly.push_back(*it);
        const Shape stream = PolygonShape(poly);
        cell.Fill(stream, Xf::At(0, 0, 1), Paint::Of(Hex(0x5a1a0a)), 3);
        // The gradient is tied to the cell and not to the moving ends, so the colour at a given
        // height stays put while the front runs past it.
        cell.Fill(stream, Xf::At(0, 0, 1), Paint::LinearOf({0, 0}, Hex(0xffc040), {0, h}, Hex(0xf05010)));
        // bright blobs moving down the stream
        for (int i = 0; i < 6; ++i) {
            // Six blobs start h / 6 apart and travel one full cell height per cycle, wrapping
            // round at the bottom. Those outside the present stretch of the stream are skipped,
            // and the clip trims the rest.
            const float y = std::fmod(float(i) * h / 6.0f + phase * h, h);
            if (y < y0 || y > y1) continue;
            cell.Fill(EllipseShape({w * 0.5f + std::sin(y * 0.05f) * w * 0.04f, y}, width * 0.2f, h * 0.03f, 0),
                      Xf::At(0, 0, 1), Paint::Of(Hex(0xfff0a0, 0.85f)), 0, &stream);
        }
        if (e.a == 2)  // a cooling crust
            cell.Fill(stream, Xf::At(0, 0, 1), Paint::Of(Hex(0x3a2020, 0.6f * u)));
        // The glow follows the lower end y1: it travels with the front in the starting sheet and
        // rests at the bottom of the cell in the others.
        cell.Fill(CircleShape({w * 0.5f, y1}, width * 0.7f), Xf::At(0, 0, 1),
                  Paint::RadialOf({w * 0.5f, y1}, width * 0.7f, Hex(0xff8020, 0.5f), Hex(0xff4010, 0.0f)));
    });
}

// Draws one frame in a 128-unit cell with the ground at y 120. Kind 0 walks, 1 sleeps, 2 is
// squashed while standing and 3 is squashed while lying down. Walking and sleeping use t, which
// loops; the squash uses u, which ends at rest.
void SheepFrame(Canvas& cell, int kind, int f, int n)
{
    const Xf xf = Xf::At(0, 0, float(cell.W()) / 128.0f);
    const float t = n > 0 ? float(f) / float(n) : 0.0f;
    const float u = n > 1 ? float(f) / float(n - 1) : 0.0f;
    const bool sleeping = kind == 1 || kind == 3;
    float sx = 1, sy = 1, dy = 0;
    if (kind == 2 || kind == 3) {  // squashed by a landing bird, then springing back
        // A swing that dies away. At u = 0.2 k is 0.8, so the body is 0.72 high and 1.2 wide; at u
        // = 0.6 k is -0.4 and it stretches to 1.14 high and 0.9 wide; at u = 1 it is back to
        // normal.
        const float k = std::sin(u * kPi * 2.5f) * (1 - u);
        sy = 1 - 0.35f * k;
        sx = 1 + 0.25f * k;
    }
    if (kind == 0) dy = -2 * std::fabs(std::sin(t * 2 * kPi));
    const float ground = 120;
    // Scales a point about (64, 120), so a squashed sheep gets flatter without leaving the ground.
    // With sy at 0.72 a point at y 82 moves to 120 - 38 * 0.72, about 92.6. Only positions go
    // through here; ellipses must have their radii scaled as well.
    auto P = [&](Vec p) { return Vec{64 + (p.x - 64) * sx, ground + (p.y - ground) * sy + dy}; };
    cell.Fill(EllipseShape({64, 121}, 36, 4, 0), xf, Paint::Of(Hex(0x000000, 0.22f)));
    if (!sleeping) {
        for (int i = 0; i < 4; ++i) {
            // Neighbouring legs are half a cycle apart, so two feet are in the air while the other
            // two are down.
            const float q = t * 2 * kPi + (i % 2 == 0 ? 0 : kPi);
            const float x = 44 + float(i) * 13;
            const Vec a = P({x, 96});
            // The foot is placed directly and not through P, so it holds to the ground while the
            // body bobs. It lifts only while the cosine is positive, which is when the sine
            // carries it towards the head; on the way back it stays down.
            const Vec b = {x + (kind == 0 ? 5 * std::sin(q) : 0),
                           ground - (kind == 0 ? std::max(0.0f, std::cos(q)) * 4 : 0)};
            cell.Fill(CapsuleShape(a, b, 3.5f, 3), xf, Paint::Of(kInk), 1.5f);
            cell.Fill(CapsuleShape(a, b, 3.5f, 3), xf, Paint::Of(Hex(0x3a3440)));
        }
    }
    const float bodyY = sleeping ? 100 : 82;
    Rng rng(5);
    const Shape body = EllipseShape(P({62, bodyY}), 34 * sx, (sleeping ? 20 : 22) * sy, 0);
    cell.Fill(body, xf, Paint::Of(kInk), 1.8f);
    cell.Fill(body, xf, Paint::Of(Hex(0xf4f0e8)));
    for (int i = 0; i < 12; ++i) {  // wool curls
        const float a = float(i) * 30;
        const Vec c = P({62, bodyY}) + Rotate({0, -1}, a) * 0.0f +
                      Vec{std::sin(a * kPi / 180) * 30 * sx, -std::cos(a * kPi / 180) * 18 * sy};
        cell.Fill(CircleShape(c, 9), xf, Paint::Of(kInk), 1.5f);
        cell.Fill(CircleShape(c, 9), xf, Paint::RadialOf(c + Vec{-3, -3}, 12, Hex(0xffffff), Hex(0xe0dad0)));
    }
    cell.Fill(EllipseShape(P({62, bodyY}), 28 * sx, 15 * sy, 0), xf, Paint::Of(Hex(0xf8f4ec)));
    // head
    const Vec head = P({sleeping ? 98.0f : 98.0f, sleeping ? 100.0f : 70.0f});
    const Shape face = EllipseShape(head, 12, 15, sleeping ? 70 : 20);
    cell.Fill(face, xf, Paint::Of(kInk), 1.8f);
    cell.Fill(face, xf, Paint::Of(Hex(0x3a3440)));
    cell.Fill(EllipseShape(head + Vec{-8, -8}, 7, 3.5f, -30), xf, Paint::Of(Hex(0x3a3440)));
    cell.Fill(CircleShape(head + Vec{-2, -12}, 7), xf, Paint::Of(Hex(0xf4f0e8)));
    const Vec eye = head + Vec{4, -2};
    // Only the undisturbed sleeper has a closed eye and rising letters. Kind 3 goes to the next
    // branch, so a sheep that is landed on keeps its lying pose but opens its eye wide.
    if (sleeping && kind == 1) {
        cell.Fill(CapsuleShape(eye + Vec{-3, 0}, eye + Vec{3, 0}, 1, 1), xf, Paint::Of(Hex(0xffffff)));
        for (int i = 0; i < 3; ++i) {  // z z z
            const float k = std::fmod(t + float(i) / 3.0f, 1.0f);
            TextStyle z = TitleStyle(7 + 5 * k);
            z.outlineWidth = 1.2f;
            // DrawText is given no transform, so the local position is multiplied by the cell
            // scale here. The letters are a third of a cycle apart and drift up and to the right
            // as they grow.
            DrawText(cell, "z", (104 + 14 * k) * xf.Scale(), (66 - 40 * k) * xf.Scale(), z);
        }
    } else if (kind >= 2) {
        cell.Fill(CircleShape(eye, 3.4f), xf, Paint::Of(Hex(0xffffff)));
        cell.Fill(CircleShape(eye, 1.6f), xf, Paint::Of(kInk));
        // The star shrinks and fades to nothing by the last frame, in step with the bounce, so the
        // sheet can be followed by a calm one without a jump.
        cell.Fill(StarShape({64, 50 + dy}, 9 * (1 - u), 3 * (1 - u), 5), xf, Paint::Of(Hex(0xffe040, 1 - u)));
    } else {
        cell.Fill(CircleShape(eye, 2.6f), xf, Paint::Of(Hex(0xffffff)));
        cell.Fill(CircleShape(eye + Vec{0.6f, 0}, 1.4f), xf, Paint::Of(kInk));
    }
}

// Drawn facing right in a grid 256 units wide. The wings go down first so the body covers their
// roots. Every motion is a sine over one whole turn of t, so the sheet closes into a loop.
void Dragonfly(const TextureEntry& e, Canvas& out)
{
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = Xf::At(0, 0, float(cell.W()) / 256.0f);
        const float t = float(f) / float(e.Frames());
        const float flap = std::sin(t * 2 * kPi);
        // wings: two pairs, beating
        for (int pair = 0; pair < 2; ++pair) {
            const float x = 120 + float(pair) * 26;
            const float ang = 25 * flap + float(pair) * 12;
            for (int side = 0; side < 2; ++side) {
                const float s = side == 0 ? -1.0f : 1.0f;
                // The sign s mirrors both the position and the angle about y 64, which keeps the
                // upper and lower wings in step. The second pair is turned 12 degrees further than
                // the first.
                const Shape wing = EllipseShape({x - 6, 64 + s * 26}, 44, 10, s * (70 - ang));
                cell.Fill(wing, xf, Paint::Of(Hex(0x2a4a5a, 0.6f)), 1);
                cell.Fill(wing, xf, Paint::LinearOf({x, 40}, Hex(0xe0f8ff, 0.55f), {x, 90}, Hex(0x9ad8ff, 0.35f)));
            }
        }
        // the long body the birds ride on
        for (int i = 0; i < 9; ++i) {
            // Each segment lags the next by half a radian, so a small wave of 1.5 units runs along
            // the body. It is kept low because the body is what the birds ride on.
            const Vec c = {40 + float(i) * 12, 66 + std::sin(float(i) * 0.5f + t * 2 * kPi) * 1.5f};
            const Shape seg = EllipseShape(c, 8, 7 - float(i) * 0.2f, 0);
            cell.Fill(seg, xf, Paint::Of(kInk), 1.5f);
            cell.Fill(seg, xf, Paint::LinearOf({c.x, c.y - 7}, Hex(0x4ad0c0), {c.x, c.y + 7}, Hex(0x1a6a8a)));
        }
        const Shape thorax = EllipseShape({158, 64}, 18, 12, 0);
        cell.Fill(thorax, xf, Paint::Of(kInk), 1.5f);
        cell.Fill(thorax, xf, Paint::LinearOf({158, 52}, Hex(0x5ae0a0), {158, 76}, Hex(0x1a7a6a)));
        const Shape head = CircleShape({184, 62}, 13);
        cell.Fill(head, xf, Paint::Of(kInk), 1.5f);
        cell.Fill(head, xf, Paint::Of(Hex(0x3ab090)));
        cell.Fill(CircleShape({190, 56}, 8), xf, Paint::Of(Hex(0x1a3050)));
        cell.Fill(CircleShape({187, 53}, 3), xf, Paint::Of(Hex(0xffffff, 0.9f)));
        for (int i = 0; i < 3; ++i)
            cell.Fill(CapsuleShape({150 + float(i) * 10, 74}, {146 + float(i) * 12, 88}, 1.5f, 1), xf, Paint::Of(kInk));
    });
}

// All icons share the island, the ripples and the name; the switch adds what stands on the island.
// Each motion below makes a whole number of cycles over the sheet, or fades out before it wraps,
// so the loop has no visible jump.
void MapIcon(const TextureEntry& e, Canvas& out)
{
    // Must be 0 to 5: it picks the case below and is also the index into the six land colours,
    // which is not checked.
    const int kind = e.a;
    const bool glow = e.b != 0;
    const int n = e.Frames();
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = Xf::At(0, 0, float(cell.W()) / 128.0f);
        const float t = float(f) / float(n);
        const Vec c = {64, 62};
        if (glow) cell.Fill(CircleShape(c, 62), xf, Paint::RadialOf(c, 62, Hex(0xfff0a0, 0.75f), Hex(0xffd040, 0.0f)));
        // water ripples round the island
        for (int i = 0; i < 2; ++i) {
            // Two rings run half a cycle apart. Each grows and fades as k goes to 1, so it is
            // already invisible when it jumps back to its small size.
            const float k = std::fmod(t + float(i) * 0.5f, 1.0f);
            const Shape ring = EllipseShape({64, 80}, 44 + 12 * k, 18 + 6 * k, 0);
            cell.FillMinus(ring, EllipseShape({64, 80}, 42 + 12 * k, 16.5f + 6 * k, 0), xf,
                           Paint::Of(Hex(0xffffff, 0.7f * (1 - k))));
        }
        const Shape sand = EllipseShape({64, 78}, 44, 17, 0);
        cell.Fill(sand, xf, Paint::Of(kInk), 2);
        cell.Fill(sand, xf, Paint::Of(Hex(0xf0d890)));
        const Color land[6] = {Hex(0x9a6ad0), Hex(0x4aa040), Hex(0x6a6a74),
                               Hex(0x5a3a34), Hex(0xc8b460), Hex(0x3a9a4a)};
        const Shape hill = EllipseShape({64, 70}, 36, 18, 0);
        cell.Fill(hill, xf, Paint::Of(kInk), 2);
        cell.Fill(hill, xf, Paint::LinearOf({64, 52}, Shade(land[kind], 1.2f), {64, 88}, Shade(land[kind], 0.8f)));
        switch (kind) {
        case 0: {  // random: a question mark with sparkles going round
            TextStyle q = TitleStyle(46);
            q.fill = Hex(0xffe060);
            DrawText(cell, "?", 64 * xf.Scale(), 50 * xf.Scale(), q);
            for (int i = 0; i < 3; ++i) {
                // The stars stand 120 degrees apart and make one full turn over the sheet, ending
                // where they began.
                const Vec s = Vec{64, 50} + Rotate({0, -34}, (t + float(i) / 3.0f) * 360.0f);
                cell.Fill(StarShape(s, 7, 2, 4), xf, Paint::Of(Hex(0xffffff)));
            }
            break;
        }
        case 1:  // forest: trees swaying
            for (int i = 0; i < 4; ++i) {
                const float x = 40 + float(i) * 16, sway = 2 * std::sin(t * 2 * kPi + float(i));
                cell.Fill(CapsuleShape({x, 72}, {x + sway, 50}, 2.5f, 2), xf, Paint::Of(Hex(0x5a3a1a)));
                cell.Fill(CircleShape({x + sway, 44 - float(i % 2) * 4}, 11), xf, Paint::Of(kInk), 1.5f);
                cell.Fill(CircleShape({x + sway, 44 - float(i % 2) * 4}, 11), xf, Paint::Of(Hex(0x3a8a3a)));
            }
            break;
        case 2: {  // caves: a dark mouth with glow-worms blinking
            cell.Fill(EllipseShape({64, 66}, 16, 12, 0), xf, Paint::Of(Hex(0x10141c)), 0, &hill);
            for (int i = 0; i < 5; ++i) {
                // The extra factor of 2 gives two blinks per loop. It has to stay a whole number,
                // or the lights would jump when the sheet restarts. The 1.3 shifts each light so
                // they do not blink together.
                const float on = 0.5f + 0.5f * std::sin(t * 2 * kPi * 2 + float(i) * 1.3f);
                cell.Fill(CircleShape({56 + float(i) * 4, 62 + float(i % 2) * 4}, 1.6f), xf,
                          Paint::Of(Hex(0x7ff8e8, on)));
            }
            break;
        }
        case 3: {  // volcano: a cone puffing smoke
            const Shape cone = PolygonShape({{36, 74}, {56, 38}, {72, 38}, {92, 74}});
            cell.Fill(cone, xf, Paint::Of(kInk), 2);
            cell.Fill(cone, xf, Paint::Of(Hex(0x6a3a30)));
            cell.Fill(EllipseShape({64, 38}, 8, 3, 0), xf, Paint::Of(Hex(0xffa030)));
            for (int i = 0; i < 3; ++i) {
                // Puffs are a third of a cycle apart. Each rises from y 30 to 6 while growing and
                // fading out, so its return to the crater is not seen.
                const float k = std::fmod(t + float(i) / 3.0f, 1.0f);
                cell.Fill(CircleShape({64 + 10 * k, 30 - 24 * k}, 5 + 6 * k), xf,
                          Paint::Of(Hex(0x8a8088, 0.85f * (1 - k))));
            }
            break;
        }
        case 4: {  // rocks: boulders and a hopping sheep
            for (int i = 0; i < 3; ++i) {
                const Shape b = EllipseShape({44 + float(i) * 18, 58 + float(i % 2) * 4}, 11, 9, 0);
                cell.Fill(b, xf, Paint::Of(kInk), 1.5f);
                cell.Fill(b, xf, Paint::Of(Hex(0xd0ccc0)));
            }
            // The absolute value turns one sine wave into two hops per loop, both starting from
            // the ground.
            const float hop = std::fabs(std::sin(t * 2 * kPi)) * 8;
            cell.Fill(EllipseShape({84, 50 - hop}, 8, 6, 0), xf, Paint::Of(kInk), 1.5f);
            cell.Fill(EllipseShape({84, 50 - hop}, 8, 6, 0), xf, Paint::Of(Hex(0xffffff)));
            cell.Fill(CircleShape({92, 48 - hop}, 3), xf, Paint::Of(Hex(0x3a3440)));
            break;
        }
        case 5: {  // falls: a cliff with water pouring down
            const Shape cliff = BoxShape({64, 52}, {16, 20}, 4);
            cell.Fill(cliff, xf, Paint::Of(kInk), 2);
            cell.Fill(cliff, xf, Paint::Of(Hex(0x4a6a4a)));
            const Shape water = BoxShape({64, 58}, {6, 20}, 2);
            cell.Fill(water, xf, Paint::Of(Hex(0xbfeaff)));
            for (int i = 0; i < 3; ++i) {
                // Streaks are 12 units apart and wrap after 36, so on restart each takes the place
                // of another. They begin at y 40 to 76 and the lowest would run past the water's
                // end at 78, which is why the clip is passed.
                const float y = 40 + std::fmod(t * 36 + float(i) * 12, 36.0f);
                cell.Fill(CapsuleShape({62, y}, {62, y + 5}, 1, 1), xf, Paint::Of(Hex(0xffffff)), 0, &water);
            }
            break;
        }
        }
        TextStyle name = TitleStyle(13);
        name.fill = glow ? Hex(0xffe060) : Hex(0xffffff);
        name.outlineWidth = 2.5f;
        DrawText(cell, e.text, 64 * xf.Scale(), 112 * xf.Scale(), name);
    });
}

// A sailing boat trails a wake and rocks; a waiting one bobs and sends out a single fading ring.
// The hull, deck, sail and flag share bx, so they turn as one piece, while the wake and ring use
// the plain transform and stay level on the water.
void Boat(const TextureEntry& e, Canvas& out)
{
    // seen from above, bow pointing up the screen (the game turns the sprite)
    const bool moving = e.a == 1;
    const int n = e.Frames();
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const Xf xf = Xf::At(0, 0, float(cell.W()) / 128.0f);
        const float t = float(f) / float(n);
        const float bob = moving ? 0 : std::sin(t * 2 * kPi) * 1.5f;
        if (moving)
            for (int i = 0; i < 3; ++i) {  // the wake
                const float k = std::fmod(t + float(i) / 3.0f, 1.0f);
                // The narrow end stays by the stern while the far end moves out and back by up to
                // 20 and 26 units and fades. The other side is the same shape mirrored about x 64.
                cell.Fill(PolygonShape({{64 - 6 - 20 * k, 96 + 26 * k}, {64 - 2 - 20 * k, 96 + 26 * k}, {60, 92}}), xf,
                          Paint::Of(Hex(0xffffff, 0.8f * (1 - k))));
                cell.Fill(PolygonShape({{64 + 6 + 20 * k, 96 + 26 * k}, {64 + 2 + 20 * k, 96 + 26 * k}, {68, 92}}), xf,
                          Paint::Of(Hex(0xffffff, 0.8f * (1 - k))));
            }
        else {
            const float k = t;
            const Shape ring = EllipseShape({64, 66}, 30 + 10 * k, 44 + 10 * k, 0);
            cell.FillMinus(ring, EllipseShape({64, 66}, 28 + 10 * k, 42 + 10 * k, 0), xf,
                           Paint::Of(Hex(0xffffff, 0.6f * (1 - k))));
        }
        // the hull rocks as it rides the waves
        const float rock = (moving ? 5.0f : 2.5f) * std::sin(t * 2 * kPi);
        // Turns the boat about (64, 64): the centre is moved to the origin, rotated, and moved
        // back before the cell scale is applied. Without the shift the boat would swing about the
        // corner of the cell. The rocking reaches 5 degrees under way and 2.5 at rest.
        const Xf bx = xf.Then(Xf::At(64, 64, 1, rock)).Then(Xf::At(-64, -64, 1));
        const Shape hull = PolygonShape({{64, 20 + bob},
                                         {80, 44 + bob},
                                         {82, 92 + bob},
                                         {74, 104 + bob},
                                         {54, 104 + bob},
                                         {46, 92 + bob},
                                         {48, 44 + bob}});
        cell.Fill(hull, bx, Paint::Of(kInk), 2.5f);
        cell.Fill(hull, bx, Paint::LinearOf({48, 0}, Hex(0xc8884a), {80, 0}, Hex(0x8a5428)));
        const Shape deck = PolygonShape({{64, 30 + bob},
                                         {75, 48 + bob},
                                         {76, 90 + bob},
                                         {70, 98 + bob},
                                         {58, 98 + bob},
                                         {52, 90 + bob},
                                         {53, 48 + bob}});
        cell.Fill(deck, bx, Paint::Of(Hex(0xe8c890)));
        for (int i = 0; i < 5; ++i)
            cell.Fill(CapsuleShape({54, 50 + float(i) * 10 + bob}, {74, 50 + float(i) * 10 + bob}, 0.7f, 0.7f), bx,
                      Paint::Of(Hex(0xb08a58)), 0, &deck);
        // the sail, swung out to one side
        const float swing = moving ? 16 : 8 + 3 * std::sin(t * 2 * kPi);
        const Shape sail = PolygonShape({{64, 46 + bob}, {64 + swing + 26, 60 + bob}, {64, 84 + bob}});
        cell.Fill(sail, bx, Paint::Of(kInk), 2);
        cell.Fill(sail, bx, Paint::LinearOf({64, 0}, Hex(0xffffff), {90, 0}, Hex(0xd8d0c0)));
        cell.Fill(CircleShape({64, 60 + bob}, 3.5f), bx, Paint::Of(Hex(0x5a3a1a)));
        // a little flag on the bow
        cell.Fill(PolygonShape({{64, 22 + bob}, {74, 18 + bob}, {64, 14 + bob}}), bx, Paint::Of(Hex(0xe84a3a)));
    });
}

// A chart built from the back: noisy water, grid, wave marks, rocks and the border last, so marks
// that fall near the edge are covered by the parchment.
void SeaMap(Canvas& cv)
{
    const float w = float(cv.W()), h = float(cv.H());
    cv.Paint2D(0, 0, cv.W(), cv.H(), [&](float x, float y) {
        const float n = Fbm(x * 0.008f, y * 0.008f, 101, 5);
        // Stretches the noise around 0.5 to raise the contrast: 0.5 stays 0.5, while anything
        // below about 0.14 is fully dark and above about 0.86 fully light.
        return Mix(Hex(0x1a6aa8), Hex(0x4ab0e0), std::clamp(n * 1.4f - 0.2f, 0.0f, 1.0f));
    });
    // shallows, a chart grid and wave marks
    for (int i = 1; i < 8; ++i) {
        cv.Fill(BoxShape({w * float(i) / 8.0f, h * 0.5f}, {0.7f, h * 0.5f}), kPx, Paint::Of(Hex(0xffffff, 0.12f)));
        cv.Fill(BoxShape({w * 0.5f, h * float(i) / 8.0f}, {w * 0.5f, 0.7f}), kPx, Paint::Of(Hex(0xffffff, 0.12f)));
    }
    Rng rng(102);
    for (int i = 0; i < 70; ++i) {
        const Vec c = {rng.Uniform(0, w), rng.Uniform(0, h)};
        // The end angle is written past 360 so that it stays greater than the start: the arc goes
        // from 280 through 360 to 440, 160 degrees in all.
        cv.Fill(PieShape(c, 8, 2.2f, 280, 80 + 360), kPx, Paint::Of(Hex(0xffffff, 0.45f)));
    }
    for (int i = 0; i < 8; ++i) {
        const Vec c = {rng.Uniform(0, w), rng.Uniform(0, h)};
        cv.Fill(EllipseShape(c, 10, 6, rng.Uniform(0, 180)), kPx, Paint::Of(Hex(0x6a6a70)));
    }
    // a parchment border
    cv.FillMinus(BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}),
                 BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 14, h * 0.5f - 14}, 10), kPx, Paint::Of(Hex(0xd8b878)));
    // The dark line runs from 12 to 16 pixels inside the edge and so straddles the inner rim of
    // the parchment at 14. The border is in fixed pixels and does not grow with the map; move
    // these insets together.
    cv.FillMinus(BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 12, h * 0.5f - 12}, 12),
                 BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 16, h * 0.5f - 16}, 10), kPx, Paint::Of(Hex(0x6a4a20)));
}

// Everything is measured from the width, including the vertical centre, so the canvas is expected
// to be square.
void Compass(Canvas& cv)
{
    const float w = float(cv.W());
    const Vec c = {w * 0.5f, w * 0.5f};
    cv.Fill(CircleShape(c, w * 0.46f), kPx, Paint::Of(kInk));
    cv.Fill(CircleShape(c, w * 0.43f), kPx, Paint::Of(Hex(0xf4e8c8)));
    cv.Fill(RingShape(c, w * 0.36f, 2), kPx, Paint::Of(Hex(0x8a6a3a)));
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * 90;
        cv.Fill(PolygonShape(
                    {c + Rotate({0, -w * 0.34f}, a), c + Rotate({w * 0.06f, 0}, a), c + Rotate({-w * 0.06f, 0}, a)}),
                kPx, Paint::Of(i == 0 ? Hex(0xd83a34) : Hex(0x3a3a48)));
        // The pale points are turned 45 degrees from the main ones and are shorter, 0.2 w against
        // 0.34 w. Only the first main point is red, the one under the N.
        cv.Fill(PolygonShape({c + Rotate({0, -w * 0.2f}, a + 45), c + Rotate({w * 0.04f, 0}, a + 45),
                              c + Rotate({-w * 0.04f, 0}, a + 45)}),
                kPx, Paint::Of(Hex(0x8a7a5a)));
    }
    cv.Fill(CircleShape(c, w * 0.04f), kPx, Paint::Of(Hex(0xf6c431)));
    const char* marks[4] = {"N", "E", "S", "W"};
    TextStyle t = BodyStyle(w * 0.08f);
    t.bold = 0.09f;
    for (int i = 0; i < 4; ++i) {
        // The letters sit halfway between the inner ring at 0.36 w and the rim of the face at 0.43
        // w. Only their positions are turned; the letters stay upright.
        const Vec p = c + Rotate({0, -w * 0.395f}, float(i) * 90);
        DrawText(cv, marks[i], p.x, p.y, t);
    }
}

// The cloth and the bird on it are painted a single time into their own canvas. Each frame then
// copies it with every column moved up or down and shaded, so the drawing stays the same and only
// the wave changes.
void Flag(const TextureEntry& e, Canvas& out)
{
    // draw the cloth flat once, then ripple it column by column for every frame
    const int bird = e.a;
    const int cw = e.cellW, ch = e.cellH;
    Canvas cloth(cw, ch);
    const float poleX = float(cw) * 0.12f;
    // The cloth spans 0.08 to 0.62 of the cell height. The ripple moves it by at most 0.05, so it
    // stays inside the cell: for a height of 100 it covers 8 to 62 and can reach 3 to 67.
    const float x0 = poleX + 2, x1 = float(cw) * 0.96f, y0 = float(ch) * 0.08f, y1 = float(ch) * 0.62f;
    cloth.Fill(BoxShape({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, 2), kPx,
               Paint::Of(Shade(BirdSignature(bird), 1.1f)));
    cloth.Fill(BoxShape({(x0 + x1) * 0.5f, y1 - (y1 - y0) * 0.1f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.1f}), kPx,
               Paint::Of(Shade(BirdColour(bird, 0), 0.9f)));
    const Vec emblem = {(x0 + x1) * 0.5f, (y0 + y1) * 0.46f};
    cloth.Fill(CircleShape(emblem, (y1 - y0) * 0.36f), kPx, Paint::Of(Hex(0xffffff)));
    DrawBirdBust(cloth, bird, emblem, (y1 - y0) * 0.32f, true);
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const float t = float(f) / float(e.Frames());
        cell.Fill(CapsuleShape({poleX, 2}, {poleX, float(ch) - 2}, 2.2f, 2.2f), kPx, Paint::Of(Hex(0x5a4030)));
        cell.Fill(CircleShape({poleX, 3}, 3.5f), kPx, Paint::Of(Hex(0xf6c431)));
        for (int x = int(x0); x < int(x1); ++x) {
            const float along = (float(x) - x0) / (x1 - x0);
            // The cloth holds 1.2 waves, which travel away from the pole. Time adds exactly one
            // turn over the sheet, so the flag loops.
            const float phase = along * 2.4f * kPi - t * 2 * kPi;
            // Multiplying by the distance along the cloth keeps it still at the pole and lets it
            // move most at the free end.
            const float dy = std::sin(phase) * along * float(ch) * 0.05f;
            // The cosine runs a quarter wave ahead of the shift, so the light falls on the slopes
            // of the folds. It ranges from 0.65 to 1.05, and the part above 1 is why the colours
            // are capped below.
            const float light = 0.85f + 0.2f * std::cos(phase);
            for (int y = 0; y < ch; ++y) {
                // Goes through the target rows and looks up the source row for each. Doing it the
                // other way round could leave empty rows where rounding skips one.
                const int sy = int(std::lround(float(y) - dy));
                if (sy < 0 || sy >= ch) continue;
                const float* p = cloth.Px(x, sy);
                if (p[3] <= 0) continue;
                const float a = p[3];
                // Divides by alpha to get the plain colour back before the light is applied, then
                // passes alpha separately. The test for zero alpha above has to stay ahead of it,
                // as it also guards this division.
                cell.Blend(x, y,
                           {std::min(p[0] / a * light, 1.0f), std::min(p[1] / a * light, 1.0f),
                            std::min(p[2] / a * light, 1.0f), a},
                           1);
            }
        }
    });
}

// The medal grows into place while the rays turn and brighten and a shine crosses it. All parts
// are measured from the centre c and the radius r, so the growth needs to be worked out only once.
void Medal(const TextureEntry& e, Canvas& out)
{
    const int n = e.Frames();
    ForEachFrame(e, out, [&](int f, Canvas& cell) {
        const float w = float(cell.W()), h = float(cell.H());
        const float u = n > 1 ? float(f) / float(n - 1) : 0.0f;
        // Grows from 0.4 to full size at u = 0.4, since 0.4 + 0.4 * 1.5 = 1. From u = 0.6 on it
        // pulses by up to 3 percent.
        const float s = std::min(0.4f + u * 1.5f, 1.0f) * (u < 0.6f ? 1.0f : 1.0f + 0.03f * std::sin(u * 20));
        // Low on the right, beside the winner's portrait: the frame covers the
        // whole screen, and the banner and the bird stay in view.
        const Vec c = {w * 0.744f, h * 0.79f};
        const float r = h * 0.145f * s;
        for (int i = 0; i < 12; ++i) {
            // Over the sheet the rays turn by 30 degrees, which is exactly the space between two
            // of them.
            const float a0 = float(i) * 30 + u * 30;
            cell.Fill(PieShape(c, r * 1.4f, r * 1.6f, a0, a0 + 10), kPx, Paint::Of(Hex(0xfff0b0, 0.35f * u)));
        }
        // ribbon
        cell.Fill(PolygonShape({c + Vec{-r * 0.9f, -r * 2.4f}, c + Vec{-r * 0.3f, -r * 2.4f},
                                c + Vec{r * 0.2f, -r * 0.6f}, c + Vec{-r * 0.3f, -r * 0.5f}}),
                  kPx, Paint::Of(Hex(0x2a5ab8)));
        cell.Fill(PolygonShape({c + Vec{r * 0.9f, -r * 2.4f}, c + Vec{r * 0.3f, -r * 2.4f},
                                c + Vec{-r * 0.2f, -r * 0.6f}, c + Vec{r * 0.3f, -r * 0.5f}}),
                  kPx, Paint::Of(Hex(0xd83a34)));
        const Shape disc = CircleShape(c, r);
        cell.Fill(disc, kPx, Paint::Of(kInk), 4);
        cell.Fill(disc, kPx, Paint::RadialOf(c + Vec{-r * 0.3f, -r * 0.3f}, r * 1.5f, Hex(0xfff0a0), Hex(0xd89a20)));
        cell.Fill(RingShape(c, r * 0.8f, r * 0.06f), kPx, Paint::Of(Hex(0xb87a10)));
        cell.Fill(StarShape(c, r * 0.55f, r * 0.24f, 5), kPx, Paint::Of(Hex(0xfff8d0)));
        // a shine sweeping over it
        const float sx = c.x - r * 1.5f + u * r * 3;
        // A slanted strip, clipped to the disc. At u = 0 it lies wholly to the left of the medal
        // and at u = 1 wholly to the right, so neither the first nor the last frame shows it.
        cell.Fill(PolygonShape(
                      {{sx, c.y - r}, {sx + r * 0.25f, c.y - r}, {sx - r * 0.25f, c.y + r}, {sx - r * 0.5f, c.y + r}}),
                  kPx, Paint::Of(Hex(0xffffff, 0.6f)), 0, &disc);
    });
}

// Each picture reuses the backgrounds above where it can and adds birds and the hat. The caption
// is laid over all of them at the end. Any index other than 0 to 4 gives the closing picture.
void CutscenePanel(Canvas& cv, int index, const std::string& caption)
{
    const float w = float(cv.W()), h = float(cv.H());
    // A bird's 128-unit cell is made 0.55 of the panel height. At a height of 720 that is a scale
    // of about 3.1 and a cell of 396 pixels.
    const float k = h / 128.0f * 0.55f;  // bird scale
    auto bird = [&](int b, float x, float ground, float scale, bool hat, bool cheer, bool mirror = false) {
        // Puts the bird's feet at (x, ground), from local x 64 and y 120. A mirrored bird extends
        // to the left of its origin, so the offset of 64 changes sign to keep it centred on x. The
        // last argument gives the birds different frame numbers, so they need not share one pose.
        DrawBirdStanding(cv, b, Xf::At(x + (mirror ? 64 : -64) * scale, ground - 120 * scale, scale, 0, mirror), hat,
                         cheer, index * 3 + b);
    };
    switch (index) {
    case 0: {  // islands at dawn and the glowing Tipare on a rock
        Sky(cv, Hex(0x3a3a7a), Hex(0xf8b880), 0, h * 0.65f);
        Sun(cv, {w * 0.5f, h * 0.62f}, h * 0.1f, Hex(0xffd8a0));
        WaterBand(cv, h * 0.65f, h, Hex(0x6a70b0), Hex(0x2a3a6a), 201);
        Boulder(cv, {w * 0.5f, h * 0.7f}, h * 0.14f, Hex(0x6a6070), 202);
        cv.Fill(CircleShape({w * 0.5f, h * 0.5f}, h * 0.2f), kPx,
                Paint::RadialOf({w * 0.5f, h * 0.5f}, h * 0.2f, Hex(0xfff0a0, 0.8f), Hex(0xfff0a0, 0.0f)));
        DrawTipare(cv, Xf::At(w * 0.5f, h * 0.55f, h * 0.0016f), false);
        break;
    }
    case 1:  // seven birds watching the glow from a hill
        Sky(cv, Hex(0x5aa8e8), Hex(0xd8f0f8));
        cv.Fill(CircleShape({w * 0.85f, h * 0.2f}, h * 0.22f), kPx,
                Paint::RadialOf({w * 0.85f, h * 0.2f}, h * 0.22f, Hex(0xfff0a0, 0.9f), Hex(0xfff0a0, 0.0f)));
        DrawTipare(cv, Xf::At(w * 0.85f, h * 0.2f, h * 0.0009f), false);
        Ridge(cv, h * 0.8f, h * 0.1f, 0.006f, 211, Paint::Of(Hex(0x5aa040)));
        // The row ends at 0.76 w, which leaves the right side free for the glowing hat at 0.85 w.
        for (int b = 0; b < 7; ++b) bird(b, w * (0.1f + 0.11f * float(b)), h * 0.84f, k * 0.9f, false, false);
        break;
    case 2:  // everyone running for it
        ForestBackground(cv);
        cv.Fill(BoxShape({w * 0.5f, h * 0.95f}, {w * 0.5f, h * 0.06f}), kPx, Paint::Of(Hex(0x4a8a2a)));
        for (int b = 0; b < 7; ++b) {
            // Each runner is drawn on its own layer and then laid over the picture with its
            // streak. The next bird comes later and covers the streak behind it wherever they
            // overlap.
            Canvas layer(cv.W(), cv.H());
            const float s = k * 0.8f;
            const float x = w * (0.12f + 0.12f * float(b)), ground = h * 0.95f;
            DrawBirdStanding(layer, b, Xf::At(x - 64 * s, ground - 120 * s, s), b == 3, false);
            cv.Draw(layer, 0, 0);
            cv.Fill(CapsuleShape({x - 60 * s, ground - 60 * s}, {x - 100 * s, ground - 60 * s}, 3, 2), kPx,
                    Paint::Of(Hex(0xffffff, 0.7f)));
        }
        break;
    case 3:  // the chase from the forest to the falls
        WaterfallBackground(cv);
        bird(4, w * 0.25f, h * 0.9f, k, false, true);
        bird(5, w * 0.72f, h * 0.88f, k, true, false, true);
        bird(2, w * 0.5f, h * 0.6f, k * 0.8f, false, true);
        break;
    case 4: {  // the hat tumbling from head to head
        VolcanoBackground(cv);
        DrawTipare(cv, Xf::At(w * 0.5f, h * 0.3f, h * 0.0018f, 25), false);
        for (int i = 0; i < 3; ++i)
            cv.Fill(
                StarShape({w * (0.4f + 0.1f * float(i)), h * (0.22f + 0.05f * float(i % 2))}, h * 0.03f, h * 0.008f, 4),
                kPx, Paint::Of(Hex(0xffffff)));
        bird(0, w * 0.3f, h * 0.9f, k, false, true);
        bird(6, w * 0.7f, h * 0.9f, k, false, true, true);
        break;
    }
    default:  // who will wear it?
        MenuBackground(cv, Theme::Win);
        DrawTipare(cv, Xf::At(w * 0.5f, h * 0.38f, h * 0.0028f), false);
        // The last three birds are mirrored, so the two ends of the row are turned in opposite
        // directions.
        for (int b = 0; b < 7; ++b) bird(b, w * (0.08f + 0.14f * float(b)), h * 0.86f, k * 0.8f, false, true, b >= 4);
        break;
    }
    // caption along the bottom
    TextStyle t = TitleStyle(h * 0.05f);
    t.maxWidth = w * 0.9f;
    // Dark enough that the water's dashes and the scenery do not run through the words.
    cv.Fill(BoxShape({w * 0.5f, h * 0.94f}, {w * 0.5f, h * 0.06f}), kPx, Paint::Of(Hex(0x0c0a14, 0.85f)));
    DrawText(cv, caption, w * 0.5f, h * 0.94f, t);
}

// One layer of sea; back chooses the darker colours and eight waves instead of six. The area above
// the wave line is left unpainted, so layers can be stacked.
void WaterStrip(Canvas& cv, int back)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Color top = back ? Hex(0x2a80c0) : Hex(0x4ab8e8);
    const Color bottom = back ? Hex(0x1a4a88) : Hex(0x1a6aa8);
    // waves whose period divides the width, so the strip tiles
    const int waves = back ? 8 : 6;
    std::vector<Vec> pts = {{0, h}};
    for (int i = 0; i <= 128; ++i) {
        const float x = w * float(i) / 128.0f;
        // The line ends at the same height and slope as it starts, because the number of waves is
        // whole. Only then can strips be placed side by side without a step.
        pts.push_back({x, h * 0.3f + h * 0.12f * std::sin(x / w * float(waves) * 2 * kPi)});
    }
    pts.push_back({w, h});
    const Shape sea = PolygonShape(pts);
    cv.Fill(sea, kPx, Paint::LinearOf({0, h * 0.2f}, top, {0, h}, bottom));
    for (int i = 0; i < waves; ++i) {
        const float x = (float(i) + 0.25f) * w / float(waves);
        cv.Fill(EllipseShape({x, h * 0.22f}, w / float(waves) * 0.18f, h * 0.04f, 0), kPx,
                Paint::Of(Hex(0xffffff, 0.8f)));
    }
}

}  // namespace

// Six puffs in a row across w, largest in the middle: the sine gives about 0.54 h at the ends and
// 0.79 h at the centre, before the random factor. The same seed and sizes give the same cloud.
void DrawCloud(Canvas& cv, float cx, float cy, float w, float h, uint32_t seed, const Color& lit, const Color& dark)
{
    Rng rng(seed);
    const int puffs = 6;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < puffs; ++i) {
            const float t = (float(i) + 0.5f) / float(puffs);
            const float x = cx - w * 0.5f + w * t;
            const float r = h * (0.45f + 0.35f * std::sin(t * kPi)) * rng.Uniform(0.85f, 1.1f);
            const Vec c = {x, cy - r * 0.35f};
            // All shadows are laid down before any lit puff. In a single pass the shadow of one
            // puff would darken the lit face of its neighbour. The radii keep coming from the same
            // generator, so the two passes do not match exactly.
            if (pass == 0)
                cv.Fill(CircleShape(c + Vec{0, h * 0.12f}, r), kPx, Paint::Of(dark));
            else
                cv.Fill(CircleShape(c, r * 0.92f), kPx,
                        Paint::RadialOf(c + Vec{-r * 0.3f, -r * 0.4f}, r * 1.5f, lit, dark));
        }
}

// Picks the painter from the entry's art and passes on its arguments, whose meaning depends on the
// piece: a theme, a variant, a bird or a phase. Animated pieces get the whole entry because they
// need the sheet grid; still ones get only the canvas. An art that is not listed leaves the canvas
// untouched.
void PaintScenery(const TextureEntry& e, Canvas& out)
{
    const float w = float(out.W()), h = float(out.H());
    switch (e.art) {
    case Art::Background:
        switch (Theme(e.a)) {
        case Theme::Forest: ForestBackground(out); return;
        case Theme::Cave: CaveBackground(out); return;
        case Theme::Volcano: VolcanoBackground(out); return;
        case Theme::Rock: RockBackground(out); return;
        case Theme::Waterfall: WaterfallBackground(out); return;
        case Theme::Controls:
        case Theme::Options: BoardBackground(out, Theme(e.a), e.text); return;
        case Theme::Loading: LoadingBackground(out, e.text); return;
        case Theme::Sea: SeaBackground(out, e.text); return;
        // Takes every theme without a background of its own: Menu, Win, PostWin, Splash, Credits
        // and HowTo.
        default: MenuBackground(out, Theme(e.a)); return;
        }
    case Art::Ground: Ground(out, Theme(e.a)); return;
    case Art::Platform: Platform(out, Theme(e.a), e.b); return;
    case Art::Cloud: {
        // From 2 upwards the cloud is grey ash, below that white. The argument also sets the seed,
        // so each number has its own shape.
        const bool ash = e.a >= 2;
        DrawCloud(out, w * 0.5f, h * 0.62f, w * 0.8f, h * 0.5f, uint32_t(e.a) * 19 + 2,
                  ash ? Hex(0x8a7a80, 0.95f) : Hex(0xffffff), ash ? Hex(0x4a3a44, 0.95f) : Hex(0xd8e8f4));
        return;
    }
    case Art::CurtainCloud: {
        // a bank of cloud filling the square, ragged on the side that meets the other curtain
        const bool left = e.a == 0;
        out.Fill(BoxShape({left ? w * 0.35f : w * 0.65f, h * 0.5f}, {w * 0.35f, h * 0.5f}), kPx,
                 Paint::Of(Hex(0xf4f8fc)));
        // Both curtains use the same seed, so their puffs have equal sizes at equal heights and
        // the two edges mirror each other. The puffs are 0.11 h apart with radii of at least 0.1
        // h, so they overlap and leave no holes.
        Rng rng(77);
        for (int i = 0; i < 9; ++i) {
            const float y = h * (float(i) + 0.5f) / 9.0f;
            const float r = h * rng.Uniform(0.1f, 0.15f);
            const Vec c = {left ? w * 0.7f : w * 0.3f, y};
            out.Fill(CircleShape(c + Vec{0, r * 0.15f}, r), kPx, Paint::Of(Hex(0xd8e4f0)));
            out.Fill(CircleShape(c, r * 0.95f), kPx,
                     Paint::RadialOf(c + Vec{-r * 0.3f, -r * 0.3f}, r * 1.4f, Hex(0xffffff), Hex(0xe4ecf4)));
        }
        return;
    }
    case Art::Stalagmite: Stalagmite(out, e.a); return;
    case Art::DripLedge: {
        const Shape knob = EllipseShape({w * 0.5f, h * 0.3f}, w * 0.45f, h * 0.3f, 0);
        out.Fill(knob, kPx, Paint::Of(kInk), 2);
        out.Fill(knob, kPx, Paint::LinearOf({0, 0}, Hex(0x6a6a78), {0, h * 0.6f}, Hex(0x3a3a48)));
        // The spike starts at 0.55 h, inside the knob that ends at 0.6 h, so the two join without
        // a gap. The drop hangs free below it.
        out.Fill(PolygonShape({{w * 0.42f, h * 0.55f}, {w * 0.58f, h * 0.55f}, {w * 0.5f, h * 0.8f}}), kPx,
                 Paint::Of(Hex(0x5a5a68)));
        out.Fill(CircleShape({w * 0.5f, h * 0.88f}, h * 0.07f), kPx, Paint::Of(Hex(0x9ad8ff)));
        return;
    }
    case Art::GeyserBase:
        Platform(out, Theme::Volcano, 2);
        out.Fill(EllipseShape({w * 0.5f, h * 0.28f}, w * 0.12f, h * 0.08f, 0), kPx, Paint::Of(Hex(0x1a1010)));
        return;
    case Art::GeyserStrip: {
        const Shape col = PolygonShape({{w * 0.3f, 0}, {w * 0.7f, 0}, {w * 0.9f, h}, {w * 0.1f, h}});
        out.Fill(col, kPx, Paint::LinearOf({0, 0}, Hex(0xf0fbff, 0.9f), {0, h}, Hex(0xa8dcf4, 0.7f)));
        Rng rng(5);
        for (int i = 0; i < 16; ++i) {
            const float x = rng.Uniform(w * 0.25f, w * 0.75f), y = rng.Uniform(0, h);
            out.Fill(CapsuleShape({x, y}, {x, y + h * 0.1f}, 2, 1.5f), kPx, Paint::Of(Hex(0xffffff, 0.8f)), 0, &col);
        }
        return;
    }
    case Art::GeyserSplash: {
        for (int i = 0; i < 9; ++i) {
            const float a = -80.0f + float(i) * 20.0f;
            const Vec base = {w * 0.5f, h * 0.9f};
            // Jets lose length as they lean: the upright one keeps its full 0.75 h, and those at
            // 80 degrees keep half. The cloud that follows hides the point where they all meet.
            const Vec tip = base + Rotate({0, -h * 0.75f}, a) * (1.0f - std::fabs(a) / 160.0f);
            out.Fill(CapsuleShape(base, tip, w * 0.05f, w * 0.025f), kPx, Paint::Of(Hex(0xf0fbff, 0.9f)));
        }
        DrawCloud(out, w * 0.5f, h * 0.85f, w * 0.7f, h * 0.3f, 9, Hex(0xffffff, 0.9f), Hex(0xd8eef8, 0.9f));
        return;
    }
    case Art::Lava: Lava(e, out); return;
    case Art::LavaPool: {
        const Shape pool = EllipseShape({w * 0.5f, h * 0.55f}, w * 0.48f, h * 0.4f, 0);
        out.Fill(pool, kPx, Paint::Of(Hex(0x2a1414)), 6);
        out.Fill(pool, kPx, Paint::LinearOf({0, h * 0.2f}, Hex(0xffd050), {0, h}, Hex(0xe04010)));
        Rng rng(8);
        for (int i = 0; i < 10; ++i)
            out.Fill(CircleShape({rng.Uniform(w * 0.1f, w * 0.9f), rng.Uniform(h * 0.35f, h * 0.8f)},
                                 h * rng.Uniform(0.04f, 0.08f)),
                     kPx, Paint::Of(Hex(0xfff0a0, 0.8f)), 0, &pool);
        return;
    }
    case Art::Sheep: ForEachFrame(e, out, [&](int f, Canvas& cell) { SheepFrame(cell, e.a, f, e.Frames()); }); return;
    case Art::Dragonfly: Dragonfly(e, out); return;
    case Art::MapIcon: MapIcon(e, out); return;
    case Art::Boat: Boat(e, out); return;
    case Art::SeaMap: SeaMap(out); return;
    case Art::Compass: Compass(out); return;
    case Art::Wave:
        for (int i = 0; i < 3; ++i)
            out.Fill(PieShape({w * (0.25f + 0.25f * float(i)), h * 0.9f}, h * 0.4f, h * 0.12f, 300, 420), kPx,
                     Paint::Of(Hex(0xffffff, 0.9f)));
        return;
    case Art::Buoy: {
        out.Fill(EllipseShape({w * 0.5f, h * 0.85f}, w * 0.45f, h * 0.08f, 0), kPx, Paint::Of(Hex(0xffffff, 0.6f)));
        const Shape body = PolygonShape(
            {{w * 0.2f, h * 0.85f}, {w * 0.35f, h * 0.35f}, {w * 0.65f, h * 0.35f}, {w * 0.8f, h * 0.85f}});
        out.Fill(body, kPx, Paint::Of(kInk), 2.5f);
        out.Fill(body, kPx, Paint::Of(Hex(0xe04a3a)));
        // The stripe is wider than the buoy and is cut to its slanted sides by the clip, so it
        // fits without working out the width at that height.
        out.Fill(BoxShape({w * 0.5f, h * 0.6f}, {w * 0.4f, h * 0.06f}), kPx, Paint::Of(Hex(0xffffff)), 0, &body);
        out.Fill(CapsuleShape({w * 0.5f, h * 0.35f}, {w * 0.5f, h * 0.12f}, 2.5f, 2), kPx, Paint::Of(kInk));
        out.Fill(CircleShape({w * 0.5f, h * 0.1f}, w * 0.1f), kPx, Paint::Of(Hex(0xffe060)));
        out.Fill(CircleShape({w * 0.5f, h * 0.1f}, w * 0.3f), kPx,
                 Paint::RadialOf({w * 0.5f, h * 0.1f}, w * 0.3f, Hex(0xfff0a0, 0.6f), Hex(0xfff0a0, 0.0f)));
        return;
    }
    case Art::Flag: Flag(e, out); return;
    case Art::Medal: Medal(e, out); return;
    case Art::CutscenePanel: CutscenePanel(out, e.a, e.text); return;
    case Art::WaterStrip: WaterStrip(out, e.a); return;
    default: return;
    }
}

}  // namespace ASSETGEN
