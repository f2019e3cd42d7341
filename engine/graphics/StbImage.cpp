// The image decoder, compiled once for the whole program from our own copy
// (see its header for why), and for the two formats textures use: the
// decoder's other readers never see a file. The program's definitions take
// the place of the prebuilt library's for every caller.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include "third_party/stb/stb_image.h"
