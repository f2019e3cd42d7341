#pragma once
// Runs the Lua scripts attached to entities.

namespace ENGINE {

class ScriptSystem {
public:
    void Init();
    // Playing: each script's Update; stopped: reload every script; paused: nothing.
    void Update();
    void ReloadAllScripts();
};

}  // namespace ENGINE
