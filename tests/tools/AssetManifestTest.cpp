// The generated art on disk against the manifest: every name in its folder, on
// its grid, missing cells blank, birds told apart, inside the memory budget.

#include "tools/assetgen/Manifest.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace ASSETGEN;

namespace {

const fs::path kAssets = fs::path(MG_SOURCE_DIR) / "Assets";

// Pixels are four bytes each, whatever the file held. The deleter returns the buffer to stb_image,
// so an Image can be moved but not copied.
struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px{nullptr, stbi_image_free};
    // x and y must lie inside the picture. In a sheet 10 wide, (3, 2) is at byte (2 * 10 + 3) * 4
    // = 92.
    const unsigned char* At(int x, int y) const { return px.get() + (size_t(y) * w + x) * 4; }
};

Image Load(const TextureEntry& e)
{
    Image img;
    int n = 0;
    // A failed load leaves px null, which each caller asserts on before reading a pixel.
    img.px.reset(stbi_load((kAssets / e.RelativePath()).string().c_str(), &img.w, &img.h, &n, 4));
    return img;
}

// Opaque pixels in one cell of a sheet.
int OpaqueInCell(const Image& img, const TextureEntry& e, int cell)
{
    // Cells count row by row from the top left: with 4 columns, cell 6 is column 2 of row 1.
    const int x0 = (cell % e.cols) * e.cellW, y0 = (cell / e.cols) * e.cellH;
    int count = 0;
    for (int y = y0; y < y0 + e.cellH; ++y)
        for (int x = x0; x < x0 + e.cellW; ++x) count += img.At(x, y)[3] > 0 ? 1 : 0;
    return count;
}

// Rebuilds a folder's path with backslashes, so "UI/Icons" becomes Assets\Arts\UI\Icons, the form
// the shadowing test compares.
std::string EngineFolderKey(const std::string& folder)
{
    std::string key = "Assets\\Arts\\" + folder;
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

}  // namespace

TEST(AssetManifest, NamesAreUniqueAndNoFolderShadowsAnother)
{
    std::set<std::string> textures, sounds, folders;
    for (const TextureEntry& e : Textures()) {
        EXPECT_TRUE(textures.insert(e.name).second) << "texture named twice: " << e.name;
        folders.insert(e.folder);
    }
    for (const SoundEntry& e : Sounds()) EXPECT_TRUE(sounds.insert(e.name).second) << "sound named twice: " << e.name;
    // The engine loads a folder by a substring match on its path: no folder may
    // contain another's path, or loading one would load both.
    for (const std::string& a : folders)
        for (const std::string& b : folders)
            if (a != b) {
                // Both loops run over the whole set, so each pair is tried in both directions.
                // Being a plain substring test, it also rejects siblings: "Map" would be found
                // inside "Maps".
                EXPECT_EQ(EngineFolderKey(b).find(EngineFolderKey(a)), std::string::npos) << a << " is inside " << b;
            }
}

TEST(AssetManifest, EveryTextureExistsInItsFolderAtItsGridSize)
{
    for (const TextureEntry& e : Textures()) {
        const fs::path path = kAssets / e.RelativePath();
        ASSERT_TRUE(fs::exists(path)) << path;
        int w = 0, h = 0;
        if (e.extension == ".cur") {
            std::ifstream f(path, std::ios::binary);
            unsigned char head[8] = {};
            f.read(reinterpret_cast<char*>(head), 8);
            EXPECT_EQ(head[2], 2) << "not a cursor file: " << path;
            // A .cur file stores each side of its first picture in one byte, where 0 stands for
            // 256.
            w = head[6] == 0 ? 256 : head[6];
            h = head[7] == 0 ? 256 : head[7];
        } else {
            int n = 0;
            // Reads the size from the header without decoding the pixels.
            ASSERT_TRUE(stbi_info(path.string().c_str(), &w, &h, &n)) << "not an image: " << path;
        }
        EXPECT_EQ(w, e.Width()) << e.name;
        EXPECT_EQ(h, e.Height()) << e.name;
        EXPECT_EQ(w % e.cols, 0) << e.name;
        EXPECT_EQ(h % e.rows, 0) << e.name;
        EXPECT_GT(e.Frames(), 0) << e.name;
    }
}

TEST(AssetManifest, MissingCellsAreBlankAndEveryUsedCellIsDrawn)
{
    for (const TextureEntry& e : Textures()) {
        if (e.extension != ".png") continue;
        const Image img = Load(e);
        ASSERT_NE(img.px, nullptr) << e.name;
        ASSERT_EQ(img.w, e.Width());
        const int cells = e.cols * e.rows;
        for (int c = 0; c < cells; ++c) {
            const int opaque = OpaqueInCell(img, e, c);
            if (c >= e.Frames()) {
                EXPECT_EQ(opaque, 0) << e.name << " cell " << c << " should be blank";
            } else {
                // Any alpha above 0 counts as drawn. A used cell needs more than one percent of
                // its area, so in a 128 by 128 cell more than 163 pixels, and a few stray ones do
                // not pass.
                EXPECT_GT(opaque, e.cellW * e.cellH / 100) << e.name << " cell " << c << " is empty";
            }
        }
    }
}

