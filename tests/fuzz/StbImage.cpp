// The image decoder compiled into the harnesses with the coverage hooks and
// the sanitizers. Debian's libstb holds the same code prebuilt, where libFuzzer
// could not see which paths an input opens; a definition in the program wins
// over the shared library's for every caller, the texture loader included.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
