#pragma once
// A framebuffer with one RGB colour texture: the editor's scene view and game
// view are drawn into two of these and shown as images by their docks.
#include <GL/glew.h>

#include "engine/graphics/GlObjects.h"

namespace ENGINE {

class OffscreenTarget {
public:
    // A width x height colour texture attached to a new framebuffer. An
    // incomplete framebuffer prints "Failed to load framebuffer!" and is still used.
    OffscreenTarget(int width, int height);

    // Sizes the colour texture to width x height (re-allocated only when the
    // size changes), binds the framebuffer and clears colour and depth to
    // (0.2, 0.2, 0.2, 0).
    void BindAndClear(int width, int height);

    GLuint GetFramebuffer() const { return m_framebuffer.Get(); }
    GLuint GetColourTexture() const { return m_colourTexture.Get(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    void Allocate(int width, int height);

    GlFramebuffer m_framebuffer;
    GlTexture m_colourTexture;
    int m_width = -1;
    int m_height = -1;
};

}  // namespace ENGINE