TEST(AssetManifest, SheetFramesActuallyMove)
{
    // Some frame of every animated sheet differs clearly from its first frame:
    // the birds run, jump and peck, the effects grow and fade.
    for (const TextureEntry& e : Textures()) {
        if (e.extension != ".png" || e.Frames() < 2) continue;
        const Image img = Load(e);
        ASSERT_NE(img.px, nullptr) << e.name;
        int most = 0;
        for (int f = 1; f < e.Frames(); ++f) {
            int changed = 0;
            for (int y = 0; y < e.cellH; ++y)
                for (int x = 0; x < e.cellW; ++x) {
                    const unsigned char* a = img.At(x, y);
                    const unsigned char* b = img.At((f % e.cols) * e.cellW + x, (f / e.cols) * e.cellH + y);
                    // A pixel counts as changed when its alpha and red differences add up to more
                    // than 48; green and blue are ignored.
                    changed += std::abs(int(a[3]) - int(b[3])) + std::abs(int(a[0]) - int(b[0])) > 48 ? 1 : 0;
                }
            // The largest change counts, so one frame that differs clearly is enough for the sheet
            // to pass.
            most = std::max(most, changed);
        }
        EXPECT_GT(most, e.cellW * e.cellH / 100) << e.name << ": its frames hardly change";
    }
}

TEST(AssetManifest, NoTwoBirdsShareAPalette)
{
    const std::vector<Bird>& birds = Birds();
    auto dist = [](Rgb a, Rgb b) {
        return std::sqrt(float((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
    };
    for (size_t i = 0; i < birds.size(); ++i)
        for (size_t j = i + 1; j < birds.size(); ++j)
            EXPECT_GT(dist(birds[i].palette.body, birds[j].palette.body), 40.0f)
                << birds[i].name << " and " << birds[j].name;

    // And on disk: the most common colour of each bird's first idle frame differs.
    std::vector<Rgb> dominant;
    for (size_t b = 0; b < birds.size(); ++b) {
        const TextureEntry* e = FindTexture(birds[b].name + "_Idle");
        ASSERT_NE(e, nullptr) << birds[b].name;
        const Image img = Load(*e);
        ASSERT_NE(img.px, nullptr);
        std::map<int, int> bins;
        for (int y = 0; y < e->cellH; ++y)
            for (int x = 0; x < e->cellW; ++x) {
                const unsigned char* p = img.At(x, y);
                // Keeps the top 4 bits of each channel and packs them into one key, so near-equal
                // shades share a bin: (200, 100, 50) becomes 0xC63. Pixels with an alpha of 240 or
                // less, such as soft edges, are left out.
                if (p[3] > 240) ++bins[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
            }
        const auto best =
            std::max_element(bins.begin(), bins.end(), [](auto& a, auto& c) { return a.second < c.second; });
        // A frame without solid pixels leaves no bins, and best would not point at anything.
        ASSERT_NE(best, bins.end());
        // Turns the key back into a colour, the darkest of its bin: 0xC63 gives (192, 96, 48).
        dominant.push_back({uint8_t((best->first >> 8) * 16), uint8_t(((best->first >> 4) & 15) * 16),
                            uint8_t((best->first & 15) * 16)});
    }
    // Entry i belongs to bird i, because any failed assertion above ends the test.
    for (size_t i = 0; i < dominant.size(); ++i)
        for (size_t j = i + 1; j < dominant.size(); ++j)
            EXPECT_GT(dist(dominant[i], dominant[j]), 30.0f)
                << birds[i].name << " and " << birds[j].name << " look alike";
}

TEST(AssetManifest, DecodedTexturesFitTheMemoryBudget)
{
    double all = 0, preload = 0;
    for (const TextureEntry& e : Textures()) {
        // Four bytes for each pixel, as a decoded RGBA texture takes.
        const double bytes = double(e.Width()) * e.Height() * 4;
        all += bytes;
        const auto& pre = PreloadedFolders();
        if (std::find(pre.begin(), pre.end(), e.folder) != pre.end()) preload += bytes;
    }
    EXPECT_LT(all, 256e6) << "every texture decoded at once";
    // Decoded before the first frame: at about 30 ns a pixel this stays well under a second.
    EXPECT_LT(preload / 4, 16e6) << "pixels decoded at start-up";
}

TEST(AssetManifest, EveryFileOnDiskIsInTheManifest)
{
    std::set<fs::path> known;
    // Both sides are normalised because the set compares paths element by element, and a . or ..
    // in one of them would break the match.
    for (const TextureEntry& e : Textures()) known.insert((kAssets / e.RelativePath()).lexically_normal());
    for (const SoundEntry& e : Sounds()) known.insert((kAssets / e.RelativePath()).lexically_normal());
    for (const char* root : {"Arts", "Audio"}) {
        ASSERT_TRUE(fs::is_directory(kAssets / root));
        for (const auto& entry : fs::recursive_directory_iterator(kAssets / root)) {
            // Files whose names start with a dot are passed over.
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
            EXPECT_TRUE(known.count(entry.path().lexically_normal())) << "not in the manifest: " << entry.path();
        }
    }
}
