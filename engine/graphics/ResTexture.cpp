#include "engine/graphics/ResTexture.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/EngineLog.h"
#include "engine/scene/Json.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

struct StbiFree {
    void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};
using Pixels = std::unique_ptr<unsigned char, StbiFree>;

// An image's header alone sets how much memory decoding takes, so a file of a
// few bytes can ask for gigabytes. These bounds are far above any sprite sheet.
constexpr int kMaxImageSide = 16384;
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(256) << 20;

// Decodes the file into 8-bit pixels with the given channel count; null when it
// cannot be read or decoded, or when its size is beyond the bounds, which is
// checked from the header before any pixel is decoded.
Pixels DecodeImage(const std::string& path, int channels, int& width, int& height)
{
    std::string bytes;
    if (!platform::ReadTextFile(path, bytes) || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int fileChannels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &fileChannels)) return nullptr;
    const std::uint64_t decoded = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(channels);
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || decoded > kMaxDecodedBytes) {
        ConsoleLog("ResTexture: " + path + " is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, larger than a texture may be.");
        return nullptr;
    }
    return Pixels(stbi_load_from_memory(data, length, &width, &height, &fileChannels, channels));
}

}  // namespace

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
    const Pixels pixels = DecodeImage(path, channels, width, height);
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

ResTexture::ResTexture(NameOnlyTag, const std::string& path, bool alpha, const std::string& name)
    : Resource("ResTexture", name, path), m_alpha(alpha)
{
    int channels = 0;
    if (!stbi_info(platform::ToOsPath(path).c_str(), &m_width, &m_height, &channels)) m_width = m_height = 0;
}

std::unique_ptr<ResTexture> ResTexture::NameOnly(const std::string& path, bool alpha, const std::string& name)
{
    return std::unique_ptr<ResTexture>(new ResTexture(NameOnlyTag{}, path, alpha, name));
}

ResTexture::~ResTexture() = default;

void ResTexture::_Serialize(JsonWriter& writer) const
{
    writer.Key("ALPHA").Bool(m_alpha);
    writer.Key("PATH").String(m_path);
}

}  // namespace ENGINE
