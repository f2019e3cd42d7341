#pragma once
// A texture decoded from an image file and uploaded to GL. Row 0 of the image
// is the upper edge of the texture (v = 0): the image is not flipped, which is
// what the renderer's y-down quad expects.
#include <GL/glew.h>

#include <memory>
#include <string>

#include "engine/graphics/GlObjects.h"
#include "engine/graphics/Resource.h"

namespace ENGINE {

// Pixels as the image decoder hands them out, freed by it.
struct ImagePixelsFree {
    void operator()(unsigned char* pixels) const;
};
using ImagePixels = std::unique_ptr<unsigned char, ImagePixelsFree>;

// Decodes an image file (an engine path, '\' or '/') into `channels` bytes a
// pixel, rows top first. Needs no GL (the texture uploads what it returns).
// Null, with width and height 0, when the file cannot be decoded.
ImagePixels DecodeImageFile(const std::string& path, int channels, int& width, int& height);

class ResTexture : public Resource {
public:
    // Decodes path (an engine path, '\' or '/') at once: four channels with the
    // alpha flag, else three. An unreadable image, or one wider or taller than
    // 16384 pixels or of more than 256 MB decoded (refused from its header, before
    // decoding), logs "ResTexture: Failed to initalize texture." and leaves a
    // texture of size 0 that draws as fully transparent.
    ResTexture(const std::string& path, bool alpha, const std::string& name);
    // A texture known by name and path only, for a registry without GL: no GL
    // object and nothing decoded; the size is read from the image's header
    // (0 when there is none).
    static std::unique_ptr<ResTexture> NameOnly(const std::string& path, bool alpha, const std::string& name);
    ~ResTexture() override;  // frees the GL texture

    void _Serialize(JsonWriter& writer) const override;  // "ALPHA", "PATH"

    GLuint GetTextureId() const { return m_texture.Get(); }
    bool HasAlpha() const { return m_alpha; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // False when the image could not be decoded.
    bool IsLoaded() const { return m_loaded; }

private:
    struct NameOnlyTag {};
    ResTexture(NameOnlyTag, const std::string& path, bool alpha, const std::string& name);

    GlTexture m_texture;
    bool m_alpha = false;
    int m_height = 0;
    int m_width = 0;
    GLenum m_pixelFormat = GL_RGB;
    GLint m_internalFormat = GL_RGB;
    GLint m_wrapS = GL_CLAMP_TO_EDGE;
    GLint m_wrapT = GL_CLAMP_TO_EDGE;
    GLint m_minFilter = GL_LINEAR;
    GLint m_magFilter = GL_LINEAR;
    bool m_loaded = false;
};

}  // namespace ENGINE
