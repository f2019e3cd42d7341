#include "engine/script/ScriptSystem.h"

#include <string>

#include "engine/core/EngineLog.h"
#include "engine/script/LuaApi.h"
#include "engine/script/LuaRef.h"

namespace ENGINE {

namespace {

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name)
{
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

}  // namespace

lua_State* ScriptSystem::State()
{
    static LuaStateOwner state;
    return state.Get();
}

void ScriptSystem::Init()
{
    lua_State* L = State();
    OpenLibrary(L, luaopen_base, "");   // with coroutine
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_io, LUA_IOLIBNAME);
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    // Opening the jit library is what switches the compiler on; its table would
    // let a script turn it off or inspect the engine, so the global goes again.
    OpenLibrary(L, luaopen_jit, LUA_JITLIBNAME);
    lua_pushnil(L);
    lua_setglobal(L, LUA_JITLIBNAME);

    RegisterLuaApi(L);
}

void ScriptSystem::Update() {}

void ScriptSystem::ReloadAllScripts() {}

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
