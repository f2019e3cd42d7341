#include "engine/script/LuaApi.h"

#include <string>

#include "engine/core/EngineLog.h"
#include "engine/script/LuaBind.h"

namespace ENGINE {

namespace {

void DebugLog(const std::string& line) { ConsoleLog(line); }

// "%f", as std::to_string formats a double.
void DebugLogVal(double value) { ConsoleLog(std::to_string(value)); }

}  // namespace

void RegisterDebug(lua_State* L)
{
    lua_newtable(L);
    lua_pushcfunction(L, &LuaBind::Function<&DebugLog>);
    lua_setfield(L, -2, "Log");
    lua_pushcfunction(L, &LuaBind::Function<&DebugLogVal>);
    lua_setfield(L, -2, "LogVal");
    lua_setglobal(L, "Debug");
}

void RegisterLuaApi(lua_State* L)
{
    RegisterDebug(L);
    RegisterAudio(L);
    RegisterTime(L);
}

}  // namespace ENGINE
