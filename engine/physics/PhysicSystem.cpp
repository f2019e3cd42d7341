#include "engine/physics/PhysicSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"

namespace ENGINE {

namespace {

using Body = PhysicSystem::Body;

// Every update is one fixed step long, however many steps are due.
constexpr float kDt = EngineTime::kFixedStep;

// ---- Tag and name tables the static response reads ----

// Tag pairs that pass through each other, in either order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kPassThroughTags{{
    {"Dragonfly", "GT_Hat"},
    {"GT_Hat", "Dragonfly2"},
    {"GT_Player", "GT_UI"},
    {"GT_Player_Hat", "GT_UI"},
}};
// A teal chick reacts to this tag only.
constexpr std::string_view kTealChicks = "GT_TealChicks";
constexpr std::string_view kGround = "Ground";

constexpr std::string_view kWall = "Wall";
// The tags the arena's boundary walls keep in, for a circle against a box and
// for the other pairs (where the carried hat is not among them).
constexpr std::array<std::string_view, 7> kBoundedByWallsCircle{
    "GT_Player", "GT_Hat", "GT_Player_Hat", "GT_P1Cursor", "GT_P2Cursor", "GT_P3Cursor", "GT_P4Cursor"};
constexpr std::array<std::string_view, 6> kBoundedByWallsOther{"GT_Player",   "GT_Hat",      "GT_P1Cursor",
                                                               "GT_P2Cursor", "GT_P3Cursor", "GT_P4Cursor"};

// What a boundary wall does: move 0.1 along one axis and reverse that velocity.
struct BoundaryRule {
    std::string_view name;
    bool alongX;
    float shift;
};
constexpr std::array<BoundaryRule, 4> kBoundaryRules{{
    {"BoundaryLeft", true, 0.1f},
    {"BoundaryRight", true, -0.1f},
    {"BoundaryTop", false, 0.1f},
    {"BoundaryBottom", false, -0.1f},
}};

template <std::size_t N>
bool Listed(const std::array<std::string_view, N>& list, const std::string& tag)
{
    return std::find(list.begin(), list.end(), tag) != list.end();
}

bool PassesThrough(const std::string& a, const std::string& b)
{
    if ((a == kTealChicks && b != kGround) || (b == kTealChicks && a != kGround)) return true;
    for (const auto& [x, y] : kPassThroughTags)
        if ((a == x && b == y) || (a == y && b == x)) return true;
    return false;
}

// ---- The narrow test and the touch lists ----

// A's shape asks B's; the flag is B's penetratable flag.
CollisionResult& Test(CollisionResult& result, const Body& a, const Body& b)
{
    return a.shape->Collide(result, *b.shape, b.collider->IsPenetratable());
}

void EraseContact(Entity* a, Entity* b)
{
    std::erase(a->GetCollider()->GetTouchList(), b);
    std::erase(b->GetCollider()->GetTouchList(), a);
}

// A pair that collides is entered once, on both sides; the check looks only
// at B's list.
void AddContact(const Body& a, const Body& b)
{
    std::vector<Entity*>& listB = b.collider->GetTouchList();
    if (std::find(listB.begin(), listB.end(), a.entity) != listB.end()) return;
    listB.push_back(a.entity);
    a.collider->GetTouchList().push_back(b.entity);
}

void TouchRule(const Body& a, const Body& b, bool collided)
{
    if (collided)
        AddContact(a, b);
    else
        EraseContact(a.entity, b.entity);
}

// ---- Static response: A dynamic, B static ----

float CentreDistance(const Collider& a, const Collider& b)
{
    const Vector2D p = a.GetCenter();
    const Vector2D q = b.GetCenter();
    const float dx = p.X - q.X;
    const float dy = p.Y - q.Y;
    return std::sqrt(dx * dx + dy * dy);
}

void ApplyBoundaryWall(const Body& b, const Vector2D& ag, ECSTransform& at, ECSRigidBody& av)
{
    const std::string name = b.entity->GetName();
    for (const BoundaryRule& rule : kBoundaryRules) {
        if (name != rule.name) continue;
        if (rule.alongX) {
            at.SetPosX(ag.X + rule.shift);
            av.SetVelX(-av.GetVelX());
        } else {
            at.SetPosY(ag.Y + rule.shift);
            av.SetVelY(-av.GetVelY());
        }
    }
}

