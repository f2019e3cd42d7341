#include "engine/graphics/ResTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineLog.h"
#include "third_party/stb/stb_image.h"
#include "support/GlTestWindow.h"

using namespace ENGINE;
using testsupport::GlScratchDir;
using testsupport::GlTestWindow;

namespace {

// The texture's level 0 as GL holds it, rows in upload order.
std::vector<std::uint8_t> ReadTexture(const ResTexture& texture, GLenum format, int channels)
{
    std::vector<std::uint8_t> out(std::size_t(texture.GetWidth() * texture.GetHeight() * channels));
    glBindTexture(GL_TEXTURE_2D, texture.GetTextureId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

class ResTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlTestWindow::Get();
        EngineLog.clear();
    }
    GlScratchDir m_dir{"restexture"};
};

}  // namespace

TEST_F(ResTextureTest, RgbaImageKeepsRowZeroAtTheTopAndItsAlpha)
{
    // red, green / blue, half-transparent white
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(testsupport::WritePng(m_dir.OsPath() + "/quad.png", 2, 2, 4, pixels));

    const ResTexture texture(m_dir.EnginePath() + "\\quad.png", true, "quad");
    EXPECT_TRUE(texture.IsLoaded());
    EXPECT_EQ(texture.GetWidth(), 2);
    EXPECT_EQ(texture.GetHeight(), 2);
    EXPECT_EQ(texture.GetTypeName(), "ResTexture");
    EXPECT_EQ(texture.GetName(), "quad");
    EXPECT_EQ(texture.GetReferenceCount(), 1);
    EXPECT_NE(texture.GetTextureId(), 0u);
    EXPECT_EQ(ReadTexture(texture, GL_RGBA, 4), pixels);

    GLint internalFormat = 0;
    glBindTexture(GL_TEXTURE_2D, texture.GetTextureId());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
    EXPECT_EQ(internalFormat, GL_RGBA);
    EXPECT_EQ(GlTestWindow::TakeGlError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(EngineLog.empty());
}

TEST_F(ResTextureTest, WithoutAlphaFlagDecodesThreeChannelsAndOddRowsStayIntact)
{
    // 3 x 2: rows of 9 bytes are not 4-byte aligned, which must not shear the image.
    const std::vector<std::uint8_t> pixels = {
        10, 20, 30, 0, 40, 50, 60, 255, 70, 80, 90, 0, 1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 255,
    };
    ASSERT_TRUE(testsupport::WritePng(m_dir.OsPath() + "/odd.png", 3, 2, 4, pixels));

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const ResTexture texture(m_dir.EnginePath() + "\\odd.png", false, "odd");
    ASSERT_TRUE(texture.IsLoaded());
    const std::vector<std::uint8_t> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ReadTexture(texture, GL_RGB, 3), expected);
    // the transparency is gone: alpha reads back opaque everywhere
    for (std::size_t i = 3; i < 24; i += 4) EXPECT_EQ(ReadTexture(texture, GL_RGBA, 4)[i], 255);

    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);  // left as it was
}

TEST_F(ResTextureTest, MissingOrBrokenImageLogsAndLeavesAnEmptyTexture)
{
    ASSERT_TRUE(testsupport::WriteFile(m_dir.OsPath() + "/broken.png", "not an image at all"));
    for (const std::string leaf : {"\\broken.png", "\\absent.png"}) {
        EngineLog.clear();
        const ResTexture texture(m_dir.EnginePath() + leaf, true, "x");
        EXPECT_FALSE(texture.IsLoaded()) << leaf;
        EXPECT_EQ(texture.GetWidth(), 0);
        EXPECT_EQ(texture.GetHeight(), 0);
        ASSERT_EQ(EngineLog.size(), 1u) << leaf;
        EXPECT_EQ(EngineLog[0], "ResTexture: Failed to initalize texture.");
    }
}

namespace {

// A PNG signature and header chunk and nothing else: the size an image claims.
std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5);  // 8 bits, RGBA, no interlacing
    bytes += std::string(4, '\0');              // the check sum, which the decoder skips
    return bytes;
}

// A JPEG's start and frame header, then the given segments: what a file needs
// for its size to be read, and where its Huffman tables go.
std::string JpegStart(std::uint16_t width, std::uint16_t height, const std::string& segments = "")
{
    std::string bytes("\xff\xd8", 2);
    bytes += segments;
    bytes += std::string("\xff\xc0\x00\x11\x08", 5);
    for (std::uint16_t v : {height, width}) {
        bytes += static_cast<char>(v >> 8);
        bytes += static_cast<char>(v & 0xFF);
    }
    bytes += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    return bytes;
}

