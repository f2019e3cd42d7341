#include "engine/graphics/ResTexture.h"

#include <stb_image.h>

#include "engine/core/EngineLog.h"
#include "engine/scene/Json.h"
#include "platform/Paths.h"

namespace ENGINE {

void ImagePixelsFree::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

ImagePixels DecodeImageFile(const std::string& path, int channels, int& width, int& height)
{
    int fileChannels = 0;
    ImagePixels pixels(stbi_load(platform::ToOsPath(path).c_str(), &width, &height, &fileChannels, channels));
    if (!pixels) width = height = 0;
    return pixels;
}

ResTexture::ResTexture(const std::string& path, bool alpha, const std::string& name)
    : Resource("ResTexture", name, path), m_texture(GenName(glGenTextures)), m_alpha(alpha)
{
    if (m_alpha) {
        m_pixelFormat = GL_RGBA;
        m_internalFormat = GL_RGBA;
    }
    const int channels = m_alpha ? 4 : 3;

    int width = 0;
    int height = 0;
    const ImagePixels pixels = DecodeImageFile(path, channels, width, height);
    if (!pixels) {
        ConsoleLog("ResTexture: Failed to initalize texture.");
        // An empty GL texture samples as opaque black; one clear texel makes a
        // sprite whose image is missing draw nothing instead. The size stays 0.
        const unsigned char clear[4] = {0, 0, 0, 0};
        glBindTexture(GL_TEXTURE_2D, m_texture.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_magFilter);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    m_width = width;
    m_height = height;

    // Three-channel rows are not 4-byte aligned in general: upload tightly packed,
    // whatever alignment the GL state holds, and leave it as it was.
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, m_texture.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, m_internalFormat, m_width, m_height, 0, m_pixelFormat, GL_UNSIGNED_BYTE,
                 pixels.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_magFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    m_loaded = true;
}

ResTexture::~ResTexture() = default;

void ResTexture::_Serialize(JsonWriter& writer) const
{
    writer.Key("ALPHA").Bool(m_alpha);
    writer.Key("PATH").String(m_path);
}

}  // namespace ENGINE
