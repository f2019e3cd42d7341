#pragma once
// Moves every rigid body by one fixed step, tests the colliders of dynamic
// bodies against all others, keeps each collider's touch list, and pushes
// bodies apart by rules that depend on the pair of shapes and, for some
// pairs, on the entities' tags and names. Gameplay reads the touch lists, so
// the rules are kept exactly as the game was tuned on, odd ones included.
//
// It works on the process-wide EntityManager. World y grows downwards:
// gravity adds to y.
#include <span>
#include <vector>

#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"

namespace ENGINE {

class Entity;
class ECSCollider;
class ECSRigidBody;
class ECSTransform;

class PhysicSystem {
public:
    static constexpr float kGravity = 9.81f;
    // Below this distance two dynamic bodies are not separated (the push is
    // divided by it).
    static constexpr float kMinSeparationDistance = 1.0e-6f;

    // How the pairs to test are found. Both give identical results; AllPairs
    // is the plain reference loop over every pair.
    enum class PairSearch { Grid, AllPairs };

    PhysicSystem() = default;
    PhysicSystem(const PhysicSystem&) = delete;
    PhysicSystem& operator=(const PhysicSystem&) = delete;

    // One step of EngineTime::kFixedStep, however many steps are due: lists,
    // positions, colliders, forces, then the responses of dynamic bodies
    // against static ones and against each other.
    void Update();

    void SetPairSearch(PairSearch search) { m_pairSearch = search; }

    // The lists of the last step, in entity id order: active entities with a
    // collider whose rigid body is not dynamic (or who have none) / is dynamic.
    const std::vector<Entity*>& GetStaticList() const { return m_staticList; }
    const std::vector<Entity*>& GetDynamicList() const { return m_dynamicList; }

    // The parts of a listed entity that the step uses.
    struct Body {
        Entity* entity;
        ECSTransform* transform;
        ECSRigidBody* rigidBody;  // null only for a static body
        ECSCollider* collider;
        Collider* shape;
        ColliderType type;
    };

private:
    // A pair that collides, by list indices (b is static or dynamic by phase).
    struct Hit {
        int a;
        int b;
        CollisionResult result;
    };

    void BuildLists(std::span<Entity> entities);
    static void Integrate(const std::vector<Entity*>& withBodies);
    void PlaceColliders();
    static void ApplyForces(const std::vector<Entity*>& withBodies);
    void RespondAllPairs();
    void RespondGrid(Entity* firstEntity);
    void EraseEndedContacts(Entity* firstEntity);

    std::vector<Entity*> m_staticList;
    std::vector<Entity*> m_dynamicList;

    PairSearch m_pairSearch = PairSearch::Grid;
    std::vector<Body> m_static;
    std::vector<Body> m_dynamic;
    std::vector<Entity*> m_withBodies;  // active entities with a rigid body
    BroadPhase m_broadPhase;
    std::vector<const Collider*> m_dynamicShapes;
    std::vector<const Collider*> m_staticShapes;
    std::vector<Hit> m_staticHits;
    std::vector<Hit> m_dynamicHits;
    // Per entity id: 0 not listed, 1 static, 2 dynamic; colliding partners.
    std::vector<unsigned char> m_listKind;
    std::vector<int> m_partnerStart;
    std::vector<int> m_partners;
    std::vector<int> m_partnerMark;
    std::vector<Entity*> m_ended;
};

}  // namespace ENGINE
