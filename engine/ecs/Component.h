#pragma once
// The base of every component kind, the nine component types and the lookups
// the component readers share. JSON appears here only by name, so including a
// component header brings no RapidJSON along.
#include <array>

#include "engine/scene/JsonFwd.h"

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

// The record class of each type, in ComponentType order; named here so that
// headers can point at records without including the classes.
class ECSTransform;
class ECSGraphics;
class ECSRigidBody;
class ECSCollider;
class ECSCamera;
class ECSScript;
class ECSAnimator;
class ECSText;
class ECSAI;

constexpr int ToIndex(ComponentType type) { return static_cast<int>(type); }

constexpr bool IsComponentType(ComponentType type) { return ToIndex(type) >= 0 && ToIndex(type) < kComponentTypeCount; }

// The JSON keys of the types, in ComponentType order.
inline constexpr std::array<const char*, kComponentTypeCount> kComponentKeys = {
    "TRANSFORM", "GRAPHICS", "RIGID_BODY", "COLLIDER", "CAMERA", "SCRIPTS", "ANIMATION", "TEXTING", "AI",
};

// The JSON key of a type; null outside 0 to 8.
constexpr const char* ComponentKey(ComponentType type)
{
    return IsComponentType(type) ? kComponentKeys[ToIndex(type)] : nullptr;
}

// Four operations in slot order; both readers find the entity object and hand
// it to the component's own _Read, so a component says only what it reads.
// There is no virtual destructor on purpose: records are destroyed through
// their own class by the pool that holds them, never through a Component
// pointer.
class Component {
public:
    virtual void Reset() = 0;
    // Writes the component's members into the entity object being written.
    virtual void _Serialize(JsonWriter& writer) const = 0;
    // Reads the component from element index of the document's "ENTITY" array.
    virtual void _Deserialize(const Json::Value& document, int index);
    // Reads the component from the document's "ARCHETYPE" object.
    virtual void _PrefabDeserialize(const Json::Value& document);

protected:
    // Reads the component's members from the entity object (null when the
    // document has none there), the same way for a scene and a prefab unless
    // the component says otherwise.
    virtual void _Read(const Json::Value* entityObject, bool fromPrefab) = 0;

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
