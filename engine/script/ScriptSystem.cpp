#include "engine/script/ScriptSystem.h"

#include <memory>
#include <string>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ECSScript.h"
#include "engine/script/LuaApi.h"
#include "engine/script/LuaRef.h"
#include "engine/script/ScriptWatchdog.h"

namespace ENGINE {

namespace {

// Shared by every script system, as the state is: a second system (Script.new
// in a script) adds no thread, and collecting it cannot take the watchdog away.
std::unique_ptr<ScriptWatchdog> s_watchdog;
int s_systems = 0;

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// LuaJIT does not verify bytecode: a precompiled chunk can make the VM read
// and write anywhere. Every way a script can turn text into code loads text
// only ("t"); the original function is the wrapper's upvalue, out of reach.
// `argument` is the position of the mode in the original's arguments.
template <int argument>
int LoadTextOnly(lua_State* L)
{
    if (argument == 2 && lua_isnoneornil(L, 1))  // loadfile() would read standard input
        return luaL_error(L, "loadfile: a file name is needed");
    if (lua_gettop(L) < argument) lua_settop(L, argument);
    lua_pushliteral(L, "t");
    lua_replace(L, argument);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int DoFileTextOnly(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);  // dofile() would read standard input
    lua_settop(L, 1);
    if (luaL_loadfilex(L, name, "t") != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

void WrapLoader(lua_State* L, const char* name, lua_CFunction wrapper)
{
    lua_getglobal(L, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setglobal(L, name);
}

void AllowTextChunksOnly(lua_State* L)
{
    WrapLoader(L, "load", &LoadTextOnly<3>);
    WrapLoader(L, "loadstring", &LoadTextOnly<3>);
    WrapLoader(L, "loadfile", &LoadTextOnly<2>);
    lua_pushcfunction(L, &DoFileTextOnly);
    lua_setglobal(L, "dofile");
    // string.dump makes bytecode of a function, for a text chunk to tamper with.
    lua_getglobal(L, LUA_STRLIBNAME);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_setfield(L, -2, "dump");
    }
    lua_pop(L, 1);
}

}  // namespace

ScriptSystem::ScriptSystem()
{
    if (s_systems++ == 0) s_watchdog = std::make_unique<ScriptWatchdog>(State(), kDefaultCallBudget);
}

ScriptSystem::~ScriptSystem()
{
    if (--s_systems == 0) s_watchdog.reset();
}

lua_State* ScriptSystem::State()
{
    static LuaStateOwner state;
    return state.Get();
}

void ScriptSystem::SetCallBudget(Duration budget) { s_watchdog->SetBudget(budget); }

ScriptSystem::Duration ScriptSystem::CallBudget() const { return s_watchdog->Budget(); }

ScriptWatchdog* ScriptSystem::Watchdog() { return s_watchdog.get(); }

void ScriptSystem::Init()
{
    lua_State* L = State();
    OpenLibrary(L, luaopen_base, "");  // with coroutine
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_io, LUA_IOLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    // Interpreted: compiled code never looks at hooks, so the watchdog could not
    // end a compiled loop. The jit library, which would switch the compiler on,
    // stays closed.
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    // newproxy gives a script a finaliser of its own, which the collector runs
    // outside any call the watchdog guards (and at exit, for good).
    lua_pushnil(L);
    lua_setglobal(L, "newproxy");
    AllowTextChunksOnly(L);

    const int status = lua_cpcall(
        L,
        [](lua_State* state) {
            RegisterLuaApi(state);
            return 0;
        },
        nullptr);
    if (status != 0) {
        ConsoleLog(std::string("ScriptSystem::Init: the Lua API could not be registered: ") +
                   std::string(ScriptErrorText(L, -1)));
        lua_pop(L, 1);
    }
}

namespace {

// Every script of every active entity, in id and attachment order. Indexes, not
// iterators: nothing a script can reach changes the lists, but a stale iterator
// would be the worst way to find out.
template <class Visit>
void ForEachScript(Visit visit)
{
    EntityManager* entities = CoreEngine::GetEngine()->m_entityManager.get();
    if (!entities) return;
    for (int id = 0; id < kMaxEntities; ++id) {
        Entity* entity = entities->GetEntity(id);
        if (!entity || !entity->IsActive()) continue;
        ECSScript* scripts = entity->GetScript();
        if (!scripts) continue;
        for (size_t i = 0; i < scripts->GetScripts().size(); ++i) visit(scripts->GetScripts()[i]);
    }
}

}  // namespace

void ScriptSystem::Update()
{
    switch (SceneManager::GetSceneMgr()->PlayState) {
    case PLAYING: ForEachScript([](ScriptInstance& script) { script.m_lua.CallUpdate(); }); break;
    case STOPPED: ReloadAllScripts(); break;
    default: break;
    }
}

void ScriptSystem::ReloadAllScripts()
{
    ForEachScript([](ScriptInstance& script) { script.Load(); });
}

const char* ScriptStatusName(int status)
{
    switch (status) {
    case 0: return "ok";
    case 1: return "yielded";
    case 2: return "runtime";
    case 3: return "syntax";
    case 4: return "memory";
    case 5: return "handler";
    case 6: return "file";
    case 7: return "gc";
    case -1: return "CRITICAL_EXCEPTION_FAILURE";
    default: return "CRITICAL_INDETERMINATE_STATE_FAILURE";
    }
}

void ReportScriptError(int status, std::string_view description)
{
    if (status == 0 || status == LUA_YIELD) return;
    std::string entry = "Error: ";
    entry += ScriptStatusName(status);
    entry += "\nDescription: ";
    entry += description;
    entry += '\n';  // the entry closes its description line, whatever the message ended with
    ConsoleLog(entry);
}

std::string_view ScriptErrorText(lua_State* L, int idx)
{
    const int type = lua_type(L, idx);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return "(error object is not a string)";
    size_t size = 0;
    const char* text = lua_tolstring(L, idx, &size);
    return {text, size};
}

}  // namespace ENGINE
