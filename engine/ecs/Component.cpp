/*
 * Finds the JSON object an entity's component is read from, by array index in a scene or under a
 * fixed key in a prefab, and passes it to the component's own _Read, null included.
 */
#include "engine/ecs/Component.h"

#include "engine/scene/Json.h"

namespace ENGINE {

void Component::_Deserialize(const Json::Value& document, int index)
{
    _Read(SceneEntityObject(document, index), false);
}

void Component::_PrefabDeserialize(const Json::Value& document) { _Read(PrefabEntityObject(document), true); }

const Json::Value* SceneEntityObject(const Json::Value& document, int index)
{
    const Json::Value* entities = Json::FindArray(document, "ENTITY");
    // The sign test comes before the cast, which would turn -1 into a huge unsigned index.
    if (!entities || index < 0 || static_cast<rapidjson::SizeType>(index) >= entities->Size()) return nullptr;
    const Json::Value& entity = (*entities)[static_cast<rapidjson::SizeType>(index)];
    return entity.IsObject() ? &entity : nullptr;
}

const Json::Value* PrefabEntityObject(const Json::Value& document) { return Json::FindObject(document, "ARCHETYPE"); }

const Json::Value* ComponentObject(const Json::Value* entityObject, const char* key)
{
    return entityObject ? Json::FindObject(*entityObject, key) : nullptr;
}

}  // namespace ENGINE