void CircleOnCircle(const Body& a, const Body& b, const Vector2D& ag, const Vector2D& bg, ECSTransform& at,
                    ECSRigidBody& av)
{
    const float d = CentreDistance(*a.shape, *b.shape);
    const float o = std::fabs(d - a.collider->GetWidth() / 2 - b.collider->GetWidth() / 2);
    if (ag.Y > bg.Y) {  // A below B
        at.SetPosY(ag.Y + o);
        av.SetVelY(-av.GetVelY());
        if (ag.X > bg.X)
            at.SetPosX(ag.X + o);
        else if (bg.X > ag.X)
            at.SetPosX(ag.X - o);
    } else if (ag.Y < bg.Y) {  // A above B
        at.SetPosY(ag.Y - o);
        if (bg.X > ag.X)
            at.SetPosX(ag.X - o);
        else if (ag.X > bg.X)
            at.SetPosX(ag.X + o);
        else
            av.SetVelY(0.0f);
    } else {
        if (ag.X > bg.X)
            at.SetPosX(ag.X + o);
        else if (bg.X > ag.X)
            at.SetPosX(ag.X - o);
        av.SetVelX(-av.GetVelX());
    }
}

void CircleOnBox(const Body& a, const Body& b, const Vector2D& r, const Vector2D& ag, const Vector2D& bg,
                 ECSTransform& at, ECSRigidBody& av)
{
    const ECSCollider& ac = *a.collider;
    const ECSCollider& bc = *b.collider;
    const float aw = ac.GetWidth();
    const float bw = bc.GetWidth();
    const float bh = bc.GetHeight();
    const float px = std::fabs(r.X - aw / 2 - bw / 2) * 0.0125f;
    const float py = std::fabs(r.Y - aw / 2 - bh / 2) * 0.0125f;

    if (Listed(kBoundedByWallsCircle, a.entity->GetTag()) && b.entity->GetTag() == kWall) {
        ApplyBoundaryWall(b, ag, at, av);
        return;
    }
    // The offsets are added to global positions that already hold them (B)
    // or had them dropped (A): the game was tuned with these bands.
    const float bTop = bg.Y - bh / 2 + bc.GetOffsetY();
    const float aBottom = ag.Y + aw / 2 + py + ac.GetOffsetY();
    if (bTop - 0.2f < aBottom && aBottom < bTop + 0.2f) {
        at.SetPosY(ag.Y - py);
        if (av.GetVelY() != 0.0f) av.SetVelY(0.0f);
        return;
    }
    const float bLeft = bg.X - bw / 2 + bc.GetOffsetX();
    const float aRight = ag.X + aw / 2 + px + ac.GetOffsetX();
    if (bLeft - 0.1f < aRight && aRight < bLeft + 0.1f) {
        at.SetPosX(ag.X + px - 0.1f);
        if (av.GetVelX() != 0.0f) av.SetVelX(0.0f);
        return;
    }
    const float bRight = bg.X + bw / 2 + bc.GetOffsetX();
    const float aLeft = ag.X - aw / 2 - px + ac.GetOffsetX();
    if (bRight - 0.1f < aLeft && aLeft < bRight + 0.1f) {
        at.SetPosX(ag.X - px + 0.1f);
        if (av.GetVelX() != 0.0f) av.SetVelX(0.0f);
    }
}

void OtherOnStatic(const Body& a, const Body& b, const Vector2D& ag, const Vector2D& bg, ECSTransform& at,
                   ECSRigidBody& av)
{
    const ECSCollider& ac = *a.collider;
    const ECSCollider& bc = *b.collider;
    float px = 0.0f;
    float py = 0.0f;
    if (a.type == ColliderType::AABB && (b.type == ColliderType::AABB || b.type == ColliderType::Circle)) {
        const float d = CentreDistance(*a.shape, *b.shape);
        const bool box = b.type == ColliderType::AABB;
        const float bh = box ? bc.GetHeight() : bc.GetWidth();  // a circle's extent is its width both ways
        const float factor = box ? 0.0125f : 1.0f;
        px = std::fabs(d - ac.GetWidth() / 2 - bc.GetWidth() / 2) * factor;
        py = std::fabs(d - ac.GetHeight() / 2 - bh / 2) * factor;
    }
    if (ag.Y > bg.Y && av.GetVelY() != 0.0f) {
        at.SetPosY(ag.Y + py);
        av.SetVelY(0.0f);
    } else if (bg.Y > ag.Y && av.GetVelY() != 0.0f) {
        at.SetPosY(ag.Y - py);
        av.SetVelY(0.0f);
    } else if (ag.X > bg.X && av.GetVelX() != 0.0f) {
        at.SetPosX(ag.X + px);
        av.SetVelX(0.0f);
    } else if (bg.X > ag.X && av.GetVelX() != 0.0f) {
        at.SetPosX(ag.X - px);
        av.SetVelX(0.0f);
    }
    if (Listed(kBoundedByWallsOther, a.entity->GetTag()) && b.entity->GetTag() == kWall)
        ApplyBoundaryWall(b, ag, at, av);
}

