#pragma once
// The Lua side of one script instance: its environment, its Update and the
// message handler its calls run under. Move-only, since each reference is
// released exactly once, when the instance goes.
#include "engine/script/LuaRef.h"

#include <string>

namespace ENGINE {

class ScriptRuntime {
public:
    // Loads the file at `path` (engine form, '\' or '/') as Lua text (never bytecode),
    // into a fresh environment whose reads fall back to the globals, and runs
    // it. Then sets ScriptEntity = {ID = entityId}, takes the environment's
    // Update and calls Main. A file that does not load keeps the previous
    // environment and Update ("Script failed to load."); a chunk that fails
    // while running stops the load there ("Script failed to run.").
    void Load(const std::string& path, int entityId);

    // Calls the environment's function `name` with no arguments, protected, and
    // reports an error; nothing when it is not a function.
    void CallFunction(const char* name);

    // Calls the Update taken at the last load, when it is a function. An Update
    // that runs out of its time budget is not called again until the next load:
    // it would run out at every step, and each spent second makes the next
    // frame owe sixty more steps, so the game would never catch up.
    void CallUpdate();

    bool HasUpdate() const { return m_update.IsSet(); }
    bool IsLoaded() const { return m_environment.IsSet(); }

private:
    LuaRef m_environment;
    LuaRef m_update;
    LuaRef m_handler;
};

}  // namespace ENGINE
