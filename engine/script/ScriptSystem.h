#pragma once
// Runs the Lua scripts attached to entities. There is one Lua state for the
// whole run; every script instance runs in an environment of its own whose
// reads fall back to the shared globals, where Init registers the engine's Lua
// API (LuaApi.h). The system object itself holds nothing: the state and the
// watchdog that ends a call into a script running past its time budget
// (ScriptWatchdog.h) are shared, the watchdog's thread running while any
// system exists (the engine's, or one a script made with Script.new).
#include <lua.hpp>

#include <chrono>
#include <string_view>

namespace ENGINE {

class ScriptWatchdog;

class ScriptSystem {
public:
    using Duration = std::chrono::steady_clock::duration;
    static constexpr Duration kDefaultCallBudget = std::chrono::seconds(1);

    ScriptSystem();   // the first one starts the watchdog's thread
    ~ScriptSystem();  // the last one joins it
    ScriptSystem(const ScriptSystem&) = delete;
    ScriptSystem& operator=(const ScriptSystem&) = delete;

    // Opens base (which brings coroutine, without newproxy), string, io, math
    // and table, keeps the state interpreted, and registers the API.
    void Init();
    // By the scene's play state. Playing: the Update of every script of every
    // active entity, in entity and attachment order. Stopped: ReloadAllScripts.
    // Paused: nothing.
    void Update();
    // Loads every script of every active entity again (each one's Main runs).
    void ReloadAllScripts();

    // The one Lua state of the run: opened on first use, closed at exit.
    static lua_State* State();

    // The wall time each call from the engine into a script may take (Main,
    // Update, a chunk's first run); one that runs longer ends with a Lua error,
    // reported as any other.
    void SetCallBudget(Duration budget);
    Duration CallBudget() const;
    // The watchdog, null while no script system exists.
    static ScriptWatchdog* Watchdog();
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
