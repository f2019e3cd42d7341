#include "engine/graphics/ResTexture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineLog.h"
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
        10, 20, 30, 0,  40, 50, 60, 255, 70, 80, 90, 0,
        1,  2,  3,  255, 4, 5,  6,  0,   7,  8,  9,  255,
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
