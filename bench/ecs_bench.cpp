// Entity churn, scene (de)serialization against raw RapidJSON on the same
// document, and the pairwise collision tests.
#include <benchmark/benchmark.h>

#include <chrono>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Json.h"
#include "engine/script/ECSScript.h"

using namespace ENGINE;

namespace {

// Times the work done on a scene that uses every entity slot: creating, resetting and deleting
// entities, writing them as JSON and reading that JSON back, plus adding many tags and colliding
// shape pairs. FillScene populates a World through its EntityManager, WriteScene turns the active
// entities into JSON, and SceneText keeps that text for the benchmarks that parse it, so the
// engine and plain RapidJSON work on the same bytes. Setup runs before the timing loop or with the
// timer paused. FillScene uses each created entity without a null check, so it must be given a
// World whose slots are all free.
struct World {
    ComponentManager components;
    // Takes the address of components, so it must stay declared after it: members are constructed
    // in declaration order and destroyed in reverse, which keeps the pointer valid for the
    // manager's whole life.
    EntityManager entities{&components};
};

// A full scene of sprites with bodies, colliders and animations; every tenth
// entity also has a text, every twentieth a script, entity 0 is the camera.
// Values are not round numbers, so the numbers cost what real ones do.
void FillScene(World& world)
{
    // The fixed seed gives the same scene on each call within a build, so the benchmarks that fill
    // a World measure the same data.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    for (int i = 0; i < kMaxEntities; ++i) {
        Entity* e = world.entities.CreateEntity();
        // Adds one component of every type by counting through the enum; the next lines take away
        // what this entity should not have.
        for (int t = 0; t < kComponentTypeCount; ++t) world.entities._CreateComponent(e, static_cast<ComponentType>(t));
        // A non-zero remainder removes the component: entity 0 keeps camera, text and script,
        // entity 10 keeps only the text of the three, entity 20 keeps text and script, and entity
        // 7 keeps none.
        if (i != 0) e->RemoveComponent(ComponentType::CAMERA);
        if (i % 10) e->RemoveComponent(ComponentType::TEXTING);
        if (i % 20) e->RemoveComponent(ComponentType::SCRIPTS);
        e->SetName("Entity " + std::to_string(i));
        e->SetTag(i % 3 ? "Wall" : "Player");
        e->GetTransform()->SetPosition(coord(rng), coord(rng), 0.0f);
        e->GetTransform()->SetScale(coord(rng), coord(rng), 0.0f);
        e->GetRigidBody()->SetVelocity(coord(rng), coord(rng), 0.0f);
        e->GetRigidBody()->SetMass(coord(rng));
        e->GetCollider()->SetGlobalPosition(coord(rng), coord(rng), 0.0f);
        e->GetCollider()->SetWidth(coord(rng));
        e->GetCollider()->SetColliderType(ColliderType::AABB);
        e->GetAnimator()->SetWidth(4);
        e->GetAnimator()->SetHeight(3);
        e->GetGraphics()->SetRGB(coord(rng), coord(rng), coord(rng));
        // These three getters are tested because the component may have been removed above; the
        // ones used before them belong to types that every entity keeps.
        if (ECSCamera* camera = e->GetCamera()) camera->SetZoom(coord(rng));
        if (ECSText* text = e->GetText()) text->SetInput("Score 0");
        if (ECSScript* script = e->GetScript()) script->GetScripts().emplace_back();
    }
}

void WriteScene(World& world, JsonWriter& writer)
{
    writer.StartObject();
    writer.Key("SCENE_NAME").String("Bench");
    writer.Key("SCENE_PATH").String("Assets\\Scene\\Bench.json");
    writer.Key("SCENE_FILE").String("Bench.json");
    writer.Key("ENTITY").StartArray();
    // Inactive slots are skipped, so an element's index equals its slot only when no gap precedes
    // it. The readers below put element i into slot i, which fits the full scene.
    for (const Entity& e : world.entities.GetEntities())
        if (e.IsActive()) world.entities.SerializeEntity(e, writer);
    writer.EndArray();
    writer.EndObject();
}

const std::string& SceneText()
{
    // A function-local static is built on the first call, and later calls return the same string.
    // That first call pays for filling and writing a scene, so the benchmarks call it before their
    // timing loop.
    static const std::string text = [] {
        auto world = std::make_unique<World>();
        FillScene(*world);
        JsonWriter writer;
        WriteScene(*world, writer);
        // Makes a string of its own, because the writer and the world are destroyed when the
        // lambda returns.
        return std::string(writer.Text());
    }();
    return text;
}

