#pragma once
// The base of every component kind, the nine component types and the lookups
// the component readers share.
#include <array>

#include "engine/scene/Json.h"

namespace ENGINE {

// Entity records, and records in each component pool.
inline constexpr int kMaxEntities = 2500;

// The order of the pools, of an entity's component pointers and of the members
// of an entity's JSON object; the names are the JSON keys.
enum class ComponentType : int {
    TRANSFORM = 0,
    GRAPHICS = 1,
    RIGID_BODY = 2,
    COLLIDER = 3,
    CAMERA = 4,
    SCRIPTS = 5,
    ANIMATION = 6,
    TEXTING = 7,
    AI = 8,
};
inline constexpr int kComponentTypeCount = 9;

constexpr int ToIndex(ComponentType type) { return static_cast<int>(type); }

constexpr bool IsComponentType(ComponentType type)
{
    return ToIndex(type) >= 0 && ToIndex(type) < kComponentTypeCount;
}

// The JSON keys of the types, in ComponentType order.
inline constexpr std::array<const char*, kComponentTypeCount> kComponentKeys = {
    "TRANSFORM", "GRAPHICS", "RIGID_BODY", "COLLIDER", "CAMERA", "SCRIPTS", "ANIMATION", "TEXTING", "AI",
};

// The JSON key of a type; null outside 0 to 8.
inline const char* ComponentKey(ComponentType type)
{
    return IsComponentType(type) ? kComponentKeys[ToIndex(type)] : nullptr;
}

// Four operations in slot order. There is no virtual destructor on purpose:
// records are destroyed through their own class by the pool that holds them,
// never through a Component pointer.
class Component {
public:
    virtual void Reset() = 0;
    // Writes the component's members into the entity object being written.
    virtual void _Serialize(JsonWriter& writer) const = 0;
    // Reads the component from element index of the document's "ENTITY" array.
    virtual void _Deserialize(const Json::Value& document, int index) = 0;
    // Reads the component from the document's "ARCHETYPE" object.
    virtual void _PrefabDeserialize(const Json::Value& document) = 0;

protected:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = default;
    ~Component() = default;
};

// The entity object of a scene document ("ENTITY"[index]) or of a prefab
// document ("ARCHETYPE"); null when missing or not an object.
const Json::Value* SceneEntityObject(const Json::Value& document, int index);
const Json::Value* PrefabEntityObject(const Json::Value& document);

// The member key of an entity object when it is an object; null otherwise (a
// component key whose value is not an object still attaches the component,
// but gives nothing to read).
const Json::Value* ComponentObject(const Json::Value* entityObject, const char* key);

}  // namespace ENGINE
