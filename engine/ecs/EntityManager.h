#pragma once
// The fixed array of kMaxEntities entity records. Entities are never allocated
// or freed while the program runs: creating one activates the first inactive
// record, deleting one resets it and makes it inactive again, keeping its
// component pointers. Also the JSON object that stands for one entity in scene
// and prefab files.
//
// The manager registers itself as the process-wide one when it is built. It
// attaches components from the pools it is given: the engine builds the
// manager, then the pools, then hooks them up with SetComponentManager.
#include <array>
#include <memory>

#include "engine/ecs/Component.h"
#include "engine/ecs/Entity.h"

namespace ENGINE {

class ComponentManager;

class EntityManager {
public:
    explicit EntityManager(ComponentManager* components = nullptr);
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // The manager built last (null before one exists).
    static EntityManager* GetInstance();
    // Gives the process-wide place back (a script's own manager must not keep it).
    static void SetInstance(EntityManager* manager);

    // The pools that _CreateComponent attaches from.
    void SetComponentManager(ComponentManager* components) { m_components = components; }
    ComponentManager* GetComponentManager() const { return m_components; }

    // The first inactive record, now active and otherwise as its deletion left
    // it; null with "NO MORE ENTITY. INCREASE MAX!!!!" on standard output when
    // all are active.
    Entity* CreateEntity();
    // Drops the texture the graphics record holds, resets the entity and makes
    // it inactive. Component pointers are not cleared.
    void DeleteEntity(Entity* entity);
    // Name, tag and the data of the components it has back to the entity
    // defaults (not the components' Reset); the entity stays active.
    void ResetEntity(Entity* entity);
    // The record with that id; null outside 0 to kMaxEntities - 1.
    Entity* GetEntity(int id);
    std::array<Entity, kMaxEntities>& GetEntities() { return *m_entities; }

    // One entity object: "NAME", "IS_ACTIVE", "TAG", then every component type
    // in order, written by the component or as the type's key with null. False
    // when a write failed.
    bool SerializeEntity(const Entity& entity, JsonWriter& writer) const;
    // The key "ARCHETYPE" and the same object.
    bool SerializeArchetype(const Entity& entity, JsonWriter& writer) const;
    // Reads element index of the document's "ENTITY" array / its "ARCHETYPE"
    // object into entity. A present component key attaches the component
    // (whatever its value) and lets it read its object; a missing or null key
    // detaches it. A collider brings its rigid body back.
    void DeserializeEntity(Entity* entity, const Json::Value& document, int index);
    void DeserializeArchetype(Entity* entity, const Json::Value& document);

    static void _CompSetNull(JsonWriter& writer, ComponentType type);
    // True when the type's key is missing from the entity object or is null.
    static bool IsComponentAbsent(const Json::Value& document, int index, ComponentType type);
    static bool IsComponentAbsent(const Json::Value& document, ComponentType type);
    // Points the entity at its own record of that type (a collider also at its
    // rigid body).
    void _CreateComponent(Entity* entity, ComponentType type);

private:
    void InitEntityPool();
    // The index of a record of this manager's array, or -1 for any other entity.
    int SlotOf(const Entity* entity) const;
    void ReadEntity(Entity& entity, const Json::Value& object, const Json::Value& document, int index, bool fromPrefab);

    std::unique_ptr<std::array<Entity, kMaxEntities>> m_entities;
    ComponentManager* m_components = nullptr;

    // Not an owner: the engine owns its manager, a script owns its own.
    static EntityManager* s_instance;
};

}  // namespace ENGINE
