#include "engine/script/ScriptRuntime.h"

#include "engine/core/EngineLog.h"
#include "engine/script/ScriptSystem.h"
#include "engine/script/ScriptWatchdog.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

void LogAndPrint(const char* line)
{
    ConsoleLog(line);
    StdoutLine(line);
}

// Error handler of every script call: turns an error value that is not a
// string into a readable message, so the report never carries a null text.
int MessageHandler(lua_State* L)
{
    const std::string_view text = ScriptErrorText(L, 1);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// Pushes the handler (one function shared by every instance).
LuaRef SharedHandler(lua_State* L)
{
    lua_pushlightuserdata(L, reinterpret_cast<void*>(&MessageHandler));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, &MessageHandler);
        lua_pushlightuserdata(L, reinterpret_cast<void*>(&MessageHandler));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    return LuaRef::Pop(L);
}

struct CallResult {
    int status;
    bool ranOut;  // ended by the watchdog's error
};

// Every call from the engine into a script: protected, under the handler at
// handlerIndex, and ended by the watchdog when it runs past its budget.
CallResult CallWithinBudget(lua_State* L, int handlerIndex)
{
    ScriptWatchdog::Call budget(ScriptSystem::Watchdog());
    const int status = lua_pcall(L, 0, 0, handlerIndex);
    const bool ranOut = budget.End();
    return {status, ranOut && status != 0};
}

// Calls the function on top of the stack under the handler; reports a failure.
// True when the call ran out of its budget.
bool CallProtected(lua_State* L, const LuaRef& handler)
{
    handler.Push(L);
    lua_insert(L, -2);
    const CallResult result = CallWithinBudget(L, -2);
    if (result.status != 0) {
        ReportScriptError(result.status, ScriptErrorText(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);  // the handler
    return result.ranOut;
}

}  // namespace

void ScriptRuntime::Load(const std::string& path, int entityId)
{
    lua_State* L = ScriptSystem::State();
    const int top = lua_gettop(L);
    const std::string osPath = platform::ToOsPath(path);
    // An empty path would make Lua read standard input. Text only: LuaJIT does
    // not verify bytecode, and a precompiled chunk can crash the game.
    if (osPath.empty() || luaL_loadfilex(L, osPath.c_str(), "t") != 0) {
        lua_settop(L, top);
        LogAndPrint("Script failed to load.");
        return;
    }
    const int chunk = top + 1;

    lua_newtable(L);           // the environment
    lua_createtable(L, 0, 1);  // its metatable: reads fall back to the globals
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    m_environment = LuaRef::Pop(L);  // releases the previous one
    lua_setfenv(L, chunk);

    if (!m_handler.IsSet()) m_handler = SharedHandler(L);
    m_handler.Push(L);
    lua_insert(L, chunk);
    if (CallWithinBudget(L, chunk).status != 0) {
        lua_settop(L, top);
        LogAndPrint("Script failed to run.");
        return;
    }
    lua_settop(L, top);

    m_environment.Push(L);
    lua_createtable(L, 0, 1);
    lua_pushinteger(L, entityId);
    lua_setfield(L, -2, "ID");
    lua_setfield(L, -2, "ScriptEntity");
    lua_getfield(L, -1, "Update");
    if (lua_isfunction(L, -1))
        m_update = LuaRef::Pop(L);
    else {
        lua_pop(L, 1);
        m_update.Reset();
    }
    lua_settop(L, top);

    CallFunction("Main");
}

void ScriptRuntime::CallFunction(const char* name)
{
    if (!m_environment.IsSet()) return;
    lua_State* L = ScriptSystem::State();
    const int top = lua_gettop(L);
    m_environment.Push(L);
    lua_getfield(L, -1, name);
    if (lua_isfunction(L, -1)) CallProtected(L, m_handler);
    lua_settop(L, top);
}

void ScriptRuntime::CallUpdate()
{
    if (!m_update.IsSet()) return;
    lua_State* L = ScriptSystem::State();
    m_update.Push(L);
    if (CallProtected(L, m_handler)) m_update.Reset();
}

}  // namespace ENGINE
