// Menus, buttons, pop-ups, pages, the in-match HUD pieces and the screens'
// small pictures. Everything is in pixels of the texture (Xf identity).

#include "tools/assetgen/Painters.h"

#include <algorithm>
#include <sstream>

namespace ASSETGEN {
namespace {

// Paints the flat interface pictures onto a canvas whose size is already fixed by the caller.
// PaintUi is the way in: it switches on the entry's art kind, hands the general-purpose fields a,
// b, c and text to one painter, and each kind gives those fields its own meaning. The painters
// keep no state between calls and work back to front, so a later fill covers an earlier one and
// the order of the calls is part of the picture. Many sizes are fractions of the canvas width and
// height, but some pictures use fixed pixel positions and suit one size only.
const Xf kPx = Xf::At(0, 0, 1);
const Color kCream = Hex(0xfdf8ec);
const Color kCreamDark = Hex(0xeadfc4);
const Color kGold = Hex(0xf6c431);

// Splits "body\n|footer" into the lines before the bar and the footer.
void SplitFooter(const std::string& text, std::vector<std::string>& lines, std::string& footer)
{
    // Empty lines are kept, because BodyLines turns them into gaps. "Title\nFirst\n|Press A" gives
    // the lines Title and First and the footer "Press A". A bar line is taken out wherever it
    // stands, and if there are several the last one wins. Without one the footer keeps the value
    // the caller passed in.
    for (const std::string& l : SplitLines(text)) {
        if (!l.empty() && l[0] == '|')
            footer = l.substr(1);
        else
            lines.push_back(l);
    }
}

// Players count from 1 and the colour table from 0. The clamp comes before the subtraction, so the
// index stays within 0 to 3: player 0 gets the first colour and player 7 the fourth.
Color Player(int p) { return FromRgb(PlayerColours()[size_t(std::clamp(p, 1, 4) - 1)]); }

// "P1" .. "P4". Built by appending: GCC 12 warns (-Wrestrict, a false alarm)
// on a literal + std::string temporary once it is inlined.
std::string PlayerLabel(int p)
{
    std::string label = "P";
    label += std::to_string(p);
    return label;
}

// The corners are given the half-height as radius, which makes both ends full half circles. The
// shape is first shrunk by the outline width and the ink pass then widened by the same amount, so
// the outline stays inside the given rectangle. For 100 by 40 with a line of 4 the half extents
// are 46 by 16 and the radius is 16. The height must exceed twice the line, or the half extent
// turns negative.
void Pill(Canvas& cv, float x0, float y0, float x1, float y1, const Paint& fill, float line)
{
    const float r = (y1 - y0) * 0.5f;
    const Shape s =
        BoxShape({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f - line, (y1 - y0) * 0.5f - line}, r - line);
    // Ink goes first and wider; the fill then covers all but the rim. The other painters build
    // their outlines with the same pair of calls.
    cv.Fill(s, kPx, Paint::Of(kInk), line);
    cv.Fill(s, kPx, fill);
}

// The point is the middle of the cap and size its full side, so neighbours need a pitch above size
// to leave a gap. Callers use 1.05 to 1.1 times size.
void KeyCap(Canvas& cv, float cx, float cy, float size, const std::string& label)
{
    const Shape cap = BoxShape({cx, cy}, {size * 0.5f, size * 0.5f}, size * 0.18f);
    cv.Fill(cap, kPx, Paint::Of(kInk), 2.5f);
    cv.Fill(cap, kPx, Paint::LinearOf({cx, cy - size * 0.5f}, Hex(0xffffff), {cx, cy + size * 0.5f}, Hex(0xd8d4cc)));
    // The darker strip stands for the front edge of the key. For a size of 100 it runs from 26 to
    // 46 below the middle, inside the cap's 50, and the label is moved up by 5 to balance it.
    cv.Fill(BoxShape({cx, cy + size * 0.36f}, {size * 0.42f, size * 0.1f}, size * 0.08f), kPx,
            Paint::Of(Hex(0xb8b2a8)));
    TextStyle t = BodyStyle(size * 0.42f);
    t.maxWidth = size * 0.8f;
    DrawText(cv, label, cx, cy - size * 0.05f, t);
}

void KeyboardIcon(Canvas& cv, float cx, float cy, float w, const Color& tint)
{
    const float h = w * 0.42f;
    const Shape body = BoxShape({cx, cy}, {w * 0.5f, h * 0.5f}, h * 0.16f);
    cv.Fill(body, kPx, Paint::Of(kInk), 3);
    cv.Fill(body, kPx, Paint::Of(Shade(tint, 1.4f)));
    // One key unit is an eleventh of the width. Nine columns starting at 1.1 units put the key
    // centres at 1.1 to 9.1, and the middle row's shift of 0.3 moves them to 1.4 to 9.4, still
    // inside the body.
    const float k = w / 11.0f;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 9; ++col) {
            const float x = cx - w * 0.5f + k * (1.1f + float(col)) + (row == 1 ? k * 0.3f : 0);
            const float y = cy - h * 0.5f + h * (0.24f + 0.26f * float(row));
            // The bottom row keeps only columns 2 to 6, because the space bar belongs there.
            if (row == 2 && (col < 2 || col > 6)) continue;
            cv.Fill(BoxShape({x, y}, {k * 0.38f, k * 0.38f}, k * 0.12f), kPx, Paint::Of(kInk));
        }
    // The bar sits at the height of the third row, since 0.24 + 2 * 0.26 - 0.5 is 0.26, and uses
    // the same ink. It therefore merges with that row's five keys into one long bar; a change to
    // the row spacing has to be made here too.
    cv.Fill(BoxShape({cx, cy + h * 0.26f}, {k * 2.3f, k * 0.38f}, k * 0.12f), kPx, Paint::Of(kInk));
}

void GamepadIcon(Canvas& cv, float cx, float cy, float w, const Color& tint)
{
    const float h = w * 0.55f;
    // The outline runs clockwise from the left grip. The two points at 0.2 of the height lie above
    // the grip ends at 0.5, and this notch is what separates the grips.
    const Shape body = PolygonShape({{cx - w * 0.5f, cy + h * 0.3f},
                                     {cx - w * 0.38f, cy - h * 0.42f},
                                     {cx + w * 0.38f, cy - h * 0.42f},
                                     {cx + w * 0.5f, cy + h * 0.3f},
                                     {cx + w * 0.32f, cy + h * 0.5f},
                                     {cx + w * 0.16f, cy + h * 0.2f},
                                     {cx - w * 0.16f, cy + h * 0.2f},
                                     {cx - w * 0.32f, cy + h * 0.5f}});
    // Both passes are widened, the ink by 5 and the colour by 2, so 3 pixels of rim remain
    // visible.
    cv.Fill(body, kPx, Paint::Of(kInk), 5);
    cv.Fill(body, kPx, Paint::Of(Shade(tint, 1.3f)), 2);
    const float k = w / 12.0f;
    cv.Fill(BoxShape({cx - w * 0.26f, cy - h * 0.05f}, {k * 1.5f, k * 0.5f}, 1), kPx, Paint::Of(kInk));
    cv.Fill(BoxShape({cx - w * 0.26f, cy - h * 0.05f}, {k * 0.5f, k * 1.5f}, 1), kPx, Paint::Of(kInk));
    const Color buttons[4] = {Hex(0x40c050), Hex(0xe04040), Hex(0x4080e0), Hex(0xf0c030)};
    // Y grows downwards, so the first offset is the bottom button. The order pairs with the
    // colours above: green below, red right, blue left, yellow on top. Reorder both arrays
    // together.
    const Vec off[4] = {{0, k}, {k, 0}, {-k, 0}, {0, -k}};
    for (int i = 0; i < 4; ++i) {
        const Vec c = Vec{cx + w * 0.26f, cy - h * 0.05f} + off[i];
        cv.Fill(CircleShape(c, k * 0.55f), kPx, Paint::Of(kInk), 1.5f);
        cv.Fill(CircleShape(c, k * 0.55f), kPx, Paint::Of(buttons[i]));
    }
}

// The ring must come before the body. Its middle lies 0.25 s above the centre and the body starts
// 0.14 s above it, so the body hides the ring's lower part and leaves an arch as the shackle.
void LockIcon(Canvas& cv, float cx, float cy, float s)
{
    cv.Fill(RingShape({cx, cy - s * 0.25f}, s * 0.3f, s * 0.12f), kPx, Paint::Of(Hex(0xe8e4dc)));
    const Shape body = BoxShape({cx, cy + s * 0.18f}, {s * 0.42f, s * 0.32f}, s * 0.08f);
    cv.Fill(body, kPx, Paint::Of(Hex(0xe8e4dc)));
    cv.Fill(CircleShape({cx, cy + s * 0.14f}, s * 0.08f), kPx, Paint::Of(kInk));
}

// A won point is a real hat scaled to the width; an open one is a faint flat ellipse with a
// lighter rim. The rim is the band minus a smaller ellipse, so the dark shade stays visible in the
// middle.
void HatPip(Canvas& cv, float cx, float cy, float w, bool filled)
{
    if (filled) {
        DrawTipare(cv, Xf::At(cx, cy, w / 100.0f), false);
    } else {
        const Shape band = EllipseShape({cx, cy}, w * 0.48f, w * 0.17f, 0);
        cv.Fill(band, kPx, Paint::Of(Hex(0x000000, 0.25f)));
        cv.FillMinus(band, EllipseShape({cx, cy}, w * 0.4f, w * 0.1f, 0), kPx, Paint::Of(Hex(0x8a8478, 0.9f)));
    }
}

// Left-aligned body lines with an optional bird badge in front of each line.
void BodyLines(Canvas& cv, const std::vector<std::string>& lines, float x0, float x1, float y0, float size, bool badges)
{
    TextStyle t = BodyStyle(size);
    t.align = -1;
    float y = y0;
    // Counts the badges handed out, not the lines, so blank lines do not use up a bird. From the
    // eighth filled line on, the seven birds are spent and the lines get a star like those without
    // badges.
    int bird = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            y += size * 1.2f;
            continue;
        }
        float x = x0;
        if (badges && bird < 7) {
            cv.Fill(CircleShape({x + size * 0.9f, y}, size * 0.95f), kPx, Paint::Of(kInk));
            cv.Fill(CircleShape({x + size * 0.9f, y}, size * 0.8f), kPx, Paint::Of(Shade(BirdSignature(bird), 1.2f)));
            DrawBirdBust(cv, bird, {x + size * 0.9f, y}, size * 0.8f, false);
            x += size * 2.3f;
            ++bird;
        } else {
            cv.Fill(StarShape({x + size * 0.4f, y}, size * 0.42f, size * 0.2f, 5), kPx, Paint::Of(kGold));
            x += size * 1.2f;
        }
        // The text is wrapped to the width left after the badge or star, and each row starts at
        // the same x, so continued rows line up with the first one and not with the picture. At
        // size 20 a line that wraps into two rows moves y by 2 * 32 + 7 = 71.
        for (const std::string& wrapped : WrapText(line, t, x1 - x)) {
            DrawText(cv, wrapped, x, y, t);
            y += size * 1.6f;
        }
        y += size * 0.35f;
    }
}

