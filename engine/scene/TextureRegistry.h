#pragma once
// The texture registry as the graphics component reaches it, its only door to
// the ResourceManager: each function forwards there, so the component code
// needs neither the registry's headers nor GL's (a texture is a GL object), and
// every reference it takes or drops goes through one place.
#include <string>

#include "engine/scene/JsonFwd.h"

namespace ENGINE {

class ResTexture;

namespace TextureRegistry {

// ResourceManager::_Get: the texture registered under name, its count raised
// by one for the caller; null when there is none.
ResTexture* Get(const std::string& name);

// ResourceManager::_Release: drops the reference the caller holds.
void Release(ResTexture* texture);

// ResourceManager::_Remove: drops one reference of the texture registered
// under name.
void Remove(const std::string& name);

// ResourceManager::LoadTextureRecord: the texture a graphics JSON object names
// ("TEXTURE_NAME", "PATH", "TYPE", "ALPHA"), loaded and registered when it is
// not yet, with one reference for the caller; null when it cannot be had.
ResTexture* LoadRecord(const Json::Value& graphicsObject);

// What the graphics component copies from or writes about a texture.
struct TextureFacts {
    std::string name;  // the registered name
    std::string path;  // the image path
    int width = 0;
    int height = 0;
};
TextureFacts Describe(const ResTexture& texture);

}  // namespace TextureRegistry
}  // namespace ENGINE