// One DHT segment holding one table with these sixteen code counts (and as
// many symbol bytes as they add up to).
std::string HuffmanSegment(const std::vector<int>& counts)
{
    std::string table(1, '\x00');
    int total = 0;
    for (int count : counts) {
        table += static_cast<char>(count);
        total += count;
    }
    table += std::string(std::size_t(total), '\x00');
    const std::size_t length = table.size() + 2;
    return std::string("\xff\xc4", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + table;
}

}  // namespace

TEST_F(ResTextureTest, AnImageWhoseHeaderClaimsAHugeSizeIsRefusedBeforeDecoding)
{
    const struct {
        const char* file;
        std::string bytes;
        bool alpha;
    } cases[] = {
        {"wide.png", PngHeader(16385, 1), true},       {"tall.png", PngHeader(1, 16385), true},
        {"square.png", PngHeader(16384, 16384), true},  // 1 GB of pixels
        {"huge.jpg", JpegStart(20000, 20000), false},   // 31 bytes asking for 1.2 GB
        {"big.jpg", JpegStart(16000, 16000), false},    // within the sides, 768 MB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(testsupport::WriteFile(m_dir.OsPath() + "/" + c.file, c.bytes));
        EngineLog.clear();
        const ResTexture texture(m_dir.EnginePath() + "\\" + c.file, c.alpha, "huge");
        EXPECT_FALSE(texture.IsLoaded());
        EXPECT_EQ(texture.GetWidth(), 0);
        EXPECT_EQ(texture.GetHeight(), 0);
        ASSERT_EQ(EngineLog.size(), 2u);
        EXPECT_NE(EngineLog[0].find("larger than a texture may be"), std::string::npos) << EngineLog[0];
        EXPECT_EQ(EngineLog[1], "ResTexture: Failed to initalize texture.");
    }
    // Within the bounds the header is not refused; this one then fails for want of pixels.
    ASSERT_TRUE(testsupport::WriteFile(m_dir.OsPath() + "/empty.png", PngHeader(8192, 8192)));
    EngineLog.clear();
    const ResTexture texture(m_dir.EnginePath() + "\\empty.png", false, "empty");
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_EQ(EngineLog, std::vector<std::string>{"ResTexture: Failed to initalize texture."});
}

TEST_F(ResTextureTest, DestroyingTheTextureDeletesItsGlTexture)
{
    ASSERT_TRUE(testsupport::WritePng(m_dir.OsPath() + "/one.png", 1, 1, 3, {9, 9, 9}));
    GLuint id = 0;
    {
        const ResTexture texture(m_dir.EnginePath() + "\\one.png", false, "one");
        id = texture.GetTextureId();
        EXPECT_TRUE(glIsTexture(id));
    }
    EXPECT_FALSE(glIsTexture(id));
}

TEST(DecodeImageFile, GivesRowsTopFirstInTheAskedChannelsOrNothing)
{
    // No GL here: the decode step stands alone.
    const GlScratchDir dir{"decode"};
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 0, 255};  // top red, bottom blue
    ASSERT_TRUE(testsupport::WritePng(dir.OsPath() + "/column.png", 1, 2, 3, rgb));
    ASSERT_TRUE(testsupport::WriteFile(dir.OsPath() + "/broken.png", "\x89PNG\r\n\x1a\n not really"));

    int width = -1;
    int height = -1;
    const ImagePixels pixels = DecodeImageFile(dir.EnginePath() + "\\column.png", 4, width, height);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.get(), pixels.get() + 8),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));

    for (const char* name : {"\\broken.png", "\\missing.png"}) {
        width = height = -1;
        EXPECT_FALSE(DecodeImageFile(dir.EnginePath() + name, 3, width, height)) << name;
        EXPECT_EQ(width, 0) << name;
        EXPECT_EQ(height, 0) << name;
    }
}