void FooterBar(Canvas& cv, const std::string& footer, float y, float size)
{
    // An empty footer draws nothing at all; without this test a small empty pill would remain.
    if (footer.empty()) return;
    const float w = float(cv.W());
    TextStyle t = TitleStyle(size);
    t.fill = Hex(0xffffff);
    t.outlineWidth = 0;
    t.maxWidth = w * 0.9f;
    // The pill is sized from the text, but no wider than the limit given to DrawText. On a canvas
    // of 1000 a footer measuring 1200 gets a pill for 900 plus 1.2 text sizes of padding at each
    // end.
    const float tw = std::min(MeasureText(footer, t), t.maxWidth);
    Pill(cv, w * 0.5f - tw * 0.5f - size * 1.2f, y - size * 1.1f, w * 0.5f + tw * 0.5f + size * 1.2f, y + size * 1.1f,
         Paint::Of(Hex(0x2a2438, 0.92f)), 3);
    DrawText(cv, footer, w * 0.5f, y, t);
}

// ---------------------------------------------------------------- pieces

void PaintIndicator(Canvas& cv, int player, int stage, bool hat)
{
    // The positions are fixed pixels around a centre at x 64, so this picture expects a canvas 128
    // wide and does not scale with it.
    const Color pc = Player(player);
    const Vec c = {64, 40};
    // the pointer under the ring, aimed at the bird's head
    const Shape tip = PolygonShape({{52, 66}, {76, 66}, {64, 84}});
    cv.Fill(tip, kPx, Paint::Of(kInk), 2.5f);
    cv.Fill(tip, kPx, Paint::Of(pc));
    cv.Fill(CircleShape(c, 34), kPx, Paint::Of(kInk));
    cv.Fill(RingShape(c, 27, 11), kPx, Paint::Of(Hex(0x3a3448)));
    const Color fill = hat ? kGold : Shade(pc, 1.15f);
    // Each stage adds a fifth of the ring: stage 2 sweeps 360 * 2 / 5 = 144 degrees. Stage 0 skips
    // the arc, and 5 closes the circle, so the range is 0 to 5.
    if (stage > 0) cv.Fill(PieShape(c, 27, 11, 0, 360.0f * float(stage) / 5.0f), kPx, Paint::Of(fill));
    // The rim in the player's colour comes after the arc, so it still tells whose ring this is
    // when the arc turns gold for the hat.
    cv.Fill(RingShape(c, 33, 2.5f), kPx, Paint::Of(pc));
    cv.Fill(CircleShape(c, 20), kPx, Paint::Of(hat ? Hex(0xfff6d0) : kCream));
    if (hat) {
        DrawTipare(cv, Xf::At(c.x, c.y + 2, 0.34f), false);
    } else {
        TextStyle t = TitleStyle(17);
        t.fill = pc;
        t.outlineWidth = 2.2f;
        DrawText(cv, PlayerLabel(player), c.x, c.y, t);
    }
    // The sparkles mark the full ring and must use the same top stage as the division by 5 above.
    if (stage == 5)
        for (const Vec& s : {Vec{28, 12}, Vec{100, 14}, Vec{104, 62}})
            cv.Fill(StarShape(s, 9, 2.4f, 4), kPx, Paint::Of(Hex(0xffffff)));
}

// The points show twice, as a number and as hats. The number is printed as it is, while there are
// three hat places, so a score above 3 fills them all and shows only in the number. Any score
// above 0 also switches the bust to its other look.
void PaintPointBoard(Canvas& cv, int bird, int points)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Color bc = BirdSignature(bird);
    const Shape board = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.46f, h * 0.46f}, w * 0.14f);
    cv.Fill(board, kPx, Paint::Of(kInk), 3);
    cv.Fill(board, kPx, Paint::LinearOf({0, 0}, Shade(bc, 1.35f), {0, h}, Shade(bc, 0.9f)));
    cv.Fill(CircleShape({w * 0.3f, h * 0.36f}, w * 0.22f), kPx, Paint::Of(kInk));
    cv.Fill(CircleShape({w * 0.3f, h * 0.36f}, w * 0.2f), kPx, Paint::Of(kCream));
    DrawBirdBust(cv, bird, {w * 0.3f, h * 0.36f}, w * 0.2f, points > 0);
    TextStyle t = TitleStyle(h * 0.4f);
    t.outlineWidth = h * 0.05f;
    DrawText(cv, std::to_string(points), w * 0.72f, h * 0.36f, t);
    // Places fill from the left. With 2 points the hats at 0.24 and 0.5 of the width are filled
    // and the one at 0.76 stays open.
    for (int i = 0; i < 3; ++i) HatPip(cv, w * (0.24f + 0.26f * float(i)), h * 0.78f, w * 0.24f, i < points);
}

