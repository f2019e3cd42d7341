/*
 * Hands out entity records from a fixed array and converts them to and from JSON. Creation and
 * deletion reuse records in place, so a record's address stays valid as long as the manager lives.
 * On reading, DeserializeEntity and DeserializeArchetype find the entity object and pass it to
 * ReadEntity, which clears the slot of an absent component and has _CreateComponent attach a
 * present one before that component reads its own part. Attaching needs the pools, so the
 * constructor or SetComponentManager must have supplied them first.
 */
#include "engine/ecs/EntityManager.h"

#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/scene/Json.h"

namespace ENGINE {

EntityManager* EntityManager::s_instance = nullptr;

namespace {

// A type without a key, a null entity object, a missing member and a JSON null all count as
// absent, so callers can pass on the result of a failed lookup unchecked.
bool IsAbsent(const Json::Value* entityObject, ComponentType type)
{
    const char* key = ComponentKey(type);
    if (!key) {
        ConsoleLog("No such component found");
        return true;
    }
    const Json::Value* member = entityObject ? Json::Find(*entityObject, key) : nullptr;
    return !member || member->IsNull();
}

}  // namespace

EntityManager::EntityManager(ComponentManager* components) : m_components(components) { InitEntityPool(); }

EntityManager::~EntityManager()
{
    // Another manager may have taken the place since; its registration must survive the end of
    // this one.
    if (s_instance == this) s_instance = nullptr;
}

EntityManager* EntityManager::GetInstance() { return s_instance; }

void EntityManager::SetInstance(EntityManager* manager) { s_instance = manager; }

void EntityManager::InitEntityPool()
{
    m_entities = std::make_unique<std::array<Entity, kMaxEntities>>();
    // GetEntity looks up by index, so an id finds its own record only until SetId changes it.
    for (int id = 0; id < kMaxEntities; ++id) (*m_entities)[id].m_id = id;
    s_instance = this;
}

Entity* EntityManager::CreateEntity()
{
    // The scan starts at index 0, so the lowest free record is reused first: with 0 and 2 active,
    // the next one is 1. Its name and component pointers are not touched here.
    for (Entity& entity : *m_entities) {
        if (!entity.m_active) {
            entity.m_active = true;
            return &entity;
        }
    }
    StdoutLine("NO MORE ENTITY. INCREASE MAX!!!!");
    return nullptr;
}

void EntityManager::DeleteEntity(Entity* entity)
{
    if (!entity) {
        ConsoleLog("EntityManager::DeleteEntity: entity is null.");
        return;
    }
    // ResetEntity keeps the texture, so the reference has to be dropped here, or the reused record
    // would still hold it.
    if (ECSGraphics* graphics = entity->GetGraphics()) graphics->_DropTexture();
    ResetEntity(entity);
    // The record itself, not the one its id names: a script can renumber it.
    entity->m_active = false;
}

void EntityManager::ResetEntity(Entity* entity)
{
    if (!entity) {
        ConsoleLog("EntityManager::ResetEntity: entity is null.");
        return;
    }
    entity->m_name = "New Entity";
    entity->m_tag.clear();

    // Each component knows its own entity defaults, which are not its Reset's.
    if (ECSTransform* t = entity->GetTransform()) t->_EntityReset();
    if (ECSGraphics* g = entity->GetGraphics()) g->_EntityReset();
    if (ECSCollider* c = entity->GetCollider()) c->_EntityReset();
    if (ECSRigidBody* r = entity->GetRigidBody()) r->_EntityReset();
    if (ECSAnimator* a = entity->GetAnimator()) a->_EntityReset();
    // Camera, text, script and AI records are not touched.
}

Entity* EntityManager::GetEntity(int id)
{
    if (id < 0 || id >= kMaxEntities) return nullptr;
    return &(*m_entities)[id];
}

int EntityManager::SlotOf(const Entity* entity) const
{
    // Addresses are compared as integers because C++ does not guarantee an order between pointers
    // into unrelated objects. With S = sizeof(Entity), first + 3 * S gives 3, and first + S *
    // kMaxEntities, one past the last record, gives -1.
    const auto first = reinterpret_cast<std::uintptr_t>(m_entities->data());
    const auto at = reinterpret_cast<std::uintptr_t>(entity);
    if (at < first || at >= first + sizeof(Entity) * kMaxEntities) return -1;
    return static_cast<int>((at - first) / sizeof(Entity));
}

bool EntityManager::SerializeEntity(const Entity& entity, JsonWriter& writer) const
{
    writer.StartObject();
    writer.Key("NAME").String(entity.m_name);
    writer.Key("IS_ACTIVE").Bool(entity.m_active);
    writer.Key("TAG").String(entity.m_tag);
    for (int t = 0; t < kComponentTypeCount; ++t) {
        const auto type = static_cast<ComponentType>(t);
        // The AI marker is attached by tag at run time and never read from a file:
        // it is written as absent, so a loaded file saves back to the same bytes.
        const Component* component = type == ComponentType::AI ? nullptr : entity.GetComponent(type);
        if (component)
            component->_Serialize(writer);
        else
            _CompSetNull(writer, type);
    }
    writer.EndObject();
    return !writer.Failed();
}

bool EntityManager::SerializeArchetype(const Entity& entity, JsonWriter& writer) const
{
    writer.Key("ARCHETYPE");
    return SerializeEntity(entity, writer);
}

void EntityManager::_CompSetNull(JsonWriter& writer, ComponentType type)
{
    const char* key = ComponentKey(type);
    // Returning before anything is written avoids leaving a key without a value in the object.
    if (!key) {
        ConsoleLog("_CompSetNull: KeyNotFound");
        return;
    }
    writer.Key(key).Null();
}

bool EntityManager::IsComponentAbsent(const Json::Value& document, int index, ComponentType type)
{
    return IsAbsent(SceneEntityObject(document, index), type);
}

bool EntityManager::IsComponentAbsent(const Json::Value& document, ComponentType type)
{
    return IsAbsent(PrefabEntityObject(document), type);
}

void EntityManager::_CreateComponent(Entity* entity, ComponentType type)
{
    if (!IsComponentType(type)) {
        ConsoleLog("Serializer -  _CreateComponent: Failed to create Component!");
        return;
    }
    if (!entity || !m_components) {
        ConsoleLog(!entity ? "EntityManager::_CreateComponent: entity is null."
                           : "EntityManager::_CreateComponent: no component pools.");
        return;
    }
    // Pool record i belongs to the entity in slot i. The slot, not the id: a
    // script can renumber a record, and it must not borrow another's components.
    const int slot = SlotOf(entity);
    Component* record = slot < 0 ? nullptr : m_components->GetComponent(type, slot);
    // This return comes before the slot is written, so a failed attach leaves the earlier pointer
    // in place.
    if (!record) {
        ConsoleLog("EntityManager::_CreateComponent: entity id " + std::to_string(entity->m_id) + " has no record.");
        return;
    }
    entity->m_components[ToIndex(type)] = record;
    if (type == ComponentType::COLLIDER)  // physics reads the rigid body of every collider
        entity->m_components[ToIndex(ComponentType::RIGID_BODY)] =
            m_components->GetComponent(ComponentType::RIGID_BODY, slot);
}

// Types are handled in order, so a collider after a null rigid body attaches
// the rigid body again (with the values its record has). The members are found
// in one pass; each component then reads its own object.
void EntityManager::ReadEntity(Entity& entity, const Json::Value& object, const Json::Value& document, int index,
                               bool fromPrefab)
{
    constexpr const char* kOwnKeys[] = {"NAME", "IS_ACTIVE", "TAG"};
    constexpr size_t kOwn = std::size(kOwnKeys);
    // The entity's own members come first, then the components: name, flag and tag are at 0 to 2
    // and component type t is at 3 + t, so type 8 is at 11. The array starts uninitialised, so the
    // null tests below count on FindFirst filling every element.
    std::array<const Json::Value*, kOwn + kComponentTypeCount> found;
    Json::FindFirst(
        object, [&](size_t i) { return std::string_view(i < kOwn ? kOwnKeys[i] : kComponentKeys[i - kOwn]); }, found);
    if (found[0]) Json::Take(*found[0], entity.m_name);
    if (found[1]) Json::Take(*found[1], entity.m_active);
    if (found[2]) Json::Take(*found[2], entity.m_tag);
    for (int t = 0; t < kComponentTypeCount; ++t) {
        const auto type = static_cast<ComponentType>(t);
        const Json::Value* member = found[kOwn + t];
        // Absence means different things: a missing name, flag or tag keeps the entity's present
        // value, while a missing component is detached.
        if (!member || member->IsNull()) {
            entity.m_components[t] = nullptr;
            continue;
        }
        _CreateComponent(&entity, type);
        Component* component = entity.m_components[t];
        // _CreateComponent has already logged its failure; with an empty slot there is nothing to
        // read into, and the remaining types still get their turn.
        if (!component) continue;
        if (fromPrefab)
            component->_PrefabDeserialize(document);
        else
            component->_Deserialize(document, index);
    }
}

void EntityManager::DeserializeEntity(Entity* entity, const Json::Value& document, int index)
{
    const Json::Value* object = SceneEntityObject(document, index);
    if (!entity || !object) {
        ConsoleLog(!entity ? "EntityManager::DeserializeEntity: entity is null."
                           : "EntityManager::DeserializeEntity: \"ENTITY\" element " + std::to_string(index) +
                                 " is not an object.");
        return;
    }
    // An exception ends the read partway and nothing is rolled back: members and components
    // handled before it keep their new state, and later types keep the pointers they had.
    try {
        ReadEntity(*entity, *object, document, index, false);
    } catch (const std::exception& e) {
        ConsoleLog(std::string("EntityManager::DeserializeEntity: ") + e.what());
    }
}

void EntityManager::DeserializeArchetype(Entity* entity, const Json::Value& document)
{
    const Json::Value* object = PrefabEntityObject(document);
    if (!entity || !object) {
        ConsoleLog(!entity ? "EntityManager::DeserializeArchetype: entity is null."
                           : "EntityManager::DeserializeArchetype: \"ARCHETYPE\" is not an object.");
        return;
    }
    try {
        // The index 0 has no effect: with fromPrefab true, ReadEntity passes the components the
        // document alone.
        ReadEntity(*entity, *object, document, 0, true);
    } catch (const std::exception& e) {
        ConsoleLog(std::string("EntityManager::DeserializeArchetype: ") + e.what());
    }
}

}  // namespace ENGINE
