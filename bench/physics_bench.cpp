// Step time of the physics with N dynamic circles piled on static ground
// between two walls, for the grid pair search, the plain all-pairs loop and,
// in the same run, Box2D stepping the same bodies (the engine a user would
// pick instead). The largest pile has 2497 circles: with the ground and the
// walls that fills the engine's 2500 entities.
//
// The pile is a packed lattice, every circle touching its neighbours, on the
// ground. Under the engine's rules circles do not stay stacked (equal masses
// swap velocities, so the upper rows push the lower ones through the ground),
// so each engine is timed over the same window of steps from the packed
// pile, which is rebuilt between windows outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/PhysicSystem.h"

#ifdef MG_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using namespace ENGINE;

constexpr float kDiameter = 0.5f;
constexpr float kSpacing = 0.5f;  // touching
constexpr int kWindow = 120;      // two seconds of game time

// The pile's shape: square-ish, the walls just outside its columns.
struct PileLayout {
    int columns;
    float halfWidth;
    explicit PileLayout(int count)
        : columns(static_cast<int>(std::ceil(std::sqrt(double(count))))),
          halfWidth(0.5f * kSpacing * float(columns) + 0.5f)
    {
    }
    float X(int i) const { return -0.5f * kSpacing * float(columns - 1) + kSpacing * float(i % columns); }
    // Heights of the centres above the ground's top at 0.
    float Height(int i) const { return 0.5f * kDiameter + kSpacing * float(i / columns); }
    float WallHeight(int count) const { return Height(count - 1) + 2.0f; }
};

// World y grows downwards here: heights are negative y.
class EnginePile {
public:
    EnginePile(int count, PhysicSystem::PairSearch search)
        : m_layout(count),
          m_components(std::make_unique<ComponentManager>()),
          m_entities(std::make_unique<EntityManager>())
    {
        m_entities->SetComponentManager(m_components.get());
        m_physics.SetPairSearch(search);
        const float wall = m_layout.WallHeight(count);
        AddStatic(0.0f, 0.5f, 2.0f * m_layout.halfWidth + 2.0f, 1.0f, "Ground", "Ground");
        AddStatic(-m_layout.halfWidth, -wall / 2, 1.0f, wall + 1.0f, "Wall", "BoundaryLeft");
        AddStatic(m_layout.halfWidth, -wall / 2, 1.0f, wall + 1.0f, "Wall", "BoundaryRight");
        for (int i = 0; i < count; ++i) {
            Entity* e = Add(ColliderType::Circle, 0.0f, 0.0f, kDiameter, kDiameter);
            e->GetRigidBody()->SetDynamic(true);
            e->GetRigidBody()->SetGravity(true);
            m_circles.push_back(e);
        }
        Reset();
    }

    void Reset()
    {
        for (std::size_t i = 0; i < m_circles.size(); ++i) {
            Entity* e = m_circles[i];
            e->GetTransform()->SetPosition(m_layout.X(int(i)), -m_layout.Height(int(i)), 0.0f);
            e->GetRigidBody()->SetVelocity(0.0f, 0.0f, 0.0f);
        }
        for (Entity& e : m_entities->GetEntities())
            if (e.IsActive()) e.GetCollider()->GetTouchList().clear();
    }

    void Step() { m_physics.Update(); }

    long Contacts() const
    {
        long n = 0;
        for (const Entity* e : m_circles) n += long(e->GetCollider()->GetTouchList().size());
        return n;
    }

private:
    Entity* Add(ColliderType type, float x, float y, float w, float h)
    {
        Entity* e = m_entities->CreateEntity();
        m_entities->_CreateComponent(e, ComponentType::TRANSFORM);
        m_entities->_CreateComponent(e, ComponentType::COLLIDER);
        e->GetTransform()->SetPosition(x, y, 0.0f);
        e->GetCollider()->SetWidth(w);
        e->GetCollider()->SetHeight(h);
        e->GetCollider()->SetColliderType(type);
        return e;
    }
    void AddStatic(float x, float y, float w, float h, const char* tag, const char* name)
    {
        Entity* e = Add(ColliderType::AABB, x, y, w, h);
        e->SetTag(tag);
        e->SetName(name);
    }

