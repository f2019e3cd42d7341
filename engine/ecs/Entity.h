#pragma once
// One entity record: id (= its index in the entity array), name, active flag,
// tag and nine component pointers in ComponentType order. A pointer is null or
// points at the record of the same index in that component's pool; the entity
// does not own it. An entity with a collider always has a rigid body too.
#include <array>
#include <string>

#include "engine/ecs/Component.h"

namespace ENGINE {

class Entity {
public:
    Entity() = default;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    std::string GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    // Tags beginning "GT_" mark entities the game makes at run time; they are
    // never written to a scene file.
    const std::string& GetTag() const { return m_tag; }
    void SetTag(const std::string& tag) { m_tag = tag; }

    ECSTransform* GetTransform() const;
    ECSGraphics* GetGraphics() const;
    ECSRigidBody* GetRigidBody() const;
    ECSCollider* GetCollider() const;
    ECSCamera* GetCamera() const;
    ECSScript* GetScript() const;
    ECSAnimator* GetAnimator() const;
    ECSText* GetText() const;
    ECSAI* GetAI() const;

    // The pointer of a type, null when absent or for a value outside 0 to 8.
    Component* GetComponent(ComponentType type) const;
    // Detaches (the record keeps its values). Attaching goes through
    // EntityManager::_CreateComponent, which knows the pools.
    void RemoveComponent(ComponentType type);

private:
    friend class EntityManager;

    int m_id = 0;
    std::string m_name = "New Entity";
    bool m_active = false;
    std::string m_tag;
    std::array<Component*, kComponentTypeCount> m_components{};
};

}  // namespace ENGINE
