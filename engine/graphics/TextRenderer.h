#pragma once
// Draws strings with one textured quad per character. The glyphs of character
// codes 0-127 are rasterised once, at 48 px, from "Assets/GraphicsSystem/Font/arial.ttf"
// into single-channel textures.
#include <GL/glew.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/GlObjects.h"
#include "engine/graphics/Quad.h"

namespace ENGINE {

struct GlyphInfo {
    GLuint texture = 0;
    int width = 0;     // bitmap width, px
    int rows = 0;      // bitmap height, px
    int bearingX = 0;  // bitmap's left offset, px
    int bearingY = 0;  // bitmap's top offset above the baseline, px
    int advance = 0;   // pen advance, 1/64 px
};

class TextRenderer {
public:
    // Opens the font and makes the glyphs; FreeType failures print
    // "ERROR::FREETYPE: ..." and leave the glyphs that could be made.
    TextRenderer();
    ~TextRenderer();

    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws text with the "FONTSYSTEM" program; its "vs_ViewProjection" is the
    // caller's. The pen starts at (x, y) and every glyph is laid out in units of
    // size; the whole string then passes through translate(x, y) x scale(size / 160,
    // size / 90), which applies position and size a second time: the game's
    // text sizes and positions are chosen for this mapping. Without the font
    // program nothing is drawn.
    void RenderText(const std::string& text, float x, float y, float size, float r, float g, float b);

    // The glyph of c, or an empty one (no texture, all sizes 0).
    const GlyphInfo& Glyph(char c) const;
    std::size_t GlyphCount() const { return m_glyphs.size(); }

    // Draw calls (one per character) since the last reset.
    int GetDrawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

    static constexpr const char* kFontPath = "Assets/GraphicsSystem/Font/arial.ttf";
    static constexpr int kPixelHeight = 48;

private:
    // Rasterises codes 0-127 from the open face, then closes FreeType.
    void LoadGlyphs();

    std::map<char, GlyphInfo> m_glyphs;
    std::vector<GlTexture> m_glyphTextures;  // the textures m_glyphs names
    void* m_library = nullptr;               // FT_Library while the glyphs are made
    void* m_face = nullptr;                  // FT_Face while the glyphs are made
    std::unique_ptr<QuadBuffers> m_quad;     // made after the glyphs, as the font's loader does
    int m_drawCalls = 0;
};

}  // namespace ENGINE