    PileLayout m_layout;
    std::unique_ptr<ComponentManager> m_components;
    std::unique_ptr<EntityManager> m_entities;
    PhysicSystem m_physics;
    std::vector<Entity*> m_circles;
};

#ifdef MG_HAVE_BOX2D
// The same pile in Box2D's y-up world: ground top at 0, circles above it.
class Box2DPile {
public:
    explicit Box2DPile(int count) : m_count(count), m_layout(count) { Reset(); }

    void Reset()
    {
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, -PhysicSystem::kGravity));
        const float wall = m_layout.WallHeight(m_count);
        AddBox(0.0f, -0.5f, 2.0f * m_layout.halfWidth + 2.0f, 1.0f);
        AddBox(-m_layout.halfWidth, wall / 2, 1.0f, wall + 1.0f);
        AddBox(m_layout.halfWidth, wall / 2, 1.0f, wall + 1.0f);
        b2CircleShape circle;
        circle.m_radius = kDiameter / 2;
        for (int i = 0; i < m_count; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(m_layout.X(i), m_layout.Height(i));
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.friction = 0.6f;
            m_world->CreateBody(&def)->CreateFixture(&fixture);
        }
    }

    void Step() { m_world->Step(EngineTime::kFixedStep, 8, 3); }

    long Contacts() const
    {
        long n = 0;
        for (const b2Contact* c = m_world->GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 2 : 0;
        return n;  // both sides, as the engine's touch lists count them
    }

private:
    void AddBox(float x, float y, float w, float h)
    {
        b2BodyDef def;
        def.position.Set(x, y);
        b2PolygonShape box;
        box.SetAsBox(w / 2, h / 2);
        m_world->CreateBody(&def)->CreateFixture(&box, 0.0f);
    }

    int m_count;
    PileLayout m_layout;
    std::unique_ptr<b2World> m_world;
};
#endif

// Steps in windows of kWindow from the packed pile; reports the mean number
// of touch entries over one window.
template <class Pile>
void StepPile(benchmark::State& state, Pile& pile)
{
    int step = 0;
    for (auto _ : state) {
        if (step == kWindow) {
            state.PauseTiming();
            pile.Reset();
            state.ResumeTiming();
            step = 0;
        }
        pile.Step();
        ++step;
    }
    pile.Reset();
    double contacts = 0;
    for (int s = 0; s < kWindow; ++s) {
        pile.Step();
        contacts += double(pile.Contacts());
    }
    state.SetComplexityN(state.range(0));
    state.counters["touches"] = contacts / kWindow;
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PhysicSystemGrid(benchmark::State& state)
{
    EnginePile pile(int(state.range(0)), PhysicSystem::PairSearch::Grid);
    StepPile(state, pile);
}

void BM_PhysicSystemAllPairs(benchmark::State& state)
{
    EnginePile pile(int(state.range(0)), PhysicSystem::PairSearch::AllPairs);
    StepPile(state, pile);
}

BENCHMARK(BM_PhysicSystemGrid)->Arg(100)->Arg(500)->Arg(2497)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_PhysicSystemAllPairs)->Arg(100)->Arg(500)->Arg(2497)->Unit(benchmark::kMicrosecond)->Complexity();

#ifdef MG_HAVE_BOX2D
void BM_Box2D(benchmark::State& state)
{
    Box2DPile pile(int(state.range(0)));
    StepPile(state, pile);
}
BENCHMARK(BM_Box2D)->Arg(100)->Arg(500)->Arg(2497)->Unit(benchmark::kMicrosecond)->Complexity();
#endif

}  // namespace
