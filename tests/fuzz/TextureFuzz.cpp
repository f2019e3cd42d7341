// An image file through the texture loader's decode step (no GL needed).
#include "FuzzSupport.h"

#include "engine/graphics/ResTexture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::TreeRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::WriteTreeFile("Assets\\Arts\\Input.png", data, size);
    for (const int channels : {3, 4}) {  // textures with and without alpha
        int width = 0;
        int height = 0;
        const ENGINE::ImagePixels pixels = ENGINE::DecodeImageFile("Assets\\Arts\\Input.png", channels, width, height);
        // Touch the last pixel: the size must describe what was decoded.
        if (pixels && width > 0 && height > 0) {
            volatile unsigned char last =
                pixels.get()[std::size_t(width) * std::size_t(height) * std::size_t(channels) - 1];
            (void)last;
        }
    }
    return 0;
}