void PaintButton(Canvas& cv, int style, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    // The outline follows the height but never gets thinner than 3 pixels: a height of 40 would
    // give 2 and is raised to 3, a height of 100 gives 5.
    const float line = std::max(3.0f, h * 0.05f);
    // This style is finished here and returns, so the cream look, the shine and the marks below do
    // not apply to it.
    if (style == 3) {  // the cutscene's skip button
        Pill(cv, 2, 2, w - 2, h - 2, Paint::Of(Hex(0x1e1828, 0.78f)), 2);
        TextStyle t = TitleStyle(h * 0.38f);
        t.outlineWidth = 0;
        DrawText(cv, text, w * 0.5f, h * 0.5f, t);
        return;
    }
    // Cream with dark words: the menus tint the chosen button gold by multiplying.
    Pill(cv, 3, 3, w - 3, h - 3, Paint::LinearOf({0, 0}, Hex(0xffffff), {0, h}, kCreamDark), line);
    // The shine's half width is reduced by half the height, the radius of the pill's ends, so it
    // stays on the straight part.
    cv.Fill(BoxShape({w * 0.5f, h * 0.3f}, {w * 0.5f - h * 0.5f, h * 0.09f}, h * 0.09f), kPx,
            Paint::Of(Hex(0xffffff, 0.8f)));
    float textX = w * 0.5f;
    if (style == 1 || style == 2) {  // a tick or a cross in front of YES / NO
        const float cx = w * 0.5f - h * 0.95f, cy = h * 0.5f;
        // The mark sits 0.95 heights left of the middle, so the words move right by 0.35 heights
        // to make room and keep the pair roughly centred.
        textX = w * 0.5f + h * 0.35f;
        const Color mark = style == 1 ? Hex(0x2f9a3c) : Hex(0xc83a34);
        if (style == 1) {
            // The tick is two strokes sharing the point at -0.05, 0.16 of the height. Move that
            // point in both calls or the tick comes apart.
            cv.Fill(CapsuleShape({cx - h * 0.2f, cy}, {cx - h * 0.05f, cy + h * 0.16f}, h * 0.06f, h * 0.06f), kPx,
                    Paint::Of(mark));
            cv.Fill(
                CapsuleShape({cx - h * 0.05f, cy + h * 0.16f}, {cx + h * 0.24f, cy - h * 0.18f}, h * 0.06f, h * 0.06f),
                kPx, Paint::Of(mark));
        } else {
            cv.Fill(
                CapsuleShape({cx - h * 0.17f, cy - h * 0.17f}, {cx + h * 0.17f, cy + h * 0.17f}, h * 0.06f, h * 0.06f),
                kPx, Paint::Of(mark));
            cv.Fill(
                CapsuleShape({cx - h * 0.17f, cy + h * 0.17f}, {cx + h * 0.17f, cy - h * 0.17f}, h * 0.06f, h * 0.06f),
                kPx, Paint::Of(mark));
        }
    }
    TextStyle t = BodyStyle(h * 0.38f);
    t.bold = 0.09f;
    t.fill = Hex(0x2a2234);
    t.maxWidth = w - h * 1.2f;
    DrawText(cv, text, textX, h * 0.52f, t);
}

// The first line is the title and the rest is the body. Style 1 draws just the title and returns
// early, style 2 adds a warning sign and shifts the text, and other values give the plain centred
// panel.
void PaintPanel(Canvas& cv, int style, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    const std::vector<std::string> lines = SplitLines(text);
    const Color edge = style == 2 ? Hex(0xd84a3a) : Hex(0x3a6fb8);
    const Shape outer = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 4}, std::min(w, h) * 0.12f);
    cv.Fill(outer, kPx, Paint::Of(kInk), 3);
    cv.Fill(outer, kPx, Paint::Of(edge));
    const float inset = std::min(w, h) * 0.06f;
    // The cream box is smaller than the coloured one, and the difference is the visible frame. At
    // 400 by 200 the inset is 12, so the half extents drop from 196 by 96 to 184 by 84 and 12
    // pixels of edge colour show all round.
    cv.Fill(BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 4 - inset, h * 0.5f - 4 - inset}, std::min(w, h) * 0.08f), kPx,
            Paint::LinearOf({0, 0}, kCream, {0, h}, kCreamDark));
    if (style == 1) {  // the pause panel: a title on top, room for the buttons
        TextStyle t = TitleStyle(h * 0.085f);
        t.fill = Hex(0xffffff);
        Pill(cv, w * 0.2f, h * 0.05f, w * 0.8f, h * 0.17f, Paint::Of(edge), 4);
        DrawText(cv, lines.empty() ? "" : lines[0], w * 0.5f, h * 0.11f, t);
        for (int i = 0; i < 3; ++i)
            cv.Fill(CircleShape({w * (0.3f + 0.2f * float(i)), h * 0.92f}, h * 0.012f), kPx,
                    Paint::Of(Shade(edge, 0.8f)));
        return;
    }
    if (style == 2) {  // a warning sign
        const Vec c = {w * 0.14f, h * 0.5f};
        const Shape tri =
            PolygonShape({c + Vec{0, -h * 0.2f}, c + Vec{h * 0.2f, h * 0.16f}, c + Vec{-h * 0.2f, h * 0.16f}});
        cv.Fill(tri, kPx, Paint::Of(kInk), 4);
        cv.Fill(tri, kPx, Paint::Of(kGold));
        TextStyle bang = TitleStyle(h * 0.16f);
        bang.fill = kInk;
        bang.outlineWidth = 0;
        DrawText(cv, "!", c.x, c.y + h * 0.03f, bang);
    }
    // The text of the warning is centred in the space right of the sign: the middle at 0.58 and a
    // width of 0.68 reach from 0.24 to 0.92 of the panel. Change both values together, or the
    // words run into the triangle or the frame.
    const float textX = style == 2 ? w * 0.58f : w * 0.5f;
    const float maxW = style == 2 ? w * 0.68f : w * 0.82f;
    TextStyle title = BodyStyle(h * 0.13f);
    title.bold = 0.09f;
    title.fill = style == 2 ? Hex(0xa82a20) : Hex(0x24304a);
    title.maxWidth = maxW;
    DrawText(cv, lines.empty() ? "" : lines[0], textX, h * 0.38f, title);
    TextStyle body = BodyStyle(h * 0.075f);
    float y = h * 0.62f;
    // Y runs on across all lines, wrapped or not. There is room for three rows, at 0.62, 0.74 and
    // 0.86 of the height, so count the wrapped rows when the text changes.
    for (size_t i = 1; i < lines.size(); ++i)
        for (const std::string& l : WrapText(lines[i], body, maxW)) {
            DrawText(cv, l, textX, y, body);
            y += h * 0.12f;
        }
}

