#pragma once
// The Windows .cur file the game's cursor comes from, decoded without SDL or a
// window: an icon directory whose first image is a 32-bit BMP (bottom-up, with
// the AND mask after it) and whose directory entry holds the hot spot.
#include <cstdint>
#include <vector>

namespace platform {

struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint8_t> bgra;  // width * height pixels, rows top first
};

// False (and out untouched) when the bytes are no cursor of that kind, or one
// wider or taller than 256 pixels.
bool DecodeCursorFile(const std::vector<std::uint8_t>& bytes, CursorImage& out);

}  // namespace platform