void BM_CreateResetDeleteAllEntities(benchmark::State& state)
{
    auto world = std::make_unique<World>();
    FillScene(*world);
    // Frees the slots that FillScene took, so the first iteration can create kMaxEntities
    // entities; each iteration then ends with the same deletion and leaves the array ready for the
    // next.
    for (Entity& e : world->entities.GetEntities()) world->entities.DeleteEntity(&e);
    for (auto _ : state) {
        for (int i = 0; i < kMaxEntities; ++i) benchmark::DoNotOptimize(world->entities.CreateEntity());
        for (Entity& e : world->entities.GetEntities()) world->entities.ResetEntity(&e);
        for (Entity& e : world->entities.GetEntities()) world->entities.DeleteEntity(&e);
    }
    // One item is one entity taken through all three steps, not one call.
    state.SetItemsProcessed(state.iterations() * kMaxEntities);
}
BENCHMARK(BM_CreateResetDeleteAllEntities)->Unit(benchmark::kMicrosecond);

// The three parts alone. Creating is a scan from id 0, so filling an empty
// array is quadratic; deleting and resetting are linear.
enum class Churn { Create, Reset, Delete };

void BM_EntityChurnPart(benchmark::State& state)
{
    // The argument is the enum's value, and it also indexes names below, so the enum, the labels
    // and DenseRange(0, 2) must change together.
    const auto part = static_cast<Churn>(state.range(0));
    auto world = std::make_unique<World>();
    FillScene(*world);
    auto& entities = world->entities;
    for (auto _ : state) {
        if (part == Churn::Create) {
            // The array is full here, from FillScene or from the previous pass, so it is emptied
            // off the clock before creation is timed.
            state.PauseTiming();
            for (Entity& e : entities.GetEntities()) entities.DeleteEntity(&e);
            state.ResumeTiming();
            for (int i = 0; i < kMaxEntities; ++i) benchmark::DoNotOptimize(entities.CreateEntity());
        } else if (part == Churn::Reset) {
            for (Entity& e : entities.GetEntities()) entities.ResetEntity(&e);
        } else {
            state.PauseTiming();
            // The previous pass left the entities deleted. Setting the flag makes them active
            // again without the quadratic scan that creating them would cost.
            for (Entity& e : entities.GetEntities()) e.SetActive(true);
            state.ResumeTiming();
            for (Entity& e : entities.GetEntities()) entities.DeleteEntity(&e);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMaxEntities);
    const char* names[] = {"create all", "reset all", "delete all"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_EntityChurnPart)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SerializeScene(benchmark::State& state)
{
    auto world = std::make_unique<World>();
    FillScene(*world);
    size_t bytes = 0;
    for (auto _ : state) {
        // A new writer per iteration puts the growth of its buffer inside the measured time, as
        // the new StringBuffer does in the raw benchmark below.
        JsonWriter writer;
        WriteScene(*world, writer);
        bytes = writer.Text().size();
        benchmark::DoNotOptimize(writer.Text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_SerializeScene)->Unit(benchmark::kMillisecond);

void BM_RawRapidJsonWriteScene(benchmark::State& state)
{
    // Parsed once, outside the loop: only walking the finished document and formatting it is
    // timed.
    Json::Document doc;
    Json::Parse(doc, SceneText());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    // Throughput is counted on the source text's size, not on the length of what this writer
    // produced.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SceneText().size()));
}
BENCHMARK(BM_RawRapidJsonWriteScene)->Unit(benchmark::kMillisecond);

void BM_DeserializeScene(benchmark::State& state)
{
    const std::string& text = SceneText();
    // Starts without FillScene: the first iteration reads into fresh slots, later ones into slots
    // that already hold the scene.
    auto world = std::make_unique<World>();
    for (auto _ : state) {
        // Declared inside the loop, so allocating and freeing the document is part of each
        // measured load.
        Json::Document doc;
        Json::Parse(doc, text);
        const Json::Value& array = doc["ENTITY"];
        for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
            world->entities.DeserializeEntity(world->entities.GetEntity(static_cast<int>(i)), doc, static_cast<int>(i));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DeserializeScene)->Unit(benchmark::kMillisecond);

// The engine's parse alone (exact numbers), to set against the raw parses below.
void BM_ParseScene(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state) {
        Json::Document doc;
        benchmark::DoNotOptimize(Json::Parse(doc, text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseScene)->Unit(benchmark::kMillisecond);

// The walk over a parsed document alone: what deserializing adds to the parse.
void BM_ReadParsedScene(benchmark::State& state)
{
    Json::Document doc;
    Json::Parse(doc, SceneText());
    auto world = std::make_unique<World>();
    // Refers into doc, which therefore has to stay alive and unparsed for the whole loop.
    const Json::Value& array = doc["ENTITY"];
    for (auto _ : state) {
        for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
            world->entities.DeserializeEntity(world->entities.GetEntity(static_cast<int>(i)), doc, static_cast<int>(i));
    }
}
BENCHMARK(BM_ReadParsedScene)->Unit(benchmark::kMillisecond);

// The scene load (exact parse and the walk into the entities) against
// RapidJSON's default parse of the same text, alternating in one run; target
// load_over_rapidjson at most 1.25.
void BM_LoadSceneVsRapidJson(benchmark::State& state)
{
    const std::string& text = SceneText();
    auto world = std::make_unique<World>();
    double loadNs = 0.0, rawNs = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            // The enclosing block destroys the document before the clock is read, so freeing it
            // counts here, just as it does for the RapidJSON half.
            Json::Document doc;
            Json::Parse(doc, text);
            const Json::Value& array = doc["ENTITY"];
            for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
                world->entities.DeserializeEntity(world->entities.GetEntity(static_cast<int>(i)), doc,
                                                  static_cast<int>(i));
        }
        loadNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        {
            rapidjson::Document doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.IsObject());
        }
        rawNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    const double runs = double(state.iterations());
    // Nanoseconds summed over all runs become milliseconds per run: 8e9 ns over 400 runs is 2e7 ns
    // each, or 20 ms.
    state.counters["load_ms"] = loadNs / runs / 1e6;
    state.counters["rapidjson_ms"] = rawNs / runs / 1e6;
    // The run count cancels out, so the totals are divided directly: 6e9 ns against 5e9 ns gives
    // 1.2, within the target.
    state.counters["load_over_rapidjson"] = loadNs / rawNs;
}
BENCHMARK(BM_LoadSceneVsRapidJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RawRapidJsonParseScene(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RawRapidJsonParseScene)->Unit(benchmark::kMillisecond);

void BM_RawRapidJsonParseSceneFullPrecision(benchmark::State& state)
{
    const std::string& text = SceneText();
    for (auto _ : state) {
        rapidjson::Document doc;
        // Asks for correctly rounded doubles, which the default parse above gives up for speed.
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RawRapidJsonParseSceneFullPrecision)->Unit(benchmark::kMillisecond);

// Reading a tag file of 50,000 names: every name goes through AddTag, which must
// not compare it with every name before it. Each run adds names never seen.
void BM_ReadManyTags(benchmark::State& state)
{
    // Counts calls of this function, not iterations, so a repeated call gets a new prefix: Tag0_,
    // then Tag1_.
    static int run = 0;
    const std::string prefix = "Tag" + std::to_string(run++) + "_";
    std::string text = "{\"EDITORTAGS\": [";
    // The comma goes before every name but the first; on the first call the array begins "Tag0_0",
    // "Tag0_1".
    for (int i = 0; i < state.range(0); ++i) text += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\"";
    text += "]}";
    for (auto _ : state) {
        Json::Document doc;
        Json::Parse(doc, text);
        for (const Json::Value& tag : doc["EDITORTAGS"].GetArray()) AddTag({tag.GetString(), tag.GetStringLength()});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Held to one iteration because a second would add the same names again and time duplicates
// instead of new tags.
BENCHMARK(BM_ReadManyTags)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One shape of each kind at random places around the origin, sized so that
// about half the pairs touch.
std::unique_ptr<Collider> RandomShape(int kind, std::mt19937& rng)
{
    std::uniform_real_distribution<float> at(-2.0f, 2.0f);
    std::uniform_real_distribution<float> size(0.5f, 2.0f);
    const Vector2D c(at(rng), at(rng), 0.0f);
    switch (static_cast<ColliderType>(kind)) {
    case ColliderType::AABB: return std::make_unique<Collider_AABB>(c, 0.0f, size(rng), size(rng));
    case ColliderType::Circle: return std::make_unique<Collider_Circle>(c, 0.0f, size(rng));
    // The factor stretches the -2 to 2 range to -90 to 90 for this argument.
    case ColliderType::OBB: return std::make_unique<Collider_OBB>(c, at(rng) * 45.0f, size(rng), size(rng));
    case ColliderType::Point: return std::make_unique<Collider_Point>(c, 0.0f);
    // Kind 4, the line, is handled here, as would be any value without a case above.
    default: return std::make_unique<Collider_Line>(c, 0.0f, c, Vector2D(at(rng), at(rng), 0.0f));
    }
}

void BM_ShapePair(benchmark::State& state)
{
    constexpr int kPairs = 1024;
    std::mt19937 rng(11);
    // Shape a[i] is tested only against b[i], so a pass makes 1024 tests rather than 1024 squared.
    std::vector<std::unique_ptr<Collider>> a, b;
    for (int i = 0; i < kPairs; ++i) {
        a.push_back(RandomShape(static_cast<int>(state.range(0)), rng));
        b.push_back(RandomShape(static_cast<int>(state.range(1)), rng));
    }
    CollisionResult result;
    int hits = 0;
    for (auto _ : state) {
        // Summing the outcomes and handing the sum to DoNotOptimize keeps the compiler from
        // dropping the tests.
        for (int i = 0; i < kPairs; ++i) hits += a[i]->Collide(result, *b[i], false).m_collided;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    // Indexed by the same numbers that RandomShape casts to ColliderType, so the order must follow
    // that enum.
    const char* names[] = {"AABB", "Circle", "OBB", "Point", "Line"};
    state.SetLabel(std::string(names[state.range(0)]) + " x " + names[state.range(1)]);
}
// Runs all 25 combinations, including both orders of a mixed pair, since Collide is called on the
// left shape: AABB x Circle and Circle x AABB are timed separately.
BENCHMARK(BM_ShapePair)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}});

}  // namespace
