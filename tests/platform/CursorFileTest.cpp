/*
 * Checks the cursor decoder against files built in memory and against the cursor the game ships.
 * MakeCursor turns a CursorSpec into the bytes of a .cur file; its defaults give a good 2 by 2
 * cursor, and the refusal cases change a field or damage the finished bytes. A refused file must
 * leave the caller's image as it was.
 */
#include "platform/CursorFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace platform;

namespace {

// Writes the low byte first, as the format stores its numbers: 0x0102 becomes 02 01.
void PutU16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) b.push_back(std::uint8_t(v >> shift));
}

struct CursorSpec {
    std::uint32_t width = 2;
    std::uint32_t height = 2;  // colour rows; the header stores twice this
    unsigned hotX = 1;
    unsigned hotY = 0;
    unsigned bits = 32;
    unsigned type = 2;
    unsigned images = 1;
};

// A .cur file as Windows writes one: the directory, one entry pointing at a
// BMP header, then the colour rows bottom-up (pixel i of the file's data holds
// bytes i*4 .. i*4+3) and the AND mask.
std::vector<std::uint8_t> MakeCursor(const CursorSpec& spec)
{
    std::vector<std::uint8_t> b;
    PutU16(b, 0);
    PutU16(b, spec.type);
    PutU16(b, spec.images);
    b.push_back(std::uint8_t(spec.width));
    // The directory entry has one byte for each size, so a width of 257 is stored here as 1 and
    // appears in full only in the BMP header.
    b.push_back(std::uint8_t(spec.height));
    b.push_back(0);
    b.push_back(0);
    PutU16(b, spec.hotX);
    PutU16(b, spec.hotY);
    const std::uint32_t pixelBytes = spec.width * spec.height * 4;
    // Mask rows hold one bit per pixel, padded to whole 32-bit words: a width of 2 takes 4 bytes a
    // row, 8 for two rows.
    const std::uint32_t maskBytes = ((spec.width + 31) / 32) * 4 * spec.height;
    PutU32(b, 40 + pixelBytes + maskBytes);
    // The image starts after the 6-byte directory and the 16-byte entry. This offset lies at bytes
    // 18 to 21 of the file.
    PutU32(b, 22);
    PutU32(b, 40);
    PutU32(b, spec.width);
    // The stored height covers the colour rows and the mask rows together.
    PutU32(b, spec.height * 2);
    PutU16(b, 1);
    PutU16(b, spec.bits);
    // Six zero fields complete the 40-byte header.
    for (int i = 0; i < 6; ++i) PutU32(b, 0);
    for (std::uint32_t i = 0; i < pixelBytes; ++i) b.push_back(std::uint8_t(i));
    b.insert(b.end(), maskBytes, 0);
    return b;
}

}  // namespace

TEST(CursorFile, DecodesRowsTopFirstWithTheHotSpot)
{
    CursorImage image;
    ASSERT_TRUE(DecodeCursorFile(MakeCursor({}), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.hotY, 0);
    // The file's last row (bytes 8-15) is the image's top row.
    const std::vector<std::uint8_t> expected = {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(image.bgra, expected);
}

TEST(CursorFile, TheGamesCursorDecodes)
{
    const std::filesystem::path path =
        std::filesystem::path(MG_SOURCE_DIR) / "Assets/Arts/Game_UI/Cursor/leafcursor.cur";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // The extra parentheses keep this from being read as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CursorImage image;
    ASSERT_TRUE(DecodeCursorFile(bytes, image));
    EXPECT_GT(image.width, 0);
    EXPECT_EQ(image.bgra.size(), std::size_t(image.width) * std::size_t(image.height) * 4);
}

TEST(CursorFile, RefusesDamagedFilesAndLeavesTheImageAlone)
{
    const auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const std::vector<std::uint8_t> good = MakeCursor({});
    std::vector<std::uint8_t> offsetPastEnd = good;
    // Changes the offset's low byte, from 22 to 255, while the whole file has 86 bytes.
    offsetPastEnd[18] = 0xFF;
    // The two cut files each lack a single byte: 39 of the header's 40, and 15 of the 16 pixel
    // bytes.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", cut(good, 22 + 39)},
        {"an icon, not a cursor", MakeCursor({.type = 1})},
        {"no image", MakeCursor({.images = 0})},
        {"24 bits", MakeCursor({.bits = 24})},
        {"no width", MakeCursor({.width = 0})},
        {"wider than 256", MakeCursor({.width = 257, .height = 1})},
        {"image offset past the end", offsetPastEnd},
        {"pixels cut short", cut(good, 22 + 40 + 15)},
    };
    for (const auto& c : cases) {
        CursorImage image;
        // A width no decoder would produce, so a write before the refusal shows.
        image.width = -7;
        EXPECT_FALSE(DecodeCursorFile(c.bytes, image)) << c.what;
        EXPECT_EQ(image.width, -7) << c.what;
        EXPECT_TRUE(image.bgra.empty()) << c.what;
    }
}
