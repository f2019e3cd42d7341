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
class SdlWindow;
}  // namespace platform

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
    std::function<bool()> windowFullscreen;   // GraphicManager::m_windowFullscreen
    std::function<bool(int vk)> keyReleased;  // down in the previous table, up now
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

// What the command line asks for. "--editor" starts with the editor's docks
// shown (and lets F12 bring them back); every other argument is ignored.
struct LaunchOptions {
    bool editor = false;
};
LaunchOptions ParseCommandLine(int argc, const char* const* argv);

// Start-up, up to the scene loop: the engine with the game's editor (null: one
// that draws nothing), the configuration, the window, the engine's Init, the
// game-view flag and the screen size, the first game state. Returns the window;
// null when start-up failed and ended in order, with exitCode to return.
std::unique_ptr<platform::SdlWindow> StartGame(const GameHooks& game, std::unique_ptr<EditorInterface> editor,
                                               const LaunchOptions& options, int& exitCode);
// Shutdown after the scene loop: the engine's Unload, the tags saved, the
// engine and the settings freed, then the window.
void EndGame(const GameHooks& game, std::unique_ptr<platform::SdlWindow> window);

// The whole program: start-up, the scene loop and shutdown. Returns the exit code.
int RunGame(const GameHooks& game, std::unique_ptr<EditorInterface> editor, const LaunchOptions& options = {});

}  // namespace ENGINE