void StaticResponse(const Body& a, const Body& b, const CollisionResult& result)
{
    ECSTransform& at = *a.transform;
    ECSRigidBody& av = *a.rigidBody;
    const Vector2D p = at.GetPosition();
    a.collider->SetGlobalPosition(p.X, p.Y, p.Z);  // the offset is dropped until the next step
    const Vector2D ag = a.collider->GetGlobalPosition();
    const Vector2D bg = b.collider->GetGlobalPosition();
    const Vector2D& r = result.m_penetration;

    // Slopes push circles back along the contact whatever the tags.
    if (a.type == ColliderType::Circle && b.type == ColliderType::OBB) {
        av.SetVelX(0.0f);
        av.SetVelY(0.0f);
        at.SetPosition(ag.X - 0.1f * r.X, ag.Y - 0.1f * r.Y, 0.0f);
        return;
    }
    if (PassesThrough(a.entity->GetTag(), b.entity->GetTag())) return;

    if (a.type == ColliderType::Circle && b.type == ColliderType::Circle)
        CircleOnCircle(a, b, ag, bg, at, av);
    else if (a.type == ColliderType::Circle && b.type == ColliderType::AABB)
        CircleOnBox(a, b, r, ag, bg, at, av);
    else
        OtherOnStatic(a, b, ag, bg, at, av);
}

// ---- Dynamic response: A earlier in the dynamic list than B ----

// How each body moves along dX kx and dY ky, by the sides A lies on (index 0:
// A greater, 1: B greater, 2: equal). The rows are not mirror images of each
// other; the game was tuned on them as they are.
struct SeparationRow {
    signed char ax, ay, bx, by;
    bool moves;
};
constexpr SeparationRow kSeparation[3][3] = {
    // A.g.x > B.g.x
    {{+1, +1, -1, -1, true}, {+1, -1, -1, +1, true}, {+1, 0, -1, 0, true}},
    // B.g.x > A.g.x
    {{+1, -1, +1, -1, true}, {-1, -1, +1, +1, true}, {+1, 0, -1, 0, true}},
    // equal x
    {{0, +1, 0, -1, true}, {0, -1, 0, +1, true}, {0, 0, 0, 0, false}},
};

int Side(float a, float b) { return a > b ? 0 : (b > a ? 1 : 2); }

// The push applied along one axis: 0 leaves the coordinate as it is.
float Push(float base, int sign, float delta) { return sign == 0 ? base : (sign > 0 ? base + delta : base - delta); }

void ExchangeVelocities(ECSRigidBody& a, ECSRigidBody& b)
{
    const Vector2D va = a.GetVelocity();
    const Vector2D vb = b.GetVelocity();
    const float ma = a.GetMass();
    const float mb = b.GetMass();
    if (ma == mb) {
        a.SetVelocity(vb.X, vb.Y, 0.0f);
        b.SetVelocity(va.X, va.Y, 0.0f);
        return;
    }
    const float sum = ma + mb;
    auto newA = [&](float ua, float ub) { return 2 * mb * ub / sum + (ma - mb) * ua / sum; };
    auto newB = [&](float ua, float ub) { return 2 * ma * ua / sum + (mb - ma) * ub / sum; };
    a.SetVelocity(newA(va.X, vb.X), newA(va.Y, vb.Y), 0.0f);
    b.SetVelocity(newB(va.X, vb.X), newB(va.Y, vb.Y), 0.0f);
}

