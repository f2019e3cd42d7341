#include "engine/graphics/ResTexture.h"

#include "third_party/stb/stb_image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineLog.h"
#include "engine/scene/Json.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

// An image's header alone sets how much memory decoding takes, so a file of a
// few bytes can ask for gigabytes. These bounds are far above any sprite sheet.
constexpr int kMaxImageSide = 16384;
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(256) << 20;

// Textures are PNG or JPEG files. The decoder reads many more formats by
// content, whatever the file is called, and some of its readers (PNM above
// all) write past their buffers on damaged files: only the two formats we use
// reach it.
bool IsPngOrJpeg(std::string_view bytes)
{
    static constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    static constexpr std::string_view kJpeg = "\xff\xd8\xff";
    return bytes.substr(0, kPng.size()) == kPng || bytes.substr(0, kJpeg.size()) == kJpeg;
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// One DHT segment's tables, [begin, end) of the file as its length says: the
// decoder trusts the code counts, and more than 256 codes in a table, or
// lengths that no prefix code can have, make it write past its tables. Past
// the end of a cut file the decoder reads zeros, and so does this check.
bool HuffmanTablesAreSound(std::string_view bytes, std::size_t begin, std::size_t end)
{
    const auto byteOrZero = [&](std::size_t i) { return i < bytes.size() ? ByteAt(bytes, i) : std::uint8_t(0); };
    std::size_t p = begin;
    while (p < end && p < bytes.size()) {
        const std::size_t counts = p + 1;
        int total = 0;
        std::uint32_t code = 0;
        for (int length = 1; length <= 16; ++length) {
            const int count = byteOrZero(counts + std::size_t(length - 1));
            total += count;
            code += std::uint32_t(count);
            if (count > 0 && code - 1 >= (std::uint32_t(1) << length)) return false;
            code <<= 1;
        }
        if (total > 256) return false;
        p = counts + 16 + std::size_t(total);
    }
    return true;
}

// Walks a JPEG's segments and checks every Huffman table, also those between
// the scans of a progressive file. A file cut short is left to the decoder,
// which reports it.
bool JpegTablesAreSound(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    std::size_t i = 2;  // after the start-of-image marker
    while (i + 1 < n) {
        if (ByteAt(bytes, i) != 0xFF) {  // the decoder skips bytes between segments: so do we
            ++i;
            continue;
        }
        const std::uint8_t marker = ByteAt(bytes, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9 || i + 3 >= n) return true;  // end of image, or cut short
        const std::size_t length = std::size_t(ByteAt(bytes, i + 2)) << 8 | ByteAt(bytes, i + 3);
        if (length < 2) return true;
        if (marker == 0xC4 && !HuffmanTablesAreSound(bytes, i + 4, i + 2 + length)) return false;
        i = std::min(n, i + 2 + length);
        if (marker == 0xDA) {  // entropy-coded data runs to the next marker
            while (i + 1 < n) {
                const std::uint8_t next = ByteAt(bytes, i + 1);
                if (ByteAt(bytes, i) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) break;
                ++i;
            }
        }
    }
    return true;
}

// The image's size from its header, once the file is known to be one the
// decoder may read; false otherwise (the caller says it could not decode).
bool ReadImageInfo(std::string_view bytes, int& width, int& height)
{
    width = height = 0;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    if (!IsPngOrJpeg(bytes)) return false;
    if (ByteAt(bytes, 0) == 0xFF && !JpegTablesAreSound(bytes)) return false;
    int fileChannels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &fileChannels)) {
        width = height = 0;
        return false;
    }
    return true;
}

}  // namespace

void ImagePixelsFree::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

ImagePixels DecodeImageFile(const std::string& path, int channels, int& width, int& height)
{
    std::string bytes;
    if (!platform::ReadTextFile(path, bytes)) {
        if (platform::Exists(path) && !platform::IsRegularFile(path))
            ConsoleLog("ResTexture: " + path + " is not a file.");
        width = height = 0;
        return nullptr;
    }
    if (!ReadImageInfo(bytes, width, height)) {
        width = height = 0;
        return nullptr;
    }
    const std::uint64_t decoded = std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(channels);
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || decoded > kMaxDecodedBytes) {
        ConsoleLog("ResTexture: " + path + " is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, larger than a texture may be.");
        width = height = 0;
        return nullptr;
    }
    int fileChannels = 0;
    ImagePixels pixels(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &width, &height, &fileChannels, channels));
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

ResTexture::ResTexture(NameOnlyTag, const std::string& path, bool alpha, const std::string& name)
    : Resource("ResTexture", name, path), m_alpha(alpha)
{
    std::string bytes;
    if (!platform::ReadTextFile(path, bytes) || !ReadImageInfo(bytes, m_width, m_height)) m_width = m_height = 0;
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