void PageBackdrop(Canvas& cv, Theme theme, int index)
{
    const float w = float(cv.W()), h = float(cv.H());
    // The blue sky is the fallback for themes that are not named below.
    Color top = Hex(0x7cc4ee), bottom = Hex(0xcfeefc);
    if (theme == Theme::Credits) {
        top = Hex(0x1c1a44);
        bottom = Hex(0x5a3a7a);
    } else if (theme == Theme::Menu) {
        top = Hex(0x2c7aa8);
        bottom = Hex(0x88d0e8);
    }
    cv.Paint2D(0, 0, cv.W(), cv.H(), [&](float, float y) { return Mix(top, bottom, y / h); });
    // The seed depends only on theme and page, so a page keeps its arrangement from run to run
    // while pages differ from each other. Every draw advances the generator, so one more or one
    // fewer draw in a loop moves all the stars or clouds after it.
    Rng rng(uint64_t(theme) * 131u + uint64_t(index));
    if (theme == Theme::Credits) {
        for (int i = 0; i < 90; ++i) {
            const Vec c = {rng.Uniform(0, w), rng.Uniform(0, h)};
            cv.Fill(StarShape(c, rng.Uniform(1.5f, 4.5f), 0.8f, 4), kPx,
                    Paint::Of(Hex(0xfff8e0, rng.Uniform(0.4f, 1.0f))));
        }
    } else {
        for (int i = 0; i < 5; ++i)
            DrawCloud(cv, rng.Uniform(0, w), rng.Uniform(h * 0.05f, h * 0.5f), w * 0.22f, h * 0.12f, rng.Next(),
                      Hex(0xffffff, 0.85f), Hex(0xd8e8f4, 0.85f));
    }
}

void PaintPage(Canvas& cv, Theme theme, int index, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    std::vector<std::string> lines;
    std::string footer;
    SplitFooter(text, lines, footer);
    const std::string title = lines.empty() ? "" : lines[0];
    // Skips the title. The test for an empty list is needed because stepping one past the start of
    // an empty vector is undefined.
    const std::vector<std::string> body(lines.begin() + (lines.empty() ? 0 : 1), lines.end());

    if (theme == Theme::Controls) {
        // The confirm pop-up: the tokens and "PLAYERS" are drawn over the middle.
        // It covers the screen's own heading and key line, so its title and
        // keys are the only ones that show.
        cv.Clear(Hex(0x0c0a14, 0.9f));
        DrawPanelBox(cv, w * 0.07f, h * 0.025f, w * 0.93f, h * 0.86f, Hex(0x2c4c7c, 0.98f), kInk, h * 0.05f);
        cv.Fill(BoxShape({w * 0.5f, h * 0.5f}, {w * 0.31f, h * 0.3f}, h * 0.04f), kPx, Paint::Of(Hex(0x1a3050, 0.9f)));
        TextStyle t = TitleStyle(h * 0.06f);
        t.fill = kGold;
        DrawText(cv, title, w * 0.5f, h * 0.08f, t);
        FooterBar(cv, footer, h * 0.93f, h * 0.03f);
        return;
    }
    // The backdrop paints the entire canvas and so has to come before the panel, the ribbon and
    // the text.
    PageBackdrop(cv, theme, index);
    const bool dark = theme == Theme::Credits;
    DrawPanelBox(cv, w * 0.06f, h * 0.16f, w * 0.94f, h * 0.86f, dark ? Hex(0x2a2450, 0.88f) : Hex(0xfdf8ec, 0.95f),
                 kInk, h * 0.04f);
    // title ribbon
    TextStyle t = TitleStyle(h * 0.075f);
    t.fill = dark ? kGold : Hex(0xffffff);
    t.maxWidth = w * 0.8f;
    // The same limit as in the style, so the ribbon is sized for the width the title may take. It
    // must stay in step with maxWidth.
    const float tw = std::min(MeasureText(title, t), w * 0.8f);
    Pill(cv, w * 0.5f - tw * 0.5f - h * 0.07f, h * 0.07f, w * 0.5f + tw * 0.5f + h * 0.07f, h * 0.2f,
         Paint::Of(dark ? Hex(0x5a3a8a) : Hex(0x3a6fb8)), 4);
    DrawText(cv, title, w * 0.5f, h * 0.135f, t);

    if (dark) {  // credits: centred lines and two birds at the sides
        TextStyle b = BodyStyle(h * 0.045f);
        b.fill = Hex(0xf4f0ff);
        b.maxWidth = w * 0.62f;
        float y = h * 0.34f;
        for (const std::string& l : body)
            for (const std::string& wl : WrapText(l, b, w * 0.62f)) {
                DrawText(cv, wl, w * 0.5f, y, b);
                y += h * 0.085f;
            }
        // Each page takes the next two birds and wraps round after seven. Page 0 shows 0 and 1,
        // page 3 shows 6 and 0, and page 4 shows 1 and 2.
        const int b0 = (index * 2) % 7, b1 = (index * 2 + 1) % 7;
        DrawBirdStanding(cv, b0, Xf::At(w * 0.06f, h * 0.55f, h * 0.0024f), index == 4, index == 4, 3);
        DrawBirdStanding(cv, b1, Xf::At(w * 0.94f, h * 0.55f, h * 0.0024f, 0, true), false, index == 4, 7);
    } else {
        const bool badges = theme == Theme::Menu && index == 3;
        const bool powers = theme == Theme::Menu && index == 4;
        // The two menu pages with badges use a slightly smaller size, since the badges take up
        // width. The how-to pages end their text at 0.7 of the width because the pictures below
        // stand to the right of it.
        BodyLines(cv, body, w * 0.09f, w * (theme == Theme::HowTo ? 0.7f : 0.92f), h * 0.29f,
                  h * (badges || powers ? 0.03f : 0.034f), badges || powers);
        if (theme == Theme::HowTo && index == 0) {
            DrawBirdStanding(cv, 0, Xf::At(w * 0.7f, h * 0.38f, h * 0.0026f), true, true, 2);
            DrawBirdStanding(cv, 1, Xf::At(w * 0.8f, h * 0.5f, h * 0.0022f), false, false);
            DrawTipare(cv, Xf::At(w * 0.86f, h * 0.36f, h * 0.0012f), false);
        } else if (theme == Theme::HowTo && index == 1) {
            // The keys lie 1.1 key sizes apart, which leaves a tenth as gap. W stands over S, and
            // the action keys are centred under the block at 0.55 to each side, the same pitch
            // halved.
            const float k = h * 0.06f;
            const float x = w * 0.8f, y = h * 0.42f;
            KeyCap(cv, x, y - k * 1.1f, k, "W");
            KeyCap(cv, x - k * 1.1f, y, k, "A");
            KeyCap(cv, x, y, k, "S");
            KeyCap(cv, x + k * 1.1f, y, k, "D");
            KeyCap(cv, x - k * 0.55f, y + k * 1.4f, k, "F");
            KeyCap(cv, x + k * 0.55f, y + k * 1.4f, k, "G");
            GamepadIcon(cv, x, h * 0.7f, w * 0.16f, Hex(0x8090a8));
        }
    }
    FooterBar(cv, footer, h * 0.93f, h * 0.03f);
}

void PaintToggle(Canvas& cv, bool on, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    Pill(cv, 4, 8, w - 4, h - 8, Paint::Of(on ? Hex(0x46b04e) : Hex(0x9a94a0)), 4);
    // The knob goes to the right end for on and the left for off, and the text shifts the other
    // way so the knob does not cover it. At 200 by 80 the knob is at 160 or 40 and the text at 80
    // or 120.
    const float kx = on ? w - h * 0.5f : h * 0.5f;
    cv.Fill(CircleShape({kx, h * 0.5f}, h * 0.36f), kPx, Paint::Of(kInk));
    cv.Fill(CircleShape({kx, h * 0.5f}, h * 0.32f), kPx,
            Paint::LinearOf({0, h * 0.2f}, Hex(0xffffff), {0, h * 0.8f}, kCreamDark));
    TextStyle t = TitleStyle(h * 0.34f);
    DrawText(cv, text, on ? w * 0.4f : w * 0.6f, h * 0.5f, t);
}

