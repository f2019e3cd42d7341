// Script costs: a bound C++ method called from Lua against the same call made
// through the raw Lua C API in the same run, plain Lua on the script state's
// interpreter against the compiler, and one frame of Update calls for 2500
// script instances.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/CoreEngine.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ECSScript.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRef.h"
#include "engine/script/ScriptSystem.h"

namespace {

using namespace ENGINE;

CoreEngine* Engine()
{
    static CoreEngine* engine = [] {
        CoreEngine* e = CoreEngine::GetEngine();
        e->m_scriptSystem->Init();
        return e;
    }();
    return engine;
}

// The baseline: what a hand-written binding does, a method table as __index and
// luaL_checkudata on the receiver.
int RawSetPosX(lua_State* L)
{
    auto* transform = *static_cast<ECSTransform**>(luaL_checkudata(L, 1, "RawTransform"));
    transform->SetPosX(static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

void PushRawTransform(lua_State* L, ECSTransform* transform)
{
    if (luaL_newmetatable(L, "RawTransform")) {
        lua_newtable(L);
        lua_pushcfunction(L, &RawSetPosX);
        lua_setfield(L, -2, "SetPosX");
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
    *static_cast<ECSTransform**>(lua_newuserdata(L, sizeof(ECSTransform*))) = transform;
    luaL_getmetatable(L, "RawTransform");
    lua_setmetatable(L, -2);
}

constexpr int kCalls = 1'000'000;

// Compiles `for i = 1, kCalls do t:SetPosX(i) end` as a function of t.
void PushLoop(lua_State* L)
{
    const std::string code = "local t = ... for i = 1, " + std::to_string(kCalls) + " do t:SetPosX(i) end";
    luaL_loadstring(L, code.c_str());
}

double TimeLoop(lua_State* L, int loop, int object)
{
    lua_pushvalue(L, loop);
    lua_pushvalue(L, object);
    const auto start = std::chrono::steady_clock::now();
    if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Transform:SetPosX a million times, bound and raw, alternating in one run.
void BM_SetPosX_BoundVsRaw(benchmark::State& state)
{
    CoreEngine* engine = Engine();
    lua_State* L = ScriptSystem::State();
    ECSTransform* transform = &engine->m_componentManager->Pool<ECSTransform>()[0];

    PushLoop(L);
    const int loop = lua_gettop(L);
    LuaBind::PushBorrowed(L, transform, LuaBind::KeyOf<ECSTransform>());
    const int bound = lua_gettop(L);
    PushRawTransform(L, transform);
    const int raw = lua_gettop(L);

    double boundNs = 0, rawNs = 0;
    for (auto _ : state) {
        boundNs += TimeLoop(L, loop, bound);
        rawNs += TimeLoop(L, loop, raw);
    }
    lua_settop(L, loop - 1);

    const double calls = double(state.iterations()) * kCalls;
    state.counters["bound_ns_per_call"] = boundNs / calls;
    state.counters["raw_ns_per_call"] = rawNs / calls;
    state.counters["ratio"] = boundNs / rawNs;
}
BENCHMARK(BM_SetPosX_BoundVsRaw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Plain Lua arithmetic, the script state's interpreter against LuaJIT's
// compiler on a state of its own, in one run: what running scripts interpreted
// (so that the call budget can end any loop) costs code that never leaves Lua.
void BM_PlainLuaLoop_InterpretedVsCompiled(benchmark::State& state)
{
    Engine();
    lua_State* interpreted = ScriptSystem::State();
    LuaStateOwner compiledOwner;
    lua_State* compiled = compiledOwner.Get();
    luaL_openlibs(compiled);  // the jit library switches the compiler on
    const char* code = "local n = 0 for i = 1, 10000000 do n = n + i * 0.5 end return n";
    int loops[2] = {0, 0};
    lua_State* states[2] = {interpreted, compiled};
    for (int k = 0; k < 2; ++k) {
        luaL_loadstring(states[k], code);
        loops[k] = lua_gettop(states[k]);
    }
    double ns[2] = {0, 0};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            lua_pushvalue(states[k], loops[k]);
            const auto start = std::chrono::steady_clock::now();
            if (lua_pcall(states[k], 0, 0, 0) != 0) lua_pop(states[k], 1);
            ns[k] += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        }
    }
    for (int k = 0; k < 2; ++k) lua_settop(states[k], loops[k] - 1);
    const double iterations = double(state.iterations()) * 1e7;
    state.counters["interpreted_ns_per_iteration"] = ns[0] / iterations;
    state.counters["compiled_ns_per_iteration"] = ns[1] / iterations;
    state.counters["ratio"] = ns[0] / ns[1];
}
BENCHMARK(BM_PlainLuaLoop_InterpretedVsCompiled)->Unit(benchmark::kMillisecond);

// One playing frame's script pass over 2500 entities with one script each.
void BM_Update2500Scripts(benchmark::State& state)
{
    CoreEngine* engine = Engine();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "mg-script-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Tick.lua";
    std::ofstream(file) << "local ticks = 0\nfunction Update() ticks = ticks + 1 end\n";

    EntityManager* entities = engine->m_entityManager.get();
    for (int id = 0; id < kMaxEntities; ++id) {
        Entity* entity = entities->GetEntity(id);
        entity->SetActive(true);
        entities->_CreateComponent(entity, ComponentType::SCRIPTS);
        ScriptInstance script;
        script.m_entityId = id;
        script.m_path = file.string();
        entity->GetScript()->GetScripts().push_back(std::move(script));
    }
    engine->m_scriptSystem->ReloadAllScripts();
    SceneManager::GetSceneMgr()->PlayState = PLAYING;

    for (auto _ : state) engine->m_scriptSystem->Update();
    state.counters["ns_per_script"] = benchmark::Counter(
        double(kMaxEntities), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    for (int id = 0; id < kMaxEntities; ++id) {
        Entity* entity = entities->GetEntity(id);
        entity->GetScript()->GetScripts().clear();
        entity->RemoveComponent(ComponentType::SCRIPTS);
        entity->SetActive(false);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Update2500Scripts)->Unit(benchmark::kMicrosecond);

}  // namespace
