#include "engine/graphics/OffscreenTarget.h"

#include <algorithm>

#include "engine/core/EngineLog.h"

namespace ENGINE {

OffscreenTarget::OffscreenTarget(int width, int height)
    : m_framebuffer(GenName(glGenFramebuffers)), m_colourTexture(GenName(glGenTextures))
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Get());
    Allocate(width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourTexture.Get(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) StdoutLine("Failed to load framebuffer!");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::Allocate(int width, int height)
{
    // A zero-size window (minimised, or no screen size yet) still gets a texture.
    width = std::max(width, 1);
    height = std::max(height, 1);
    glBindTexture(GL_TEXTURE_2D, m_colourTexture.Get());
    // Re-specifying the same size every frame would only throw the memory away:
    // the content is cleared right after either way.
    if (width != m_width || height != m_height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        m_width = width;
        m_height = height;
    }
}

void OffscreenTarget::BindAndClear(int width, int height)
{
    Allocate(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Get());
    // No depth test and no depth buffer: drawing order decides, as in the window.
    glClearColor(0.2f, 0.2f, 0.2f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace ENGINE