void PaintVolume(Canvas& cv, int level)
{
    const float w = float(cv.W()), h = float(cv.H());
    // a speaker, then five bars growing to the right
    const float sx = h * 0.45f;
    const Shape speaker = PolygonShape({{sx - h * 0.22f, h * 0.38f},
                                        {sx - h * 0.08f, h * 0.38f},
                                        {sx + h * 0.12f, h * 0.2f},
                                        {sx + h * 0.12f, h * 0.8f},
                                        {sx - h * 0.08f, h * 0.62f},
                                        {sx - h * 0.22f, h * 0.62f}});
    cv.Fill(speaker, kPx, Paint::Of(kInk), 3);
    cv.Fill(speaker, kPx, Paint::Of(level > 0 ? Hex(0xffffff) : Hex(0x9a94a0)));
    // Level 0 means muted: besides the grey speaker it gets a red cross, drawn in the gap between
    // the speaker and the first bar.
    if (level == 0) {
        cv.Fill(CapsuleShape({sx + h * 0.22f, h * 0.36f}, {sx + h * 0.46f, h * 0.64f}, 4, 4), kPx,
                Paint::Of(Hex(0xd83a34)));
        cv.Fill(CapsuleShape({sx + h * 0.22f, h * 0.64f}, {sx + h * 0.46f, h * 0.36f}, 4, 4), kPx,
                Paint::Of(Hex(0xd83a34)));
    }
    // The bars share what is left after the speaker and a margin of 8. At 400 by 100 they start at
    // 110 with a step of 56.4, so the first one is centred at 138.2. The width must be well above
    // 1.1 heights, or the step shrinks to nothing or below.
    const float x0 = h * 1.1f, step = (w - x0 - 8) / 5.0f;
    for (int i = 0; i < 5; ++i) {
        // Heights grow from 0.25 to 0.77 of the canvas. The centre is set half a bar above 0.88,
        // so all bars stand on the same line and the tallest ends at 0.11.
        const float bh = h * (0.25f + 0.13f * float(i));
        const float x = x0 + step * (float(i) + 0.5f);
        const Shape bar = BoxShape({x, h * 0.88f - bh * 0.5f}, {step * 0.34f, bh * 0.5f}, step * 0.12f);
        cv.Fill(bar, kPx, Paint::Of(kInk), 3);
        // Level 3 lights bars 0 to 2. Zero or less lights none, and 5 or more lights all five.
        const bool lit = i < level;
        cv.Fill(bar, kPx,
                lit ? Paint::LinearOf({0, h * 0.2f}, Hex(0xffe070), {0, h}, Hex(0xe89a20)) : Paint::Of(Hex(0x5a5464)));
    }
}

// Three layers make the glow: a faint band from 3 to 13 pixels inside the edge, a solid band from
// 6 to 11 over it, and a light tint across the middle. The solid band must stay between the limits
// of the faint one to have a halo on both sides.
void PaintFrame(Canvas& cv, int style)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Color c = style == 1 ? Hex(0x4cd060) : Hex(0xffffff);
    const Shape outer = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 3, h * 0.5f - 3}, h * 0.3f);
    const Shape inner = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 13, h * 0.5f - 13}, h * 0.22f);
    cv.FillMinus(outer, inner, kPx, Paint::Of(WithAlpha(c, 0.35f)));
    const Shape o2 = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 6, h * 0.5f - 6}, h * 0.28f);
    const Shape i2 = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 11, h * 0.5f - 11}, h * 0.24f);
    cv.FillMinus(o2, i2, kPx, Paint::Of(c));
    cv.Fill(inner, kPx, Paint::Of(WithAlpha(c, 0.12f)));
}

// Every card reads the first line directly, so the text has to supply at least one. The cards that
// use a second line treat it as optional and draw an empty string instead.
void PaintLogo(Canvas& cv, int which, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    const std::vector<std::string> lines = SplitLines(text);
    switch (which) {
    case 0: {  // a studio wordmark with a round bird emblem
        const Vec c = {h * 0.5f, h * 0.5f};
        cv.Fill(CircleShape(c, h * 0.46f), kPx, Paint::Of(Hex(0xffffff)));
        cv.Fill(CircleShape(c, h * 0.42f), kPx, Paint::LinearOf({0, 0}, Hex(0x3aa0d8), {0, h}, Hex(0x1a5a98)));
        DrawBirdStanding(cv, 1, Xf::At(c.x - h * 0.3f, c.y - h * 0.32f, h * 0.0048f), false, false);
        TextStyle t = TitleStyle(h * 0.42f);
        t.outlineWidth = 0;
        t.align = -1;
        DrawText(cv, lines[0], h * 1.08f, h * 0.4f, t);
        TextStyle s = TitleStyle(h * 0.16f);
        s.outlineWidth = 0;
        s.align = -1;
        s.fill = Hex(0x8ed0f4);
        DrawText(cv, lines.size() > 1 ? lines[1] : "", h * 1.12f, h * 0.8f, s);
        return;
    }
    case 1: {  // the sound library card
        for (int i = 0; i < 24; ++i) {
            const float x = h * 0.12f + float(i) * h * 0.03f;
            // A fixed sine makes the wave, so the picture is the same each time. The half height
            // runs from 0.08 to at most 0.38 of the canvas, and the last bar stands at 0.81
            // heights, short of the text that starts at 1.0.
            const float a = h * (0.08f + 0.3f * std::fabs(std::sin(float(i) * 0.7f)));
            cv.Fill(CapsuleShape({x, h * 0.5f - a}, {x, h * 0.5f + a}, h * 0.01f, h * 0.01f), kPx,
                    Paint::Of(Hex(0x7ee0a8)));
        }
        TextStyle s = TitleStyle(h * 0.16f);
        s.outlineWidth = 0;
        s.align = -1;
        s.fill = Hex(0xb8c8d8);
        DrawText(cv, lines[0], h * 1.0f, h * 0.27f, s);
        TextStyle t = TitleStyle(h * 0.3f);
        t.outlineWidth = 0;
        t.align = -1;
        t.maxWidth = w - h * 1.05f;
        DrawText(cv, lines.size() > 1 ? lines[1] : "", h * 1.0f, h * 0.64f, t);
        return;
    }
    case 2: {  // a mallow flower over fen water
        const Vec c = {w * 0.5f, h * 0.42f};
        cv.Fill(CircleShape(c, w * 0.36f), kPx, Paint::Of(Hex(0xffffff)));
        const Shape disc = CircleShape(c, w * 0.34f);
        cv.Fill(disc, kPx, Paint::LinearOf({0, c.y - w * 0.34f}, Hex(0xbfe4f0), {0, c.y + w * 0.34f}, Hex(0x3a8aa8)));
        // The disc passed last clips the ripples. The lowest lies 0.30 w under the centre, where a
        // disc of radius 0.34 w is only about 0.16 w wide to each side, while the ripple reaches
        // 0.3 w.
        for (int i = 0; i < 3; ++i)
            cv.Fill(EllipseShape({c.x, c.y + w * (0.16f + 0.07f * float(i))}, w * 0.3f, w * 0.012f, 0), kPx,
                    Paint::Of(Hex(0xffffff, 0.6f)), 0, &disc);
        for (int i = 0; i < 4; ++i) {
            const float x = c.x - w * 0.22f + float(i) * w * 0.05f;
            cv.Fill(CapsuleShape({x, c.y + w * 0.2f}, {x + w * 0.02f, c.y - w * 0.05f}, w * 0.006f, w * 0.004f), kPx,
                    Paint::Of(Hex(0x3a6a30)), 0, &disc);
        }
        // Five petals at steps of 72 degrees close the circle. Each is turned by the same angle as
        // its position, so its long side points outwards. Ink and colour are painted petal by
        // petal, so each outline stays visible where it lies over the petal before.
        for (int i = 0; i < 5; ++i) {
            const float a = float(i) * 72.0f;
            const Vec p = c + Rotate({0, -w * 0.1f}, a) + Vec{w * 0.05f, -w * 0.02f};
            const Shape petal = EllipseShape(p, w * 0.075f, w * 0.1f, a);
            cv.Fill(petal, kPx, Paint::Of(kInk), 3);
            cv.Fill(petal, kPx, Paint::RadialOf(c, w * 0.2f, Hex(0xffe0f0), Hex(0xe070a8)));
        }
        // Uses the same shift as the petals above and is painted after them, so it covers their
        // inner ends.
        cv.Fill(CircleShape(c + Vec{w * 0.05f, -w * 0.02f}, w * 0.035f), kPx, Paint::Of(kGold));
        TextStyle t = TitleStyle(h * 0.1f);
        t.outlineWidth = 0;
        DrawText(cv, lines[0], w * 0.5f, h * 0.88f, t);
        return;
    }
    default: {  // the title card: every bird in a row under the name
        cv.Paint2D(0, 0, cv.W(), cv.H(), [&](float, float y) { return Mix(Hex(0x101830), Hex(0x2a4a78), y / h); });
        // The circle's centre lies below the picture at 1.25 heights. With a radius of 0.9 its top
        // reaches up to 0.35, so only a dome of light shows behind the birds.
        cv.Fill(CircleShape({w * 0.5f, h * 1.25f}, h * 0.9f), kPx,
                Paint::RadialOf({w * 0.5f, h * 1.25f}, h * 0.9f, Hex(0xffd070, 0.5f), Hex(0xffd070, 0.0f)));
        TextStyle t = TitleStyle(h * 0.16f);
        t.fill = kGold;
        t.outlineWidth = h * 0.014f;
        DrawText(cv, lines[0], w * 0.5f, h * 0.28f, t);
        TextStyle s = BodyStyle(h * 0.04f);
        s.fill = Hex(0xe0e8ff);
        DrawText(cv, lines.size() > 1 ? lines[1] : "", w * 0.5f, h * 0.43f, s);
        // The columns run from 0.1 to 0.82 of the width. Taking off 64 units at the bird's own
        // scale puts x 64 of the drawing on the column instead of its left origin. Bird 3, the
        // middle one, gets the other look.
        for (int b = 0; b < 7; ++b)
            DrawBirdStanding(cv, b, Xf::At(w * (0.1f + 0.12f * float(b)) - 64 * h * 0.0017f, h * 0.62f, h * 0.0017f),
                             b == 3, false);
        return;
    }
    }
}

