/*
 * Draws short strings into the test window's framebuffer and reads the pixels back to check where
 * they land and in what colour. The fixture reloads the shaders and clears the frame before a
 * test; a drawing test then sets the camera matrix on the font shader, renders, and works out from
 * the glyph metrics which box the quads should cover. Lit pixels are counted inside and outside
 * that box, so the renderer's layout and the one written here must agree. The camera has to be set
 * before drawing, because SetUp replaces the shaders.
 */
#include "engine/graphics/TextRenderer.h"

#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/EngineLog.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ResShader.h"
#include "engine/scene/ResourceManager.h"
#include "support/GlTestWindow.h"

using namespace ENGINE;
using testsupport::GlTestWindow;
using testsupport::Rgba;

namespace {

struct PixelBox {
    int left, top, right, bottom;  // inclusive, y from the top
};

class TextRendererTest : public ::testing::Test {
protected:
    // Unloading before loading gives the test a full shader set even when the previous one erased
    // a program. A failed ASSERT in SetUp makes gtest skip the test body.
    void SetUp() override
    {
        GlTestWindow& window = GlTestWindow::Get();
        m_width = window.Width();
        m_height = window.Height();
        ResourceManager::GetInstance()->UnloadAll();
        ASSERT_TRUE(ResourceManager::GetInstance()->PreGameLoadShader());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, m_width, m_height);
        // Only the colour buffer is cleared below, so a depth test could reject text against old
        // depth values.
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override { ResourceManager::GetInstance()->UnloadAll(); }

    // World point -> window pixel (x from the left, y from the top).
    glm::vec2 ToPixel(const glm::mat4& viewProjection, float x, float y) const
    {
        // Divides by w to get -1..1, then maps that to 0..size. Clip x = 0 lands at half the
        // width; y is flipped, so clip y = 1 lands at pixel row 0.
        const glm::vec4 clip = viewProjection * glm::vec4(x, y, 0.0f, 1.0f);
        return {(clip.x / clip.w + 1.0f) * 0.5f * float(m_width), (1.0f - clip.y / clip.w) * 0.5f * float(m_height)};
    }

    // The pixels the text's quads cover, from the glyph metrics and the layout:
    // pen from x, glyphs in units of size, then translate(x, y) x scale(size/160, size/90).
    PixelBox ExpectedBox(const TextRenderer& text, const std::string& s, float x, float y, float size,
                         const glm::mat4& viewProjection) const
    {
        // If no character has a visible glyph, these extremes survive and the box is inverted
        // (left above right), so no pixel counts as inside.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        float pen = x;
        for (char c : s) {
            const GlyphInfo& g = text.Glyph(c);
            // A blank glyph such as the space adds no corners but still moves the pen below.
            if (g.width > 0 && g.rows > 0) {
                const float left = pen + size * float(g.bearingX);
                // A glyph that sits on the baseline has bearingY equal to rows, so bottom is y; a
                // descender reaches to larger y. Taking the minimum and maximum of all four
                // corners keeps the box right whichever way the camera's y axis points.
                const float bottom = y + size * float(g.rows - g.bearingY);
                const float right = left + size * float(g.width);
                const float top = bottom - size * float(g.rows);
                for (float qx : {left, right})
                    for (float qy : {top, bottom}) {
                        // The pen already starts at x, so the position counts twice: x = 0.6 at
                        // size 1 starts at 0.6 + 0.6 / 160 = 0.60375. Size counts twice as well: a
                        // 16-pixel glyph is 0.1 wide at size 1 and 0.4 at size 2.
                        const glm::vec2 p = ToPixel(viewProjection, x + qx * size / 160.0f, y + qy * size / 90.0f);
                        minX = std::min(minX, p.x);
                        maxX = std::max(maxX, p.x);
                        minY = std::min(minY, p.y);
                        maxY = std::max(maxY, p.y);
                    }
            }
            // FreeType advances are in 1/64 pixel; the shift drops the fraction, so 1650 becomes
            // 25.
            pen += size * float(g.advance >> 6);
        }
        return {int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)), int(std::ceil(maxY))};
    }

    // Lit pixels inside and outside the box (one pixel of slack for filtering).
    std::pair<int, int> CountLit(const PixelBox& box) const
    {
        std::vector<std::uint8_t> pixels(std::size_t(m_width * m_height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int inside = 0, outside = 0;
        for (int row = 0; row < m_height; ++row)
            for (int col = 0; col < m_width; ++col) {
                // GL returns the bottom row first, so the row index is flipped to count from the
                // top like the box.
                const std::uint8_t* p = &pixels[std::size_t(((m_height - 1 - row) * m_width + col) * 4)];
                // Pixels with all three channels under 40 count as background, which leaves out
                // the faint edges of antialiased glyphs.
                if (p[0] < 40 && p[1] < 40 && p[2] < 40) continue;
                const bool in =
                    col >= box.left - 1 && col <= box.right + 1 && row >= box.top - 1 && row <= box.bottom + 1;
                (in ? inside : outside)++;
            }
        return {inside, outside};
    }

    void SetCamera(const glm::mat4& viewProjection)
    {
        // The ASSERT leaves only this helper, not the calling test, which would go on without a
        // camera.
        ResShader* font = ResourceManager::GetInstance()->_GetShader("FONTSYSTEM");
        ASSERT_NE(font, nullptr);
        font->SetMat4("vs_ViewProjection", viewProjection);
        ResourceManager::GetInstance()->_Release(font);
    }

    int m_width = 0;
    int m_height = 0;
};

}  // namespace

