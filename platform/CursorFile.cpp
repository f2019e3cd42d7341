/*
 * Decodes the first image of a .cur file into top-down 32-bit BGRA pixels with its hot spot,
 * checking each size before reading what depends on it and leaving the output untouched on
 * failure.
 */
#include "platform/CursorFile.h"

#include <cstring>

namespace platform {

namespace {

// Low byte first; the caller must have checked that the bytes exist.
std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}

}  // namespace

bool DecodeCursorFile(const std::vector<std::uint8_t>& bytes, CursorImage& out)
{
    if (bytes.size() < 22 + 40 || ReadU16(bytes, 0) != 0 || ReadU16(bytes, 2) != 2 || ReadU16(bytes, 4) < 1)
        return false;
    const int hotX = ReadU16(bytes, 10);
    const int hotY = ReadU16(bytes, 12);
    const size_t offset = ReadU32(bytes, 18);
    if (offset > bytes.size() || bytes.size() - offset < 40) return false;
    const int width = int(ReadU32(bytes, offset + 4));
    // A 32 x 32 cursor stores 64 here. Negative heights fail the next test.
    const int height = int(ReadU32(bytes, offset + 8)) / 2;  // colour rows + mask rows
    const int bits = ReadU16(bytes, offset + 14);
    if (bits != 32 || width <= 0 || height <= 0 || width > 256 || height > 256) return false;
    const size_t pixels = offset + size_t(ReadU32(bytes, offset));
    // Subtracting after the first comparison cannot wrap around. The mask rows are neither
    // required nor read.
    if (pixels > bytes.size() || bytes.size() - pixels < size_t(width) * size_t(height) * 4) return false;

    out.width = width;
    out.height = height;
    out.hotX = hotX;
    out.hotY = hotY;
    out.bgra.resize(size_t(width) * size_t(height) * 4);
    // Rows are stored bottom up, so with 32 rows, output row 0 comes from stored row 31.
    for (int row = 0; row < height; ++row)
        std::memcpy(out.bgra.data() + size_t(row) * size_t(width) * 4,
                    bytes.data() + pixels + size_t(height - 1 - row) * size_t(width) * 4, size_t(width) * 4);
    return true;
}

}  // namespace platform