// Only the width is used, for both axes, so the canvas should be square. Any digit other than 3 or
// 2 is green, not just 1.
void PaintCountdown(Canvas& cv, int digit)
{
    const float w = float(cv.W());
    const Color col = digit == 3 ? Hex(0xe84a3a) : digit == 2 ? Hex(0xf0a030) : Hex(0x4cc060);
    const Vec c = {w * 0.5f, w * 0.5f};
    const Shape burst = StarShape(c, w * 0.47f, w * 0.38f, 14, 0);
    cv.Fill(burst, kPx, Paint::Of(kInk), 4);
    cv.Fill(burst, kPx, Paint::RadialOf(c, w * 0.47f, Shade(col, 1.4f), col));
    TextStyle t = TitleStyle(w * 0.45f);
    t.outlineWidth = w * 0.035f;
    DrawText(cv, std::to_string(digit), c.x, c.y, t);
}

void PaintSeatRow(Canvas& cv, int seat, int device)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Color pc = Player(seat);
    // The grey look belongs to device 0 alone, but the word at the end appears for every value
    // other than 1 and 2. A new device needs its own branch below, or it shows the word on a
    // coloured row.
    const bool none = device == 0;
    Pill(cv, 3, 6, w - 3, h - 6,
         Paint::LinearOf({0, 0}, none ? Hex(0xb8b2bc) : Shade(pc, 1.25f), {0, h}, none ? Hex(0x8a8490) : pc), 4);
    cv.Fill(CircleShape({h * 0.5f, h * 0.5f}, h * 0.36f), kPx, Paint::Of(kInk));
    cv.Fill(CircleShape({h * 0.5f, h * 0.5f}, h * 0.32f), kPx, Paint::Of(kCream));
    TextStyle t = TitleStyle(h * 0.26f);
    t.fill = none ? Hex(0x6a6470) : pc;
    t.outlineWidth = 2;
    DrawText(cv, PlayerLabel(seat), h * 0.5f, h * 0.5f, t);
    // The middle of the space right of the round badge, which takes a square of one height. At 300
    // by 100 that is 100 + 200 / 2 = 200.
    const float cx = h + (w - h) * 0.5f;
    if (device == 1)
        KeyboardIcon(cv, cx, h * 0.5f, h * 1.3f, pc);
    else if (device == 2)
        GamepadIcon(cv, cx, h * 0.52f, h * 1.2f, pc);
    else {
        TextStyle n = TitleStyle(h * 0.24f);
        n.outlineWidth = 0;
        n.fill = Hex(0xf0ecf4);
        DrawText(cv, "EMPTY", cx, h * 0.5f, n);
    }
}

void PaintToken(Canvas& cv, int kind, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    const std::vector<std::string> lines = SplitLines(text);
    // Kind 3 is the gamepad and 1 the letter keys; every other value falls through to the second
    // keyboard layout, both here and in the branches below.
    const Color tint = kind == 3 ? Hex(0x5a8ad8) : kind == 1 ? Hex(0xe86a4a) : Hex(0x4aa0e0);
    DrawPanelBox(cv, 6, 6, w - 6, h - 6, Shade(tint, 1.5f), kInk, h * 0.12f);
    cv.Fill(BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 16, h * 0.5f - 16}, h * 0.09f), kPx,
            Paint::LinearOf({0, 0}, Shade(tint, 1.45f), {0, h}, Shade(tint, 1.05f)));
    if (kind == 3)
        GamepadIcon(cv, w * 0.5f, h * 0.45f, h * 0.75f, tint);
    else if (kind == 1) {
        const float k = h * 0.17f, x = w * 0.36f, y = h * 0.42f;
        KeyCap(cv, x, y - k * 1.05f, k, "W");
        KeyCap(cv, x - k * 1.05f, y, k, "A");
        KeyCap(cv, x, y, k, "S");
        KeyCap(cv, x + k * 1.05f, y, k, "D");
        KeyCap(cv, w * 0.66f, y, k, "F");
        KeyCap(cv, w * 0.66f + k * 1.05f, y, k, "G");
    } else {
        // The same size and positions as in the branch above, so the two keyboard tokens match
        // side by side. Change both together. The arrows are plain characters, so the font needs
        // no special signs.
        const float k = h * 0.17f, x = w * 0.36f, y = h * 0.42f;
        KeyCap(cv, x, y - k * 1.05f, k, "^");
        KeyCap(cv, x - k * 1.05f, y, k, "<");
        KeyCap(cv, x, y, k, "v");
        KeyCap(cv, x + k * 1.05f, y, k, ">");
        KeyCap(cv, w * 0.66f, y, k, "/");
        KeyCap(cv, w * 0.66f + k * 1.05f, y, k, ".");
    }
    TextStyle t = TitleStyle(h * 0.12f);
    t.maxWidth = w * 0.8f;
    DrawText(cv, lines[0], w * 0.5f, h * 0.8f, t);
}

