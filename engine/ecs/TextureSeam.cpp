// SEAM: stand-ins until the texture registry exists; see TextureSeam.h.
#include "engine/ecs/TextureSeam.h"

namespace ENGINE {
namespace TextureSeam {

ResTexture* Get(const std::string&) { return nullptr; }

void Release(ResTexture*) {}

void Remove(const std::string&) {}

ResTexture* LoadRecord(const Json::Value&) { return nullptr; }

TextureFacts Describe(const ResTexture&) { return {}; }

}  // namespace TextureSeam
}  // namespace ENGINE
