/*
 * Turns a font's glyph bitmaps into GL textures, then places text by rewriting one shared quad per
 * character. Construction opens FreeType and passes its handles through the two void pointers to
 * the glyph loader, which closes them, so drawing needs only GL. It therefore needs a current GL
 * context from the constructor on. Drawing looks each character up in the glyph map and moves a
 * pen along by its advance.
 */
#include "engine/graphics/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EngineLog.h"
#include "engine/graphics/ResShader.h"
#include "engine/scene/ResourceManager.h"

namespace ENGINE {

namespace {

// Position (x, y, z) and a second attribute of three floats per vertex; the
// positions are rewritten for every character.
constexpr float kInitialVertices[] = {
    0.5f,  0.5f,  1.0f, 1.0f, 0.0f, 0.0f,  //
    0.5f,  -0.5f, 1.0f, 0.0f, 1.0f, 0.0f,  //
    -0.5f, -0.5f, 1.0f, 0.0f, 0.0f, 1.0f,  //
    -0.5f, 0.5f,  1.0f, 1.0f, 1.0f, 1.0f,  //
};
// One pair per corner, in the order RenderText lists its vertices: v = 1 falls on ypos, so the
// bitmap's last row lands there.
constexpr float kTexCoords[] = {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

constexpr int kFontProgramIndex = 3;  // "FONTSYSTEM" in the shader name table

}  // namespace

TextRenderer::TextRenderer()
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        StdoutLine("ERROR::FREETYPE: Could not init FreeType Library");
        library = nullptr;
    } else if (FT_New_Face(library, kFontPath, 0, &face) != 0) {
        StdoutLine("ERROR::FREETYPE: Failed to load font");
        face = nullptr;
    } else {
        // Width 0 lets FreeType derive it from the height.
        FT_Set_Pixel_Sizes(face, 0, kPixelHeight);
    }
    m_library = library;
    m_face = face;
    LoadGlyphs();
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::LoadGlyphs()
{
    FT_Face face = static_cast<FT_Face>(m_face);
    // Glyph rows are one byte a pixel with any width; at GL's default alignment of 4, a 5-pixel
    // row would be read as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = 0; face && code < 128; ++code) {
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0) {
            StdoutLine("ERROR::FREETYTPE: Failed to load Glyph");
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const char key = static_cast<char>(code);
        if (m_glyphs.count(key)) continue;
        GlTexture texture(GenName(glGenTextures));
        glBindTexture(GL_TEXTURE_2D, texture.Get());
        // The next FT_Load_Char reuses the glyph slot, so the bitmap is uploaded within this
        // iteration.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, GLsizei(glyph->bitmap.width), GLsizei(glyph->bitmap.rows), 0, GL_RED,
                     GL_UNSIGNED_BYTE, glyph->bitmap.buffer);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The map keeps a bare texture id, read before the move below hands ownership to
        // m_glyphTextures.
        m_glyphs.emplace(key, GlyphInfo{texture.Get(), int(glyph->bitmap.width), int(glyph->bitmap.rows),
                                        glyph->bitmap_left, glyph->bitmap_top, int(glyph->advance.x)});
        m_glyphTextures.push_back(std::move(texture));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The face goes first, because closing the library also destroys its faces.
    if (face) FT_Done_Face(face);
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
    m_face = nullptr;
    m_library = nullptr;
    // Made even when no glyph loaded, since RenderText dereferences it without a check.
    m_quad = std::make_unique<QuadBuffers>(kInitialVertices, kTexCoords);
}

const GlyphInfo& TextRenderer::Glyph(char c) const
{
    static const GlyphInfo empty;
    const auto it = m_glyphs.find(c);
    return it == m_glyphs.end() ? empty : it->second;
}

void TextRenderer::RenderText(const std::string& text, float x, float y, float size, float r, float g, float b)
{
    const ResourceHandle<ResShader> program =
        ResourceManager::GetInstance()->HoldShader(ResourceManager::GetShaderName(kFontProgramIndex));
    if (!program) return;  // no font program: nothing to draw text with

    program->Use();
    glActiveTexture(GL_TEXTURE0);
    // The z scale of 0 flattens the vertices' z of 1, leaving all text at -0.5.
    program->SetMat4("transform", glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, -0.5f)),
                                             glm::vec3(size / 160.0f, size / 90.0f, 0.0f)));
    program->SetVec3("aColor", r, g, b);

    const float s = size;
    for (const char c : text) {
        const GlyphInfo& glyph = Glyph(c);
        const float xpos = x + s * float(glyph.bearingX);
        // Puts the baseline at y: with s = 1, 30 rows and a bearing of 28, the quad runs from y +
        // 2 to y - 28.
        const float ypos = y + s * float(glyph.rows - glyph.bearingY);
        const float w = s * float(glyph.width);
        const float h = s * float(glyph.rows);
        const float vertices[] = {
            xpos + w, ypos,     1.0f, 0.0f, 0.0f, 1.0f,  //
            xpos + w, ypos - h, 1.0f, 1.0f, 1.0f, 1.0f,  //
            xpos,     ypos - h, 1.0f, 1.0f, 0.0f, 0.0f,  //
            xpos,     ypos,     1.0f, 0.0f, 1.0f, 0.0f,  //
        };
        glBindVertexArray(m_quad->vertexArray.Get());
        glBindBuffer(GL_ARRAY_BUFFER, m_quad->vertexBuffer.Get());
        // Same 24 floats as kInitialVertices, so the rewrite fits the buffer.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, glyph.texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        ++m_drawCalls;
        glBindVertexArray(0);
        // Whole pixels only: an advance of 1000 gives 15, dropping the .625.
        x += s * float(glyph.advance >> 6);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace ENGINE
