/*
 * Forwards texture lookups, loads and reference drops to the ResourceManager singleton, fetched on
 * each call, and keeps no state of its own.
 */
#include "engine/scene/TextureRegistry.h"

#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"

namespace ENGINE {
namespace TextureRegistry {

ResTexture* Get(const std::string& name) { return ResourceManager::GetInstance()->_Get(name); }

void Release(ResTexture* texture) { ResourceManager::GetInstance()->_Release(texture); }

void Remove(const std::string& name) { ResourceManager::GetInstance()->_Remove(name); }

ResTexture* LoadRecord(const Json::Value& graphicsObject)
{
    return ResourceManager::GetInstance()->LoadTextureRecord(graphicsObject);
}

TextureFacts Describe(const ResTexture& texture)
{
    // Filled by position, so these four values must keep the order of the TextureFacts members.
    return {texture.Name(), texture.GetPath(), texture.GetWidth(), texture.GetHeight()};
}

}  // namespace TextureRegistry
}  // namespace ENGINE
