// The mouse cursor file through the window's .cur reader (no window needed).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CursorFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::CursorImage image;
    if (platform::DecodeCursorFile(bytes, image) &&
        image.bgra.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        __builtin_trap();
    return 0;
}