// The decoder reads many formats by content and trusts a JPEG's Huffman code
// counts; its readers for the formats textures never use, and its table
// builder, write past their buffers on damaged files (the sanitizer build
// would stop here). Only sound PNG and JPEG files reach it.
TEST(DecodeImageFile, FilesTheDecoderMustNotSeeAreRefusedWhateverTheirName)
{
    const GlScratchDir dir{"decode-hostile"};
    std::vector<int> tooManyCodes(16, 0);
    tooManyCodes[15] = 257;
    std::vector<int> impossibleLengths(16, 0);
    impossibleLengths[0] = 3;  // three codes of one bit
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"16-bit PNM", std::string("P6\n4 6\n257\n\xff\x00\x00\x00\xff\x00\x00\x00\x00\x00\x08", 21)},
        {"PNM with a number too long for an int", "P6\n99999999999999999999 1\n255\n"},
        {"BMP", std::string("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14)},
        {"GIF", "GIF89a\x01\x00\x01\x00"},
        {"JPEG table of 257 codes", JpegStart(8, 8, HuffmanSegment(tooManyCodes))},
        {"JPEG table of impossible code lengths", JpegStart(8, 8, HuffmanSegment(impossibleLengths))},
        {"JPEG table after stray bytes", JpegStart(8, 8, "\x14\x14\x14" + HuffmanSegment(tooManyCodes))},
        // The decoder reads zeros past the end: the counts it has are still too many.
        {"JPEG cut inside a table", JpegStart(8, 8) + std::string("\xff\xc4\x01\x00\x00\x5f\x9f\xdf", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::WriteFile(dir.OsPath() + "/hostile.png", c.bytes));
        int width = -1;
        int height = -1;
        EXPECT_FALSE(DecodeImageFile(dir.EnginePath() + "\\hostile.png", 4, width, height));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
    }

    // A sound table of 256 codes passes the check (the file then fails for want
    // of pixels, as any cut JPEG).
    std::vector<int> fullTable(16, 0);
    fullTable[7] = 255;
    fullTable[8] = 1;
    ASSERT_TRUE(testsupport::WriteFile(dir.OsPath() + "/sound.jpg", JpegStart(8, 8, HuffmanSegment(fullTable))));
    EngineLog.clear();
    int width = -1;
    int height = -1;
    EXPECT_FALSE(DecodeImageFile(dir.EnginePath() + "\\sound.jpg", 4, width, height));
    EXPECT_TRUE(EngineLog.empty()) << "no size refusal for a small image";
}

namespace {

// A PNG chunk: big-endian length, type, data, and a CRC the decoder skips.
std::string PngChunk(const char* type, const std::string& data, std::uint32_t length)
{
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += char((length >> shift) & 0xFF);
    return out + type + data + std::string(4, '\0');
}

std::string PngChunk(const char* type, const std::string& data)
{
    return PngChunk(type, data, std::uint32_t(data.size()));
}

// Signature and header of a 1 x 1, 8-bit RGB image.
std::string PngStart()
{
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", std::string("\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00", 13));
}

// The pixel (10, 20, 30) as a zlib stream of one stored block.
const std::string kOnePixelStream("\x78\x01\x01\x04\x00\xfb\xff\x00\x0a\x14\x1e\x00\x68\x00\x3d", 15);

}  // namespace

TEST(DecodeImageFile, PngChunkLengthsAreCheckedAgainstTheFile)
{
    const GlScratchDir dir{"decode-idat"};
    const auto decode = [&](const std::string& bytes, int& width) {
        EXPECT_TRUE(testsupport::WriteFile(dir.OsPath() + "/chunk.png", bytes));
        int height = -1;
        width = -1;
        return DecodeImageFile(dir.EnginePath() + "\\chunk.png", 3, width, height);
    };
    int width = -1;

    // A legal image whose first IDAT chunk is empty (the sanitizer build saw a
    // copy into a null pointer): it decodes.
    const ImagePixels pixels =
        decode(PngStart() + PngChunk("IDAT", "") + PngChunk("IDAT", kOnePixelStream) + PngChunk("IEND", ""), width);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.get(), pixels.get() + 3), (std::vector<std::uint8_t>{10, 20, 30}));

    // Chunks that declare more bytes than the file holds: refused before any
    // buffer of that size is made (the decoder grew one to 1-2 GB first).
    for (const std::uint32_t length : {std::uint32_t(0x7ffffff0), std::uint32_t(1) << 30, std::uint32_t(200)}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(decode(PngStart() + PngChunk("IDAT", kOnePixelStream, length) + PngChunk("IEND", ""), width));
        EXPECT_STREQ(stbi_failure_reason(), "bad IDAT len");
        EXPECT_EQ(width, 0);
    }
}
