#pragma once
// The game as the engine sees it: a small table of entry points that the game
// fills in `main` and hands to the shell. The engine includes nothing of the
// game; everything the shell needs of the game states comes through here.
#include <functional>
#include <string>

namespace ENGINE {

using StateCallback = void (*)();

// The six callbacks of one game state, in the order the shell calls them:
// Load, Init, then Update and LateUpdate each frame, then Free and Unload.
struct StateCallbacks {
    StateCallback Load;
    StateCallback Init;
    StateCallback Update;
    StateCallback LateUpdate;
    StateCallback Free;
    StateCallback Unload;
};

struct GameHooks {
    // The game-state ids (owned by the game, moved along by the shell at every
    // scene change), the id that marks a restart, and the running state's
    // callbacks. All four pointers must be set.
    int* nextStateId = nullptr;
    int* currentStateId = nullptr;
    int* previousStateId = nullptr;
    int restartStateId = -1;
    const StateCallbacks* currentCallbacks = nullptr;

    // Sets the running state's callbacks from the current id.
    std::function<void()> selectStateFunctions = [] {};
    // Start-up: makes the first state current.
    std::function<void()> startStateFlow = [] {};
    // Whether a scene is one of the arenas (where Escape and Return pause).
    std::function<bool(const std::string& scene)> isArenaScene = [](const std::string&) { return false; };
    std::function<void()> showPauseMenu = [] {};
    std::function<void()> hidePauseMenu = [] {};
    std::function<void()> updatePauseMenu = [] {};
    // The game's settings live from start-up to shutdown; created once the
    // engine exists, whose volumes and window flag they copy.
    std::function<void()> createSettings = [] {};
    std::function<void()> freeSettings = [] {};
};

}  // namespace ENGINE
