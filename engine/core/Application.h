#pragma once
// The application shell: start-up, the outer loop (one pass per scene), the inner
// loop (one frame per window message) and shutdown. It reaches the game only
// through the hooks the game hands it.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/GameHooks.h"

namespace platform {
class Window;
}

namespace ENGINE {

class EditorInterface;

// The configured window size before the window exists, the screen size afterwards.
extern int WindowWidth;
extern int WindowHeight;

// What the frame loop calls besides the scene manager and the game states; the
// real engine by default, fakes in tests.
struct ShellServices {
    std::function<void()> engineFrame;          // CoreEngine::Update
    std::function<std::size_t()> heldChannels;  // channels the audio manager holds
    std::function<void(std::size_t)> muteChannel;
    std::function<void()> unmuteAll;
    std::function<bool()> windowFullscreen;      // GraphicManager::m_windowFullscreen
    std::function<bool(int vk)> keyReleased;    // down in the previous table, up now
};

ShellServices EngineShellServices();

class Application {
public:
    Application(platform::Window& window, ShellServices services, GameHooks game);

    // Runs scene passes until the window is gone or "Current" is "QUIT".
    void RunSceneLoop();

private:
    void RunScenePass();
    void RunFrameLoop();
    void PauseToggle();
    void PlaceWindow();
    const StateCallbacks& State() const { return *m_game.currentCallbacks; }

    platform::Window& m_window;
    ShellServices m_services;
    GameHooks m_game;
    bool m_keepRunning = true;
    bool m_stopHandled = false;
};

// The whole program: start-up, the scene loop and shutdown, for the game that
// hands in its hooks and editor (null: an editor that draws nothing). Returns
// the exit code.
int RunGame(const GameHooks& game, std::unique_ptr<EditorInterface> editor);

}  // namespace ENGINE