void StopAxis(ECSRigidBody& body, bool alongX)
{
    if (alongX) {
        body.SetAccX(0.0f);
        body.SetForceX(0.0f);
        body.SetVelX(0.0f);
    } else {
        body.SetAccY(0.0f);
        body.SetForceY(0.0f);
        body.SetVelY(0.0f);
    }
}

void DynamicResponse(const Body& a, const Body& b)
{
    const ECSCollider& ac = *a.collider;
    const ECSCollider& bc = *b.collider;
    const Vector2D ap = a.transform->GetPosition();
    const Vector2D bp = b.transform->GetPosition();
    const float dX = ap.X - bp.X;
    const float dY = ap.Y - bp.Y;
    const float d = std::sqrt(dX * dX + dY * dY);
    const bool penetratable = ac.IsPenetratable() || bc.IsPenetratable();

    const bool aBox = a.type == ColliderType::AABB, aCircle = a.type == ColliderType::Circle;
    const bool bBox = b.type == ColliderType::AABB, bCircle = b.type == ColliderType::Circle;
    // Heights as the pair's formulas take them: a circle's is its width.
    const float ah = aCircle ? ac.GetWidth() : ac.GetHeight();
    const float bh = bCircle ? bc.GetWidth() : bc.GetHeight();
    float px = 0.0f;
    float py = 0.0f;
    if (aCircle && bCircle) {
        if (penetratable || a.entity->GetTag() == kTealChicks || b.entity->GetTag() == kTealChicks) return;
        px = py = std::fabs(d - ac.GetWidth() / 2 - bc.GetWidth() / 2) * 0.5f;
    } else if ((aBox || aCircle) && (bBox || bCircle)) {
        px = std::fabs(d - ac.GetWidth() / 2 - bc.GetWidth() / 2) * 0.5f;
        py = std::fabs(d - ah / 2 - bh / 2) * 0.5f;
    }
    if (penetratable) return;

    // Bodies on the same spot have no direction to be pushed along.
    if (d >= PhysicSystem::kMinSeparationDistance) {
        const float kx = px / d;
        const float ky = py / d;
        const Vector2D ag = ac.GetGlobalPosition();
        const Vector2D bg = bc.GetGlobalPosition();
        const SeparationRow& row = kSeparation[Side(ag.X, bg.X)][Side(ag.Y, bg.Y)];
        if (row.moves) {
            a.transform->SetPosition(Push(ap.X, row.ax, dX * kx), Push(ap.Y, row.ay, dY * ky), 0.0f);
            b.transform->SetPosition(Push(bp.X, row.bx, dX * kx), Push(bp.Y, row.by, dY * ky), 0.0f);
        }
    }

    ECSRigidBody& av = *a.rigidBody;
    ECSRigidBody& bv = *b.rigidBody;
    if (aBox && bBox) {
        const Vector2D ag = ac.GetGlobalPosition();
        const Vector2D bg = bc.GetGlobalPosition();
        StopAxis(bg.Y > ag.Y ? av : bv, false);
        StopAxis(bg.X > ag.X ? av : bv, true);
    } else if ((aBox || aCircle) && (bBox || bCircle)) {
        ExchangeVelocities(av, bv);
    }
}

int IndexIn(const Entity* first, const Entity* e)
{
    const auto offset = reinterpret_cast<std::uintptr_t>(e) - reinterpret_cast<std::uintptr_t>(first);
    if (reinterpret_cast<std::uintptr_t>(e) < reinterpret_cast<std::uintptr_t>(first) || offset % sizeof(Entity) != 0)
        return -1;
    const auto index = offset / sizeof(Entity);
    return index < static_cast<std::size_t>(kMaxEntities) ? static_cast<int>(index) : -1;
}

}  // namespace

// Timed under "Physics" inside the scene manager's "Scene" timing, which
// still spans the whole scene update.
void PhysicSystem::Update()
{
    const ScopedTiming timing("Physics");
    if (EntityManager* manager = EntityManager::GetInstance()) {
        auto& entities = manager->GetEntities();
        BuildLists(entities);
        Integrate(m_withBodies);
        PlaceColliders();
        ApplyForces(m_withBodies);
        if (m_pairSearch == PairSearch::AllPairs)
            RespondAllPairs();
        else
            RespondGrid(entities.data());
    }
}