TEST_F(TextRendererTest, MakesTheAsciiGlyphsFromTheShippedFont)
{
    // Captures stdout so that a message printed while the font loads fails the test.
    testing::internal::CaptureStdout();
    const TextRenderer text;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(text.GlyphCount(), 128u);
    const GlyphInfo& h = text.Glyph('H');
    EXPECT_GT(h.width, 10);
    EXPECT_GT(h.rows, 25);  // a 48 px face: capitals about 34 px high
    EXPECT_LT(h.rows, 48);
    EXPECT_EQ(h.bearingY, h.rows);  // sits on the baseline
    EXPECT_TRUE(glIsTexture(h.texture));
    const GlyphInfo& space = text.Glyph(' ');
    EXPECT_EQ(space.width, 0);
    EXPECT_GT(space.advance, 0);
    // outside 0-127: an empty glyph that does not advance the pen
    const GlyphInfo& outside = text.Glyph(char(0xC3));
    // Where char is signed, char(0xC3) is -61, so the lookup must handle negative codes too.
    EXPECT_EQ(outside.texture, 0u);
    EXPECT_EQ(outside.advance, 0);
}

TEST_F(TextRendererTest, StringIsDrawnWhereTheLayoutPutsItAndNowhereElse)
{
    TextRenderer text;
    const OrthographicCamera camera(-kAspectRatio, kAspectRatio, -1.0f, 1.0f);
    SetCamera(camera.GetViewProjection());

    struct Case {
        std::string s;
        float x, y, size;
    };
    const Case cases[] = {
        {"Hi 3", -0.5f, 0.2f, 1.0f},
        {"Hi 3", 0.6f, -0.3f, 1.0f},  // the position applies twice: the box moves by more than 0.6
        {"Ag", -1.0f, 0.5f, 1.5f},
    };
    for (const Case& c : cases) {
        // Without this clear, the previous string's pixels would count as outside the new box.
        glClear(GL_COLOR_BUFFER_BIT);
        text.RenderText(c.s, c.x, c.y, c.size, 1.0f, 1.0f, 1.0f);
        const PixelBox box = ExpectedBox(text, c.s, c.x, c.y, c.size, camera.GetViewProjection());
        const auto [inside, outside] = CountLit(box);
        // Guards against a blank frame, which would pass the check for no pixels outside.
        EXPECT_GT(inside, 50) << c.s << " at " << c.x;
        EXPECT_EQ(outside, 0) << c.s << " at " << c.x;
    }
    EXPECT_EQ(GlTestWindow::TakeGlError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextRendererTest, TextTakesItsColour)
{
    TextRenderer text;
    const OrthographicCamera camera(-kAspectRatio, kAspectRatio, -1.0f, 1.0f);
    SetCamera(camera.GetViewProjection());
    text.RenderText("IIII", -0.5f, 0.2f, 2.0f, 0.0f, 1.0f, 0.0f);
    const PixelBox box = ExpectedBox(text, "IIII", -0.5f, 0.2f, 2.0f, camera.GetViewProjection());
    int green = 0;
    for (int row = box.top; row <= box.bottom; ++row)
        for (int col = box.left; col <= box.right; ++col) {
            const Rgba p = GlTestWindow::ReadPixel(col, row, m_height);
            EXPECT_LE(int(p[0]), 2);
            EXPECT_LE(int(p[2]), 2);
            // Only fully covered pixels come near 255; edge pixels are darker green, yet their red
            // and blue must still stay near 0.
            if (p[1] > 250) ++green;
        }
    EXPECT_GT(green, 20);
}

TEST_F(TextRendererTest, EmptyStringSizeZeroAndMissingFontProgramDrawNothing)
{
    TextRenderer text;
    const OrthographicCamera camera(-kAspectRatio, kAspectRatio, -1.0f, 1.0f);
    SetCamera(camera.GetViewProjection());
    // Even with the slack of one pixel this box ends at -9, so each lit pixel lands in the second
    // count.
    const PixelBox everywhere{-10, -10, -10, -10};  // a box no pixel is in

    text.RenderText("", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(CountLit(everywhere).second, 0);
    text.RenderText("Hello", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(CountLit(everywhere).second, 0);

    // The renderer was built while the program existed, so it has to notice at draw time that it
    // is gone.
    ResourceManager::GetInstance()->_Erase("FONTSYSTEM");
    text.RenderText("Hello", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(CountLit(everywhere).second, 0);
}