// Fixed positions for a picture 128 wide, with the point at 64, 118. The disc is drawn after the
// pin: it reaches down to 74 and hides the pin's flat top at 58, which joins the two into one
// shape.
void PaintPlayerCursor(Canvas& cv, int player)
{
    const Color pc = Player(player);
    // a pin: the label in a disc, the point aimed down at the button
    const Shape pin = PolygonShape({{44, 58}, {84, 58}, {64, 118}});
    cv.Fill(pin, kPx, Paint::Of(kInk), 3);
    cv.Fill(pin, kPx, Paint::Of(Shade(pc, 0.85f)));
    const Shape disc = CircleShape({64, 44}, 30);
    cv.Fill(disc, kPx, Paint::Of(kInk), 3);
    // The light starts up and left of the disc's centre, which makes the disc look round.
    cv.Fill(disc, kPx, Paint::RadialOf({56, 34}, 40, Shade(pc, 1.3f), pc));
    cv.Fill(CircleShape({64, 44}, 21), kPx, Paint::Of(kCream));
    TextStyle t = TitleStyle(19);
    t.fill = pc;
    t.outlineWidth = 2.5f;
    DrawText(cv, PlayerLabel(player), 64, 44, t);
}

void PaintTitle(Canvas& cv, int style, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    const std::vector<std::string> lines = SplitLines(text);
    switch (style) {
    case 0: {  // the game's name with its motto under it
        TextStyle t = TitleStyle(h * 0.38f);
        t.fill = kGold;
        t.outlineWidth = h * 0.045f;
        // Narrow enough that the hat on the last letter stays inside the picture.
        t.maxWidth = w * 0.8f;
        DrawText(cv, lines[0], w * 0.5f, h * 0.38f, t);
        // Finds the right end of the centred title, using the limited width in case the name had
        // to be squeezed.
        const float textEnd = w * 0.5f + std::min(MeasureText(lines[0], t), t.maxWidth) * 0.5f;
        // The hat sits just inside the end of the text, and the minimum keeps it a quarter height
        // away from the right edge. At 800 by 200 with the title at its full 640 the end is 720,
        // and the hat goes to 710, below the bound of 750.
        DrawTipare(cv, Xf::At(std::min(textEnd - h * 0.05f, w - h * 0.25f), h * 0.16f, h * 0.0026f, 14), false);
        TextStyle s = TitleStyle(h * 0.13f);
        s.outlineWidth = h * 0.025f;
        DrawText(cv, lines.size() > 1 ? lines[1] : "", w * 0.5f, h * 0.78f, s);
        return;
    }
    case 1: {  // "PLAYERS" along the top; the rest stays clear for the tokens
        TextStyle t = TitleStyle(h * 0.13f);
        const float tw = MeasureText(lines[0], t);
        Pill(cv, w * 0.5f - tw * 0.5f - h * 0.1f, h * 0.01f, w * 0.5f + tw * 0.5f + h * 0.1f, h * 0.2f,
             Paint::Of(Hex(0x3a6fb8)), 3);
        DrawText(cv, lines[0], w * 0.5f, h * 0.105f, t);
        return;
    }
    case 3: {  // the winner's title: gold letters on a ribbon
        // The middle points at 0.9 and 0.1 of the width lie further in than the corners and cut
        // the notches into the ribbon's ends.
        const Shape ribbon = PolygonShape({{w * 0.04f, h * 0.25f},
                                           {w * 0.96f, h * 0.25f},
                                           {w * 0.9f, h * 0.5f},
                                           {w * 0.96f, h * 0.78f},
                                           {w * 0.04f, h * 0.78f},
                                           {w * 0.1f, h * 0.5f}});
        cv.Fill(ribbon, kPx, Paint::Of(kInk), 4);
        cv.Fill(ribbon, kPx, Paint::LinearOf({0, h * 0.25f}, Hex(0xe04848), {0, h * 0.78f}, Hex(0xa82828)));
        TextStyle t = TitleStyle(h * 0.36f);
        t.fill = kGold;
        t.outlineWidth = h * 0.04f;
        DrawText(cv, lines[0], w * 0.5f, h * 0.5f, t);
        for (const Vec& s : {Vec{w * 0.12f, h * 0.14f}, Vec{w * 0.88f, h * 0.12f}, Vec{w * 0.2f, h * 0.9f}})
            cv.Fill(StarShape(s, h * 0.1f, h * 0.03f, 4), kPx, Paint::Of(Hex(0xfff4c0)));
        return;
    }
    case 4: {  // a title over a column of key hints
        // Everything but the starting height is measured from the width, since the width decides
        // how the text wraps in this column.
        const float line = w * 0.02f;
        DrawPanelBox(cv, line, line, w - line, h - line, Hex(0x1e3a6a, 0.9f), kInk, w * 0.1f);
        TextStyle t = TitleStyle(w * 0.13f);
        t.fill = kGold;
        float y = h * 0.1f;
        for (const std::string& l : WrapText(lines[0], t, w * 0.84f)) {
            DrawText(cv, l, w * 0.5f, y, t);
            y += w * 0.16f;
        }
        TextStyle hint = TitleStyle(w * 0.068f);
        hint.outlineWidth = 0;
        hint.fill = Hex(0xdce8ff);
        y += w * 0.08f;
        // Y carries on from the title, so a title that wraps pushes the hints down. Rows of one
        // hint are 0.1 w apart, and 0.08 w more separates it from the next.
        for (size_t i = 1; i < lines.size(); ++i) {
            for (const std::string& l : WrapText(lines[i], hint, w * 0.86f)) {
                DrawText(cv, l, w * 0.5f, y, hint);
                y += w * 0.1f;
            }
            y += w * 0.08f;
        }
        return;
    }
    default: {  // a plain banner
        Pill(cv, 4, 4, w - 4, h - 4, Paint::LinearOf({0, 0}, Hex(0x4a86d0), {0, h}, Hex(0x2a5a9a)), 4);
        TextStyle t = TitleStyle(h * 0.42f);
        t.maxWidth = w * 0.88f;
        DrawText(cv, lines[0], w * 0.5f, h * 0.5f, t);
        return;
    }
    }
}

void PaintWinBorder(Canvas& cv)
{
    // White so that the HUD's tint shows through; stripes in lighter and darker white.
    const float w = float(cv.W()), h = float(cv.H());
    const Shape strip = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 6}, h * 0.4f);
    cv.Fill(strip, kPx, Paint::Of(Hex(0x606060)), 3);
    cv.Fill(strip, kPx, Paint::Of(Hex(0xffffff)));
    // The stripes have a fixed pitch of 34 pixels with 16 coloured, and lean 40 pixels to the left
    // on the way down. The last one starts at 39 * 34 = 1326, so a longer strip needs a higher
    // count. The strip passed at the end clips them to its round ends.
    for (int i = -4; i < 40; ++i) {
        const float x = float(i) * 34;
        cv.Fill(PolygonShape({{x, 0}, {x + 16, 0}, {x - 24, h}, {x - 40, h}}), kPx, Paint::Of(Hex(0xd0d0d0, 0.7f)), 0,
                &strip);
    }
    cv.Fill(BoxShape({w * 0.5f, h * 0.2f}, {w * 0.5f - h * 0.4f, h * 0.05f}, h * 0.05f), kPx,
            Paint::Of(Hex(0xffffff, 0.9f)));
}