// Both lists in id order. A collider without a rigid body is static and its
// (missing) body is never touched; one without a transform or shape cannot be
// placed and takes no part.
void PhysicSystem::BuildLists(std::span<Entity> entities)
{
    m_staticList.clear();
    m_dynamicList.clear();
    m_static.clear();
    m_dynamic.clear();
    m_withBodies.clear();
    for (Entity& e : entities) {
        if (!e.IsActive()) continue;
        ECSRigidBody* body = e.GetRigidBody();
        if (body) m_withBodies.push_back(&e);
        ECSCollider* collider = e.GetCollider();
        if (!collider) continue;
        ECSTransform* transform = e.GetTransform();
        Collider* shape = collider->GetCollider();
        if (!transform || !shape) continue;
        const Body entry{&e, transform, body, collider, shape, shape->GetType()};
        if (body && body->IsDynamic()) {
            m_dynamicList.push_back(&e);
            m_dynamic.push_back(entry);
        } else {
            m_staticList.push_back(&e);
            m_static.push_back(entry);
        }
    }
}

// Positions move with the velocities of the previous step.
void PhysicSystem::Integrate(const std::vector<Entity*>& withBodies)
{
    for (Entity* e : withBodies) {
        ECSTransform* t = e->GetTransform();
        if (!t) continue;
        const Vector2D v = e->GetRigidBody()->GetVelocity();
        t->SetPosX(t->GetPosX() + v.X * kDt);
        t->SetPosY(t->GetPosY() + v.Y * kDt);
        t->SetPosZ(0.0f);
    }
}

void PhysicSystem::PlaceColliders()
{
    auto place = [](const Body& b) {
        const Vector2D p = b.transform->GetPosition();
        ECSCollider& c = *b.collider;
        c.SetGlobalPosition(p.X + c.GetOffsetX(), p.Y + c.GetOffsetY(), p.Z);
        const Vector2D g = c.GetGlobalPosition();
        b.shape->SetCenter(g.X, g.Y, 0.0f);
    };
    for (const Body& b : m_dynamic) place(b);
    for (const Body& b : m_static) place(b);
}

// Force and acceleration act for one step; the resultant force stays
// readable until the next. Friction on x applies only when above 0, friction
// on y always (0 freezes vertical motion).
void PhysicSystem::ApplyForces(const std::vector<Entity*>& withBodies)
{
    for (Entity* e : withBodies) {
        ECSRigidBody& b = *e->GetRigidBody();
        const float m = b.GetMass();
        const Vector2D acc = b.GetAcceleration();
        const Vector2D force = b.GetForce();
        const Vector2D friction = b.GetFriction();
        const float resultY = m * acc.Y + (b.HasGravity() ? m * kGravity : 0.0f);
        const float resultX = m * acc.X;
        b.SetResultForceX(resultX);
        b.SetResultForceY(resultY);
        const Vector2D v = b.GetVelocity();
        float vx = (force.X + resultX) * kDt + v.X;
        if (friction.X > 0.0f) vx *= friction.X;
        const float vy = ((force.Y + resultY) * kDt + v.Y) * friction.Y;
        b.SetVelocity(vx, vy, 0.0f);
        b.SetAcceleration(0.0f, 0.0f, 0.0f);
        b.SetForce(0.0f, 0.0f, 0.0f);
    }
}

// The reference: every dynamic body against every static one, then against
// every later dynamic one, each pair tested, listed and answered in turn.
void PhysicSystem::RespondAllPairs()
{
    CollisionResult result;
    for (const Body& a : m_dynamic) {
        for (const Body& b : m_static) {
            const bool collided = Test(result, a, b).m_collided;
            TouchRule(a, b, collided);
            if (collided) StaticResponse(a, b, result);
        }
    }
    for (std::size_t i = 0; i < m_dynamic.size(); ++i) {
        for (std::size_t k = i + 1; k < m_dynamic.size(); ++k) {
            const Body& a = m_dynamic[i];
            const Body& b = m_dynamic[k];
            const bool collided = Test(result, a, b).m_collided;
            TouchRule(a, b, collided);
            if (collided) DynamicResponse(a, b);
        }
    }
}

