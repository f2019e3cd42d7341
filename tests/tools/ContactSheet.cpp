/*
 * Composes one canvas with a header of animation names and a row for each bird, then pastes the
 * middle frame of each character sheet into its place. The manifest drives the loop: an entry's
 * bird number picks the row, and ColumnOf turns its animation and hat flag into the column. The
 * first sheet that cannot be read ends the work, and the PNG is written once, after the last
 * sheet.
 */
#include "tests/tools/ContactSheet.h"

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Manifest.h"

#include <stb_image.h>

#include <algorithm>

namespace ASSETGEN {
namespace {

// ColumnOf uses the animation's number as the index for the first nine and starts the hat variants
// at column 9, so these names and that function must change together.
const char* kColumns[] = {"Idle", "Jump",   "Run",      "Attack",   "Special", "Knockback",  "Stun",
                          "Win",  "Freeze", "Idle+hat", "Jump+hat", "Run+hat", "Attack+hat", "Special+hat"};
const int kColumnCount = 14;
const int kCell = 136;
const int kLabelW = 130;
const int kHeaderH = 40;

int ColumnOf(const TextureEntry& e)
{
    // A Win sheet keeps its plain column even when e.c is set. With a hat, animation 1 goes to 9 +
    // 1 = 10.
    const bool hatVariant = e.c != 0 && e.b != int(BirdAnim::Win);
    return hatVariant ? 9 + e.b : e.b;
}

}  // namespace

bool WriteBirdContactSheet(const std::string& assetsDir, const std::string& outPath, std::string& error)
{
    const int birds = int(Birds().size());
    Canvas cv(kLabelW + kColumnCount * kCell, kHeaderH + birds * kCell);
    cv.Clear(Hex(0xf4f1ea));
    TextStyle label;
    label.size = 13;
    label.fill = Hex(0x30283a);
    for (int c = 0; c < kColumnCount; ++c)
        DrawText(cv, kColumns[c], float(kLabelW + c * kCell + kCell / 2), kHeaderH * 0.5f, label);
    for (int b = 0; b < birds; ++b) {
        TextStyle name = label;
        name.size = 16;
        DrawText(cv, Birds()[size_t(b)].name, 10, float(kHeaderH + b * kCell + kCell / 2), [&] {
            TextStyle s = name;
            s.align = -1;
            return s;
        }());
    }
    for (const TextureEntry& e : Textures()) {
        if (e.art != Art::BirdSheet || e.folder.rfind("Characters/", 0) != 0) continue;
        const std::string path = assetsDir + "/" + e.RelativePath();
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) {
            error = "cannot read " + path;
            return false;
        }
        // Of 12 frames in 4 columns this takes frame 6: column 2, row 1.
        const int frame = e.Frames() / 2;
        const int fx = (frame % e.cols) * e.cellW, fy = (frame / e.cols) * e.cellH;
        const int ox = kLabelW + ColumnOf(e) * kCell + (kCell - e.cellW) / 2;
        const int oy = kHeaderH + e.a * kCell + (kCell - e.cellH) / 2;
        // a checked backdrop so the transparent parts show
        for (int y = 0; y < e.cellH; ++y)
            for (int x = 0; x < e.cellW; ++x) {
                const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
                cv.Blend(ox + x, oy + y, dark ? Hex(0xdcd8d0) : Hex(0xe8e4dc), 1.0f);
                const unsigned char* p = px + (size_t(fy + y) * w + size_t(fx + x)) * 4;
                cv.Blend(ox + x, oy + y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}, 1.0f);
            }
        stbi_image_free(px);
    }
    if (!cv.WritePng(outPath)) {
        error = "cannot write " + outPath;
        return false;
    }
    return true;
}

}  // namespace ASSETGEN