void PaintWinBanner(Canvas& cv, int bird, const std::string& text)
{
    const float w = float(cv.W()), h = float(cv.H());
    const Color bc = BirdSignature(bird);
    const Color dark = Shade(bc, 0.6f);
    // The sign mirrors one set of offsets, so both tails stay alike. On a width of 1000 the left
    // tail spans 0 to 140 with its notch at 50, the right one 860 to 1000 with its notch at 950.
    for (int side = 0; side < 2; ++side) {  // folded tails behind
        const float s = side == 0 ? 1.0f : -1.0f;
        const float x = side == 0 ? 0 : w;
        const Shape tail = PolygonShape({{x, h * 0.3f},
                                         {x + s * w * 0.14f, h * 0.3f},
                                         {x + s * w * 0.14f, h * 0.95f},
                                         {x, h * 0.95f},
                                         {x + s * w * 0.05f, h * 0.62f}});
        cv.Fill(tail, kPx, Paint::Of(kInk), 3);
        cv.Fill(tail, kPx, Paint::Of(dark));
    }
    // The band starts at 0.09 of the width while the tails reach in to 0.14, so drawing it after
    // them hides their inner ends and makes them look folded behind.
    const Shape band = BoxShape({w * 0.5f, h * 0.45f}, {w * 0.41f, h * 0.38f}, h * 0.08f);
    cv.Fill(band, kPx, Paint::Of(kInk), 3);
    cv.Fill(band, kPx, Paint::LinearOf({0, h * 0.07f}, Shade(bc, 1.35f), {0, h * 0.83f}, bc));
    cv.Fill(CircleShape({w * 0.14f, h * 0.45f}, h * 0.33f), kPx, Paint::Of(kInk));
    cv.Fill(CircleShape({w * 0.14f, h * 0.45f}, h * 0.3f), kPx, Paint::Of(kCream));
    DrawBirdBust(cv, bird, {w * 0.14f, h * 0.45f}, h * 0.3f, true);
    TextStyle t = TitleStyle(h * 0.36f);
    t.outlineWidth = h * 0.05f;
    // Centred at 0.56 with this limit, the text stays between 0.26 and 0.86 of the width, between
    // the badge and the band's right end at 0.91.
    t.maxWidth = w * 0.6f;
    DrawText(cv, text, w * 0.56f, h * 0.45f, t);
}

void PaintLeafCursor(Canvas& cv)
{
    // a leaf whose tip at the top-left is the pointer's hot spot
    const Shape leaf = PolygonShape({{2, 2}, {30, 8}, {50, 24}, {58, 46}, {52, 56}, {34, 54}, {16, 40}, {6, 22}});
    cv.Fill(leaf, kPx, Paint::Of(kInk), 2);
    cv.Fill(leaf, kPx, Paint::LinearOf({0, 0}, Hex(0x9ae05a), {56, 56}, Hex(0x3a8a2a)));
    cv.Fill(CapsuleShape({4, 4}, {50, 50}, 1.4f, 1.0f), kPx, Paint::Of(Hex(0x2a5a1a)));
    // Three pairs of side veins leave the middle vein at 15, 26 and 37 on the diagonal. The second
    // of each pair swaps x and y of the first, which mirrors it across the vein.
    for (int i = 1; i <= 3; ++i) {
        const float t = float(i) * 11;
        cv.Fill(CapsuleShape({4 + t, 4 + t}, {4 + t + 10, 4 + t - 2}, 0.9f, 0.6f), kPx, Paint::Of(Hex(0x2a5a1a)));
        cv.Fill(CapsuleShape({4 + t, 4 + t}, {4 + t - 2, 4 + t + 10}, 0.9f, 0.6f), kPx, Paint::Of(Hex(0x2a5a1a)));
    }
    cv.Fill(CapsuleShape({50, 50}, {60, 62}, 1.6f, 1.2f), kPx, Paint::Of(Hex(0x5a3a1a)));
}

}  // namespace

// The border lies inside the given rectangle, unlike an outline added around it. The edge colour
// fills the whole box, not just the rim, so a translucent fill lets some of it through and looks
// darker over ink than its own colour.
void DrawPanelBox(Canvas& cv, float x0, float y0, float x1, float y1, const Color& fill, const Color& edge,
                  float radius)
{
    const Shape box = BoxShape({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, radius);
    cv.Fill(box, kPx, Paint::Of(edge));
    // Taking 3 off the radius as well keeps the border equally wide round the corners. The bound
    // of 0 is for boxes whose radius is under 3.
    const Shape in = BoxShape({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f - 3, (y1 - y0) * 0.5f - 3},
                              std::max(radius - 3, 0.0f));
    cv.Fill(in, kPx, Paint::Of(fill));
}

TextStyle TitleStyle(float size)
{
    TextStyle t;
    t.size = size;
    t.fill = Hex(0xffffff);
    t.outline = kInk;
    // A tenth of the size, but at least 1.5 pixels: size 10 gets 1.5, size 50 gets 5. Callers
    // adjust their own copy afterwards and set this to 0 for plain letters, so changing the size
    // later does not update it.
    t.outlineWidth = std::max(1.5f, size * 0.1f);
    t.bold = 0.08f;
    return t;
}

// Sets only the size, the dark fill and a light weight; outline, alignment and width limit keep
// the defaults of TextStyle until a caller changes them.
TextStyle BodyStyle(float size)
{
    TextStyle t;
    t.size = size;
    t.fill = Hex(0x2a2234);
    t.bold = 0.035f;
    return t;
}

void PaintUi(const TextureEntry& e, Canvas& out)
{
    // A kind without a case here leaves the canvas as it was, so a new kind needs its own line.
    switch (e.art) {
    case Art::Hat:
        out.Fill(CircleShape({64, 64}, 60), kPx,
                 Paint::RadialOf({64, 64}, 60, Hex(0xfff0a0, 0.45f), Hex(0xfff0a0, 0.0f)));
        DrawTipare(out, Xf::At(64, 72, float(out.W()) / 118.0f), false);
        return;
    case Art::Indicator: PaintIndicator(out, e.a, e.b, e.c != 0); return;
    case Art::WinBorder: PaintWinBorder(out); return;
    case Art::WinBanner: PaintWinBanner(out, e.a, e.text); return;
    case Art::PointBoard: PaintPointBoard(out, e.a, e.b); return;
    case Art::LeafCursor: PaintLeafCursor(out); return;
    case Art::Button: PaintButton(out, e.a, e.text); return;
    case Art::Panel: PaintPanel(out, e.a, e.text); return;
    // Field a is cast to the theme unchecked, so it has to hold the number of a real Theme value.
    case Art::Page: PaintPage(out, Theme(e.a), e.b, e.text); return;
    case Art::Toggle: PaintToggle(out, e.a != 0, e.text); return;
    case Art::VolumeBar: PaintVolume(out, e.a); return;
    case Art::Frame: PaintFrame(out, e.a); return;
    case Art::Logo: PaintLogo(out, e.a, e.text); return;
    case Art::Countdown: PaintCountdown(out, e.a); return;
    case Art::SeatRow: PaintSeatRow(out, e.a, e.b); return;
    case Art::Token: PaintToken(out, e.a, e.text); return;
    case Art::SeatOverlay: {
        const float w = float(out.W()), h = float(out.H());
        // The margins of 4 and 7 are one pixel more than those of the pill in PaintSeatRow, so on
        // a canvas of equal size the dark cover lies just within the row's outline.
        const Shape s = BoxShape({w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 7}, h * 0.42f);
        out.Fill(s, kPx, Paint::Of(Hex(0x1e1828, 0.82f)));
        LockIcon(out, w * 0.3f, h * 0.5f, h * 0.6f);
        TextStyle t = TitleStyle(h * 0.26f);
        t.outlineWidth = 0;
        t.fill = Hex(0xe8e4dc);
        DrawText(out, e.text, w * 0.6f, h * 0.5f, t);
        return;
    }
    case Art::PlayerCursor: PaintPlayerCursor(out, e.a); return;
    case Art::Title: PaintTitle(out, e.a, e.text); return;
    default: return;
    }
}

}  // namespace ASSETGEN