// The same outcome as RespondAllPairs, with the pair tests cut down to the
// grid's candidates. This holds because within one step the tests read only
// the shapes, which the responses never move: so which pairs collide is known
// before any response, and the responses run in the reference order. The
// touch-list operations of different pairs touch different entries, so the
// erasures of the pairs that do not collide can all go first.
void PhysicSystem::RespondGrid(Entity* firstEntity)
{
    m_dynamicShapes.clear();
    m_staticShapes.clear();
    for (const Body& b : m_dynamic) m_dynamicShapes.push_back(b.shape);
    for (const Body& b : m_static) m_staticShapes.push_back(b.shape);
    m_broadPhase.Find(m_dynamicShapes, m_staticShapes);

    m_staticHits.clear();
    m_dynamicHits.clear();
    CollisionResult result;
    for (int i = 0; i < static_cast<int>(m_dynamic.size()); ++i) {
        for (int j : m_broadPhase.StaticCandidates(i))
            if (Test(result, m_dynamic[i], m_static[j]).m_collided) m_staticHits.push_back({i, j, result});
        for (int k : m_broadPhase.DynamicCandidates(i))
            if (Test(result, m_dynamic[i], m_dynamic[k]).m_collided) m_dynamicHits.push_back({i, k, result});
    }

    EraseEndedContacts(firstEntity);
    for (const Hit& hit : m_staticHits) {
        AddContact(m_dynamic[hit.a], m_static[hit.b]);
        StaticResponse(m_dynamic[hit.a], m_static[hit.b], hit.result);
    }
    for (const Hit& hit : m_dynamicHits) {
        AddContact(m_dynamic[hit.a], m_dynamic[hit.b]);
        DynamicResponse(m_dynamic[hit.a], m_dynamic[hit.b]);
    }
}

// For every listed entity, the entries of its touch list that stand for a
// pair tested this step (both listed, not both static) that does not collide
// are erased on both sides, as the reference loop does for each such pair.
void PhysicSystem::EraseEndedContacts(Entity* firstEntity)
{
    constexpr unsigned char kStatic = 1;
    constexpr unsigned char kDynamic = 2;
    // Keyed by the entity's slot in the array, not its id: scripts can write ids.
    const auto slot = [firstEntity](const Entity* e) { return IndexIn(firstEntity, e); };
    m_listKind.assign(kMaxEntities, 0);
    for (const Body& b : m_static) m_listKind[slot(b.entity)] = kStatic;
    for (const Body& b : m_dynamic) m_listKind[slot(b.entity)] = kDynamic;

    // Colliding partners by slot.
    m_partnerStart.assign(kMaxEntities + 1, 0);
    auto forEachHit = [&](auto&& visit) {
        for (const Hit& h : m_staticHits) visit(slot(m_dynamic[h.a].entity), slot(m_static[h.b].entity));
        for (const Hit& h : m_dynamicHits) visit(slot(m_dynamic[h.a].entity), slot(m_dynamic[h.b].entity));
    };
    forEachHit([&](int a, int b) {
        ++m_partnerStart[a + 1];
        ++m_partnerStart[b + 1];
    });
    for (int id = 0; id < kMaxEntities; ++id) m_partnerStart[id + 1] += m_partnerStart[id];
    m_partners.resize(m_partnerStart[kMaxEntities]);
    m_partnerMark.assign(m_partnerStart.begin(), m_partnerStart.end() - 1);  // fill cursors for now
    forEachHit([&](int a, int b) {
        m_partners[m_partnerMark[a]++] = b;
        m_partners[m_partnerMark[b]++] = a;
    });
    m_partnerMark.assign(kMaxEntities, -1);

    auto visitList = [&](const Body& x) {
        std::vector<Entity*>& list = x.collider->GetTouchList();
        if (list.empty()) return;
        const int xid = slot(x.entity);
        for (int n = m_partnerStart[xid]; n < m_partnerStart[xid + 1]; ++n) m_partnerMark[m_partners[n]] = xid;
        m_ended.clear();
        for (Entity* y : list) {
            const int yid = IndexIn(firstEntity, y);
            if (yid < 0 || yid == xid || m_listKind[yid] == 0) continue;
            if (m_listKind[yid] == kStatic && m_listKind[xid] == kStatic) continue;
            if (m_partnerMark[yid] == xid) continue;  // still colliding
            m_ended.push_back(y);
        }
        for (Entity* y : m_ended) EraseContact(x.entity, y);
    };
    for (const Body& b : m_dynamic) visitList(b);
    for (const Body& b : m_static) visitList(b);
}

}  // namespace ENGINE
