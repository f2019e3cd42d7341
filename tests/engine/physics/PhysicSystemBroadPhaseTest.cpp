// The grid pair search must give exactly what testing every pair gives: the
// same positions, velocities, every other field and the same touch lists in
// the same order, step after step. Each scene is recorded with the all-pairs
// loop, rebuilt, replayed with the grid and compared bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/physics/BroadPhase.h"
#include "tests/engine/physics/PhysicsWorld.h"

using namespace ENGINE;
using namespace physics_test;

namespace {

// A small deterministic generator, so both runs build and drive the same scene.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next()
    {
        // Unsigned arithmetic wraps at 2^32 by definition, so a seed gives the same sequence on
        // every platform. The low 8 bits are dropped because they repeat after short periods in
        // this kind of generator; 24 bits remain.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Draws in steps of a millionth of the range: 500000 with bounds -14 and 14 gives 0. The
    // largest fraction is 0.999999.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * float(Next() % 1000000) / 1000000.0f; }
    // n must be above 0, since a remainder by zero is undefined.
    int Below(int n) { return int(Next() % std::uint32_t(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N])
    {
        // With a braced list the array is a temporary that dies at the end of the full expression,
        // so copy the result, as the callers with such lists do, and do not keep the reference.
        return items[Below(int(N))];
    }

private:
    std::uint32_t m_state;
};

// The empty tag stands twice, so a body goes untagged in 2 of 12 draws. Ordinary bodies also draw
// the special tags, which brings the tag rules into many random pairs.
const char* const kTags[] = {"",       "",          "GT_Player",  "GT_Player_Hat", "GT_Hat", "GT_TealChicks",
                             "Ground", "Dragonfly", "Dragonfly2", "GT_UI",         "Wall",   "GT_P2Cursor"};
const char* const kNames[] = {"New Entity", "BoundaryLeft", "BoundaryRight", "BoundaryTop", "BoundaryBottom"};

// Everything the step can change, per entity, as raw bits: the fixed part
// (named below for messages), then the touch list as entity ids.
const char* const kFieldNames[] = {
    "active",   "pos.x",    "pos.y",    "pos.z",      "rot.z",   "scale.x",  "vel.x",    "vel.y",
    "vel.z",    "acc.x",    "acc.y",    "force.x",    "force.y", "result.x", "result.y", "result.z",
    "fric.x",   "fric.y",   "mass",     "dynamic",    "gravity", "global.x", "global.y", "global.z",
    "centre.x", "centre.y", "centre.z", "penetrable", "touches",
};
// Take must write as many words as there are names, in the same order. The touch count has to stay
// last, at index 28, because Run reads it there.
constexpr std::size_t kFixedWords = std::size(kFieldNames);

std::uint32_t Bits(float f)
{
    std::uint32_t u;
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, while a NaN with the
    // same bits matches itself. The arena needs the second, since it moves bodies to NaN
    // positions. memcpy reads the bits without breaking the aliasing rules.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

using Record = std::vector<std::uint32_t>;
using Snapshot = std::vector<Record>;

Snapshot Take(PhysicsWorld& world, int count)
{
    // Components are read from the pools by id and not through the entity, so bodies whose
    // transform or rigid body was removed are recorded as well.
    ComponentManager& pools = *world.Entities().GetComponentManager();
    Snapshot snapshot(count);
    for (int id = 0; id < count; ++id) {
        Entity& e = *world.Entities().GetEntity(id);
        const ECSTransform& t = pools.Pool<ECSTransform>()[id];
        const ECSRigidBody& b = pools.Pool<ECSRigidBody>()[id];
        const ECSCollider& c = pools.Pool<ECSCollider>()[id];
        // A collider component may hold no shape; a default vector then stands in for its centre.
        const Vector2D centre = c.GetCollider() ? c.GetCollider()->GetCenter() : Vector2D{};
        Record& r = snapshot[id];
        r = {std::uint32_t(e.IsActive()),
             Bits(t.GetPosX()),
             Bits(t.GetPosY()),
             Bits(t.GetPosZ()),
             Bits(t.GetRotZ()),
             Bits(t.GetScaleX()),
             Bits(b.GetVelocity().X),
             Bits(b.GetVelocity().Y),
             Bits(b.GetVelocity().Z),
             Bits(b.GetAccX()),
             Bits(b.GetAccY()),
             Bits(b.GetForceX()),
             Bits(b.GetForceY()),
             Bits(b.GetResultForceX()),
             Bits(b.GetResultForceY()),
             Bits(b.GetResultantForce().Z),
             Bits(b.GetFricX()),
             Bits(b.GetFricY()),
             Bits(b.GetMass()),
             std::uint32_t(b.IsDynamic()),
             std::uint32_t(b.HasGravity()),
             Bits(c.GetGlobalPosition().X),
             Bits(c.GetGlobalPosition().Y),
             Bits(c.GetGlobalPosition().Z),
             Bits(centre.X),
             Bits(centre.Y),
             Bits(centre.Z),
             std::uint32_t(c.IsPenetratable()),
             std::uint32_t(c.GetTouchList().size())};
        // Ids are stored because the two runs live in separate worlds, where pointers could not
        // match. They keep the list's order, so the same touches in another order count as a
        // difference.
        for (const Entity* other : c.GetTouchList()) r.push_back(std::uint32_t(other->GetId()));
    }
    return snapshot;
}

// Builds a scene into a fresh world and says how to drive it at each step.
struct Scene {
    // Runs once per recording on a fresh world, so it must build the same bodies each time. Too
    // small a count would leave the last entities out of the comparison.
    std::function<int(PhysicsWorld&)> build;  // returns the number of entities used
    // Called before each step with a generator that starts from the same seed in both runs.
    std::function<void(PhysicsWorld&, int count, int step, Rng&)> drive;
    int steps;
};

struct Recording {
    std::vector<Snapshot> steps;
    long contacts = 0;
};

Recording Run(const Scene& scene, PhysicSystem::PairSearch search)
{
    PhysicsWorld world;
    // The search is chosen before the scene is built, so the first step already uses it.
    world.Physics().SetPairSearch(search);
    const int count = scene.build(world);
    // The same seed for each run gives the driver the same numbers, as long as both worlds are in
    // the same state.
    Rng rng(77);
    Recording out;
    for (int step = 0; step < scene.steps; ++step) {
        scene.drive(world, count, step, rng);
        world.Step();
        out.steps.push_back(Take(world, count));
        // Adds up touch list entries after each step, not distinct contacts: a pair that stays in
        // touch counts again at every step.
        for (const Record& r : out.steps.back()) out.contacts += r[kFixedWords - 1];
    }
    return out;
}

void ExpectSameRun(const Scene& scene)
{
    // The all-pairs run is the reference. Both runs finish before anything is compared, so all
    // snapshots of both are in memory at once.
    const Recording reference = Run(scene, PhysicSystem::PairSearch::AllPairs);
    const Recording grid = Run(scene, PhysicSystem::PairSearch::Grid);
    // Two runs in which nothing ever touched would match trivially and prove nothing about the
    // search.
    ASSERT_GT(reference.contacts, 0) << "the scene must collide to mean anything";
    ASSERT_EQ(reference.steps.size(), grid.steps.size());
    for (std::size_t s = 0; s < reference.steps.size(); ++s) {
        for (std::size_t id = 0; id < reference.steps[s].size(); ++id) {
            const Record& want = reference.steps[s][id];
            const Record& got = grid.steps[s][id];
            if (want == got) continue;
            // Finds the first word that differs; word 6, for example, is reported as vel.x. Touch
            // lists of different length already differ in the count at word 28, so the message
            // names "touches" or an earlier field in that case.
            std::size_t w = 0;
            while (w < want.size() && w < got.size() && want[w] == got[w]) ++w;
            std::ostringstream where;
            where << "step " << s + 1 << ", entity " << id << ", "
                  << (w < kFixedWords ? kFieldNames[w] : "touch list entry") << " (word " << w << ")";
            // Stops at the first difference. Later ones mostly follow from it, because the
            // driver's branches look at the world and would draw other random numbers once the
            // states part.
            FAIL() << "grid differs from all pairs at " << where.str();
        }
    }
}

// A mixed arena: every shape, the exemption tags and wall names, offsets,
// penetratable and teal-chick bodies, masses, bodies on the same spot, odd
// sizes, stale and duplicated touch entries; while it runs, bodies switch
// between static and dynamic, go inactive and come back, get forces, jump
// far away or to non-finite places, and have their shapes rebuilt.
int BuildArena(PhysicsWorld& w)
{
    // The builder has its own generator with a fixed seed, so the reference and the grid run start
    // from the same arena, independent of the numbers the driver draws.
    Rng rng(12345);
    // This body, the four walls and the two large boxes must remain the first seven made:
    // DriveArena flips bodies between static and dynamic only from id 7 up.
    w.Make({.type = ColliderType::AABB, .x = 0, .y = 6, .width = 30, .height = 1, .dynamic = false, .tag = "Ground"});
    w.Make({.type = ColliderType::AABB,
            .x = -15,
            .y = 0,
            .width = 1,
            .height = 14,
            .dynamic = false,
            .tag = "Wall",
            .name = "BoundaryLeft"});
    w.Make({.type = ColliderType::AABB,
            .x = 15,
            .y = 0,
            .width = 1,
            .height = 14,
            .dynamic = false,
            .tag = "Wall",
            .name = "BoundaryRight"});
    w.Make({.type = ColliderType::AABB,
            .x = 0,
            .y = -7,
            .width = 30,
            .height = 1,
            .dynamic = false,
            .tag = "Wall",
            .name = "BoundaryTop"});
    w.Make({.type = ColliderType::AABB,
            .x = 0,
            .y = 7.5f,
            .width = 30,
            .height = 1,
            .dynamic = false,
            .tag = "Wall",
            .name = "BoundaryBottom"});
    // A background box over everything and one far too big for the grid;
    // their tag lets all but "Ground" bodies pass, so they are tested and
    // listed without flinging the arena apart.
    w.Make({.type = ColliderType::AABB,
            .x = 0,
            .y = 0,
            .width = 40,
            .height = 20,
            .dynamic = false,
            .tag = "GT_TealChicks",
            .penetratable = true});
    w.Make({.type = ColliderType::AABB,
            .x = 0,
            .y = 0,
            .width = 1e6f,
            .height = 1e6f,
            .dynamic = false,
            .tag = "GT_TealChicks"});
    for (int i = 0; i < 40; ++i) {
        // Listing a type twice raises its share: boxes come up in 2 of 5 draws, the other three
        // types in 1 of 5 each.
        const ColliderType type = rng.Pick(
            {ColliderType::AABB, ColliderType::AABB, ColliderType::Circle, ColliderType::OBB, ColliderType::Point});
        // Members of a braced list are initialised from left to right, so the draws happen in a
        // fixed order. Adding or removing a draw changes every body after it, in both runs alike.
        w.Make({.type = type,
                .x = rng.Uniform(-14, 14),
                .y = rng.Uniform(-6, 6),
                .width = rng.Uniform(0.2f, 4),
                .height = rng.Uniform(0.2f, 2),
                .dynamic = false,
                .tag = rng.Pick(kTags),
                .name = rng.Pick(kNames),
                .offsetX = rng.Chance(30) ? rng.Uniform(-0.5f, 0.5f) : 0.0f,
                .offsetY = rng.Chance(30) ? rng.Uniform(-0.5f, 0.5f) : 0.0f,
                .rotation = rng.Uniform(-60, 60),
                .penetratable = rng.Chance(15),
                .vx = rng.Chance(10) ? rng.Uniform(-1, 1) : 0.0f});
    }
    // A static segment (it keeps its own end points) and a static collider
    // without a rigid body.
    Entity* line = w.Make({.dynamic = false, .tag = "Ground"});
    // Make is given no end points here, so the segment is put in afterwards by replacing the
    // shape.
    line->GetCollider()->SetShape(
        std::make_unique<Collider_Line>(Vector2D{}, 0.0f, Vector2D{-3, 2, 0}, Vector2D{4, 3, 0}));
    Entity* bodiless =
        w.Make({.type = ColliderType::AABB, .x = 5, .y = 3, .width = 3, .height = 0.5f, .dynamic = true});
    // The body is made dynamic and then loses its rigid body, so the step meets a collider that
    // has no velocity or mass to go with it.
    bodiless->RemoveComponent(ComponentType::RIGID_BODY);

    for (int i = 0; i < 320; ++i) {
        // Half of the draws are circles, a third axis-aligned boxes and a sixth oriented ones.
        const ColliderType type = rng.Pick({ColliderType::Circle, ColliderType::Circle, ColliderType::Circle,
                                            ColliderType::AABB, ColliderType::AABB, ColliderType::OBB});
        const float size = rng.Uniform(0.2f, 1.2f);
        const float frictions[] = {0.0f, 0.0f, 0.9f, 1.0f};
        const float masses[] = {1.0f, 1.0f, 2.0f, 0.5f};
        w.Make({.type = type,
                .x = rng.Uniform(-14, 14),
                .y = rng.Uniform(-6, 5),
                .width = size,
                .height = rng.Chance(50) ? size : rng.Uniform(0.2f, 1.2f),
                .dynamic = true,
                .tag = rng.Pick(kTags),
                .offsetX = rng.Chance(20) ? rng.Uniform(-0.3f, 0.3f) : 0.0f,
                .offsetY = rng.Chance(20) ? rng.Uniform(-0.3f, 0.3f) : 0.0f,
                .rotation = rng.Uniform(-45, 45),
                .penetratable = rng.Chance(10),
                .gravity = rng.Chance(70),
                .mass = rng.Pick(masses),
                .frictionX = rng.Pick(frictions),
                .frictionY = rng.Chance(90) ? 0.99f : 0.0f,
                .vx = rng.Uniform(-3, 3),
                .vy = rng.Uniform(-3, 3)});
    }
    // Odd dynamic ones: a point, a segment, a huge circle, negative and zero
    // sizes, and two pairs on the same spot.
    w.Make({.type = ColliderType::Point, .x = 1, .y = 1, .vx = 1});
    Entity* dynLine = w.Make({.x = 0, .y = 0});
    dynLine->GetCollider()->SetShape(
        std::make_unique<Collider_Line>(Vector2D{}, 0.0f, Vector2D{-5, 0, 0}, Vector2D{5, 1, 0}));
    w.Make({.x = 2, .y = 2, .width = 9, .gravity = true});
    w.Make({.x = -2, .y = 2, .width = -1.5f, .gravity = true});
    // A negative size swaps the bounds: a width of -1 around x = -4 puts the "left" side at -3.5
    // and the "right" one at -4.5. A search that took them as minimum and maximum would cover an
    // empty range of cells.
    w.Make({.type = ColliderType::AABB, .x = -4, .y = 1, .width = -1, .height = 2, .gravity = true});
    w.Make({.type = ColliderType::AABB, .x = 4, .y = 1, .width = 0, .height = 0});
    // Both entities stand at (7, -2); only the offsets 0.2 and -0.2 separate their colliders. The
    // pair at (-7, -2) does the same in y, with a box against a circle of another mass.
    w.Make({.x = 7, .y = -2, .offsetX = 0.2f, .vx = 1});
    w.Make({.x = 7, .y = -2, .offsetX = -0.2f, .vx = -1});
    w.Make({.type = ColliderType::AABB, .x = -7, .y = -2, .offsetY = 0.2f});
    w.Make({.x = -7, .y = -2, .offsetY = -0.2f, .mass = 3});

    // An inactive collider and one whose entity lost its transform.
    Entity* off = w.Make({.x = 0, .y = 0});
    Entity* noTransform = w.Make({.x = 0, .y = 0});
    noTransform->RemoveComponent(ComponentType::TRANSFORM);
    off->SetActive(false);

    // Stale entries: duplicates, one-sided ones, the entity itself, the
    // inactive one, pairs of statics.
    const int count = noTransform->GetId() + 1;
    for (int n = 0; n < 300; ++n) {
        Entity* a = w.Entities().GetEntity(rng.Below(count));
        Entity* b = w.Entities().GetEntity(rng.Chance(10) ? off->GetId() : rng.Below(count));
        if (!a->GetCollider()) continue;
        // One draw in 20 puts the entity in its own list. As draws may repeat a pair, duplicates
        // arise without extra code.
        a->GetCollider()->GetTouchList().push_back(rng.Chance(5) ? a : b);
        // About 60 in 100 entries are mirrored in the other body's list; the others stay
        // one-sided, a state the two searches must treat alike.
        if (rng.Chance(60) && b->GetCollider()) b->GetCollider()->GetTouchList().push_back(a);
    }
    return count;
}

void DriveArena(PhysicsWorld& w, int count, int step, Rng& rng)
{
    // May return any entity, including walls, the inactive one and those with a removed component,
    // which is why the pointers are checked before use.
    auto any = [&] { return w.Entities().GetEntity(rng.Below(count)); };
    // The intervals 7, 11, 3, 13, 17 and 41 are primes, so the events fall together in changing
    // combinations. Step 0 triggers all but the last one.
    if (step % 7 == 0) {  // not the arena's frame (the first seven), which would fling everything
        Entity* e = w.Entities().GetEntity(7 + rng.Below(count - 7));
        if (e->GetRigidBody()) e->GetRigidBody()->SetDynamic(!e->GetRigidBody()->IsDynamic());
    }
    if (step % 11 == 0) {
        Entity* e = any();
        // Toggling also brings bodies back, so the search must pick up a collider again after
        // steps in which it was left out.
        e->SetActive(!e->IsActive());
    }
    if (step % 3 == 0) {
        Entity* e = any();
        if (ECSRigidBody* b = e->GetRigidBody()) {
            b->SetForce(rng.Uniform(-200, 200), rng.Uniform(-400, 100), 0);
            b->SetAcceleration(rng.Uniform(-20, 20), rng.Uniform(-20, 20), 0);
        }
    }
    if (step % 13 == 0) {  // drop a body onto another one
        Entity* e = any();
        Entity* target = any();
        // The offset of at most 0.3 each way leaves the two bodies deeply overlapped instead of
        // merely touching.
        if (e->GetTransform() && target->GetTransform())
            e->GetTransform()->SetPosition(target->GetTransform()->GetPosX() + rng.Uniform(-0.3f, 0.3f),
                                           target->GetTransform()->GetPosY() + rng.Uniform(-0.3f, 0.3f), 0);
    }
    if (step % 17 == 0) {
        Entity* e = any();
        if (e->GetCollider()) {
            e->GetCollider()->SetWidth(rng.Uniform(0.1f, 3));
            // Changes the kind of shape during the run, so a search that kept bounds or kinds from
            // an earlier step would go wrong here.
            e->GetCollider()->SetColliderType(rng.Pick({ColliderType::AABB, ColliderType::Circle, ColliderType::OBB}));
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN, an infinity or an out-of-range float to int is undefined in C++, and NaN
    // compares false with everything. Such places are therefore the hard cases for sorting bodies
    // into grid cells.
    const float far[][2] = {{1e7f, 1e7f}, {-3e5f, 2e5f}, {std::nanf(""), 0}, {inf, 1}, {0, -inf}};
    // Happens at steps 5, 46, 87, 128, 169 and 210, late enough for the arena to have run normally
    // first.
    if (step % 41 == 5) {
        Entity* e = any();
        const auto& p = rng.Pick(far);
        if (e->GetTransform()) e->GetTransform()->SetPosition(p[0], p[1], 0);
    }
}

// 240 steps are enough for the rarest event of the driver, every 41 steps, to happen six times.
TEST(PhysicSystemBroadPhase, MixedArenaMatchesAllPairsEveryStep) { ExpectSameRun({BuildArena, DriveArena, 240}); }

// The benchmark's scene: circles piled on the ground between two walls.
TEST(PhysicSystemBroadPhase, CirclePileMatchesAllPairsEveryStep)
{
    // Nothing but gravity sets this pile in motion: the circles start at rest and the drive
    // function is empty. It complements the arena with many equal bodies in a dense, steady stack.
    const Scene pile{[](PhysicsWorld& w) {
                         w.Make({.type = ColliderType::AABB,
                                 .x = 0,
                                 .y = 10,
                                 .width = 24,
                                 .height = 1,
                                 .dynamic = false,
                                 .tag = "Ground"});
                         w.Make({.type = ColliderType::AABB,
                                 .x = -12,
                                 .y = 0,
                                 .width = 1,
                                 .height = 22,
                                 .dynamic = false,
                                 .tag = "Wall",
                                 .name = "BoundaryLeft"});
                         w.Make({.type = ColliderType::AABB,
                                 .x = 12,
                                 .y = 0,
                                 .width = 1,
                                 .height = 22,
                                 .dynamic = false,
                                 .tag = "Wall",
                                 .name = "BoundaryRight"});
                         // Body i goes to column i % 40 and row i / 40, where rows stack towards
                         // smaller y, away from the ground at y = 10. Body 85 is in column 5 of
                         // row 2, at x = -8.25 and y = 7.9. The spacing of 0.55 is slightly more
                         // than the width of 0.5.
                         for (int i = 0; i < 600; ++i)
                             w.Make({.x = -11.0f + 0.55f * float(i % 40),
                                     .y = 9.0f - 0.55f * float(i / 40),
                                     .width = 0.5f,
                                     .tag = i % 5 == 0 ? "GT_Player" : "",
                                     .gravity = true});
                         // Three fixed boxes plus 600 circles; this has to change with the numbers
                         // above, or bodies drop out of the comparison.
                         return 603;
                     },
                     [](PhysicsWorld&, int, int, Rng&) {}, 150};
    ExpectSameRun(pile);
}

// The pair search never drops a pair whose test collides, whatever the
// shapes, their sizes (negative included) and their distance.
TEST(PhysicSystemBroadPhase, CandidatesIncludeEveryCollidingPair)
{
    Rng rng(99);
    std::vector<std::unique_ptr<Collider>> shapes;
    // 400 shapes in a 10 x 10 area overlap often enough for the check on the number of pairs at
    // the end.
    for (int i = 0; i < 400; ++i) {
        const Vector2D c(rng.Uniform(-5, 5), rng.Uniform(-5, 5), 0);
        // One width in 20 is negative, which also gives circles a negative radius and makes
        // segments run to the left.
        const float w = rng.Chance(5) ? -rng.Uniform(0, 2) : rng.Uniform(0, 2);
        const float h = rng.Uniform(0, 2);
        switch (rng.Below(5)) {
        case 0: shapes.push_back(std::make_unique<Collider_AABB>(c, 0.0f, w, h)); break;
        case 1: shapes.push_back(std::make_unique<Collider_Circle>(c, 0.0f, w / 2)); break;
        case 2: shapes.push_back(std::make_unique<Collider_OBB>(c, rng.Uniform(-180, 180), w, h)); break;
        case 3: shapes.push_back(std::make_unique<Collider_Point>(c, 0.0f)); break;
        // The segment starts at its centre c and does not extend evenly around it, so bounds taken
        // from the centre and a size would miss part of it.
        default: shapes.push_back(std::make_unique<Collider_Line>(c, 0.0f, c, Vector2D(c.X + w, c.Y - h, 0))); break;
        }
    }
    std::vector<const Collider*> dynamicShapes, staticShapes;
    // Every third shape is static: 134 of the 400, leaving 266 dynamic. The lists hold bare
    // pointers, and shapes keeps ownership until the end of the test.
    for (std::size_t i = 0; i < shapes.size(); ++i) (i % 3 ? dynamicShapes : staticShapes).push_back(shapes[i].get());

    BroadPhase broad;
    // One call prepares the candidates for all dynamic shapes. The indices returned below refer to
    // positions in these two vectors.
    broad.Find(dynamicShapes, staticShapes);
    long pairs = 0, candidates = 0;
    CollisionResult result;
    for (int i = 0; i < int(dynamicShapes.size()); ++i) {
        const auto statics = broad.StaticCandidates(i);
        const auto dynamics = broad.DynamicCandidates(i);
        // The binary searches below need sorted lists. Ascending order is also the order in which
        // a loop over all pairs would visit them, and the touch lists must come out in that order.
        EXPECT_TRUE(std::is_sorted(statics.begin(), statics.end()));
        EXPECT_TRUE(std::is_sorted(dynamics.begin(), dynamics.end()));
        candidates += long(statics.size() + dynamics.size());
        for (int j = 0; j < int(staticShapes.size()); ++j) {
            // The exact test decides which pairs matter. A candidate that does not collide is
            // allowed and only costs time; a colliding pair that is no candidate is the error
            // looked for.
            if (!dynamicShapes[i]->Collide(result, *staticShapes[j], false).m_collided) continue;
            ++pairs;
            EXPECT_TRUE(std::binary_search(statics.begin(), statics.end(), j)) << "dynamic " << i << ", static " << j;
        }
        // A pair of dynamic shapes is looked up only under its lower index, so the search has to
        // list it there.
        for (int k = i + 1; k < int(dynamicShapes.size()); ++k) {
            if (!dynamicShapes[i]->Collide(result, *dynamicShapes[k], false).m_collided) continue;
            ++pairs;
            EXPECT_TRUE(std::binary_search(dynamics.begin(), dynamics.end(), k))
                << "dynamic " << i << ", dynamic " << k;
        }
    }
    // Makes sure that the loops above had enough colliding pairs to check.
    EXPECT_GT(pairs, 100);
    // 266 x 134 = 35644 dynamic-static pairs plus 266 x 265 / 2 = 35245 dynamic ones make 70889.
    // Returning every pair would pass all checks above, and only the comparison with this total
    // rules it out.
    const long allPairs = long(dynamicShapes.size()) * long(staticShapes.size()) +
                          long(dynamicShapes.size()) * long(dynamicShapes.size() - 1) / 2;
    EXPECT_LT(candidates, allPairs) << "the search prunes";
}

}  // namespace
