#pragma once
// Runs the Lua scripts attached to entities. There is one Lua state for the
// whole run; every script instance runs in an environment of its own whose
// reads fall back to the shared globals, where Init registers the engine's Lua
// API (LuaApi.h). The system object itself holds nothing.
#include <lua.hpp>

#include <string_view>

namespace ENGINE {

class ScriptSystem {
public:
    // Opens base (which brings coroutine), string, io, math and table, turns the
    // JIT on without leaving the "jit" table to scripts, and registers the API.
    void Init();
    // By the scene's play state. Playing: the Update of every script of every
    // active entity, in entity and attachment order. Stopped: ReloadAllScripts.
    // Paused: nothing.
    void Update();
    // Loads every script of every active entity again (each one's Main runs).
    void ReloadAllScripts();

    // The one Lua state of the run: opened on first use, closed at exit.
    static lua_State* State();
};

// Name of a protected call's status: "ok", "yielded", "runtime", "syntax",
// "memory", "handler", "file", "gc", "CRITICAL_EXCEPTION_FAILURE" (-1), else
// "CRITICAL_INDETERMINATE_STATE_FAILURE".
const char* ScriptStatusName(int status);

// For a failed call (any status but ok and yielded): logs one entry,
// "Error: " + status name + "\nDescription: " + description + "\n".
void ReportScriptError(int status, std::string_view description);

// The message of the error value at idx; a value that is neither a string nor a
// number reads "(error object is not a string)".
std::string_view ScriptErrorText(lua_State* L, int idx);

}  // namespace ENGINE
