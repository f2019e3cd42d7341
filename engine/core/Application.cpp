#include "engine/core/Application.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SdlWindow.h"

namespace ENGINE {

int WindowWidth = 0;
int WindowHeight = 0;

namespace {

constexpr const char* kTitle = "Marrowgale";
constexpr const char* kCursorPath = ".\\Assets\\Arts\\Game_UI\\Cursor\\leafcursor.cur";
// What Windows reports for a cursor file it cannot find; printed in its place.
constexpr const char* kCursorMissingCode = "2";
// While the window is inactive no frame runs; wait for events instead of spinning.
constexpr int kInactiveWaitMs = 50;

// Borrowed pointer that may be null, so callers test it. The engine and its audio system are not
// tested and must exist.
AudioManager* Audio() { return CoreEngine::GetEngine()->m_audioSystem->AudioMgr.get(); }

// MG_TRACE_STATES=1 prints one line per state change, so a test driving the real
// program from outside can follow the flow.
bool TraceStates()
{
    static const bool on = [] {
        const char* value = std::getenv("MG_TRACE_STATES");
        return value && std::string_view(value) == "1";
    }();
    return on;
}

void TraceState(int id, const std::string& scene)
{
    if (TraceStates()) StdoutLine("state " + std::to_string(id) + " " + scene);
}

}  // namespace

// The functions look the engine up when they are called, so the bundle holds no pointers into it.
ShellServices EngineShellServices()
{
    ShellServices services;
    services.engineFrame = [] { CoreEngine::GetEngine()->Update(); };
    services.heldChannels = []() -> std::size_t {
        AudioManager* audio = Audio();
        return audio ? std::size_t(audio->HeldChannelCount()) : 0;
    };
    services.muteChannel = [](std::size_t k) {
        if (AudioManager* audio = Audio()) audio->MuteHeldChannel(int(k));
    };
    services.unmuteAll = [] {
        if (AudioManager* audio = Audio()) audio->UnmuteAllChannels();
    };
    services.windowFullscreen = [] { return CoreEngine::GetEngine()->m_graphicManager->m_windowFullscreen; };
    services.keyReleased = [](int vk) { return InputSystem::GetInstance()->IsKeyReleased(vk); };
    return services;
}

Application::Application(platform::Window& window, ShellServices services, GameHooks game)
    : m_window(window), m_services(std::move(services)), m_game(std::move(game))
{
}

void Application::RunSceneLoop()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    while (m_keepRunning && m_window.PeekMessage() && scenes->Name("Current") != "QUIT") RunScenePass();
    if (scenes->Name("Current") == "QUIT") TraceState(*m_game.currentStateId, "QUIT");
}

void Application::RunScenePass()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    int& nextState = *m_game.nextStateId;
    int& currentState = *m_game.currentStateId;
    int& previousState = *m_game.previousStateId;

    ConsoleLog("Start of MainGameLoop");
    if (!m_window.Exists()) m_keepRunning = false;

    if (scenes->IsRestart())
        scenes->RestartScene();
    else
        scenes->_Update();

    // A restart keeps the arena's callbacks and entities: Load does not run again.
    if (currentState == m_game.restartStateId) {
        currentState = nextState = previousState;
    } else {
        m_game.selectStateFunctions();
        State().Load();
    }
    TraceState(currentState, scenes->Name("Current"));

    scenes->_InitScene();
    State().Init();

    ConsoleLog("Entering Inner Game Loop...");
    RunFrameLoop();

    State().Free();
    if (nextState != m_game.restartStateId) State().Unload();
    previousState = currentState;
    currentState = nextState;

    scenes->EndScene();
    scenes->RotateSceneNames();
}

// One turn takes one message. The exit tests stand at the top, so a frame that asks for another
// scene still runs to its end, and the message taken on the leaving turn is not dispatched.
void Application::RunFrameLoop()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();

    for (;;) {
        platform::Message message;
        if (!m_window.TakeMessage(message) || !m_keepRunning) return;
        if (scenes->Name("Current") != scenes->Name("Next")) return;

        m_window.SetCursor();
        m_window.Dispatch(message);
        m_window.HideCursor();
        PlaceWindow();

        // An inactive turn skips the engine frame and the state updates, but the exit tests still
        // run after the wait.
        if (m_window.IsMinimised() || !m_window.IsActive()) {
            const std::size_t held = m_services.heldChannels();
            for (std::size_t k = 0; k < held; ++k) {
                m_window.Minimise();
                m_services.muteChannel(k);
            }
            m_window.WaitForEvents(kInactiveWaitMs);
            continue;
        }

        // Only frames that run see the pause keys, so a release seen in the last
        // active frame is not replayed while the window is inactive.
        PauseToggle();

        // Done before every engine frame, so no flag has to remember that an inactive turn muted
        // the channels.
        m_services.unmuteAll();
        m_services.engineFrame();

        // Read after PauseToggle and the engine frame, so a change made by either one counts in
        // this same turn.
        if (scenes->PlayState == PLAYING) {
            State().Update();
            State().LateUpdate();
            m_stopHandled = false;
        }
        // The editor's STOP resets the state once; nothing else of it runs while stopped.
        if (scenes->PlayState == STOPPED && !m_stopHandled) {
            // Only a turn in PLAYING clears m_stopHandled, so a hundred stopped turns in a row
            // give one Free and Init pair.
            State().Free();
            State().Init();
            m_stopHandled = true;
        }
    }
}

void Application::PauseToggle()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    if (!m_game.isArenaScene(scenes->Name("Current"))) return;

    // Releasing both keys in the same frame still toggles once. While STOPPED neither branch
    // applies.
    if (m_services.keyReleased(VK::Escape) || m_services.keyReleased(VK::Return)) {
        if (scenes->PlayState == PAUSED) {
            scenes->Resume();
            m_game.hidePauseMenu();
        } else if (scenes->PlayState == PLAYING) {
            m_game.showPauseMenu();
            scenes->Pause();
        }
    }
    // Tested after the toggle, so the menu is already updated in the frame that opens it.
    if (scenes->PlayState == PAUSED) m_game.updatePauseMenu();
}

// Called on every turn of the frame loop, which keeps the window at this place. With a 1920 x 1080
// screen, fullscreen gives 0, 0, 1920, 1080; otherwise the window sits at 240, 135 and measures
// 1536 x 864.
void Application::PlaceWindow()
{
    if (m_services.windowFullscreen()) {
        m_window.Place(0, 0, WindowWidth, WindowHeight);
        return;
    }
    m_window.Place(WindowWidth / 8, WindowHeight / 8, static_cast<int>(WindowWidth * 0.8),
                   static_cast<int>(WindowHeight * 0.8));
}

namespace {

// Shared by EndGame and the failed starts. The engine is unloaded before it is destroyed and the
// settings go last; the window is left to the callers, which release it only afterwards.
void Shutdown(const GameHooks& game, bool engineInitialised)
{
    ResourceManager::GetInstance()->UnloadFolderTextures("Assets\\Arts\\Scenes\\WinScreen");
    // Without a finished start-up the tag file was never read: saving the default
    // list would overwrite the user's tags.
    if (engineInitialised) {
        CoreEngine::GetEngine()->Unload();
        Serializer::GetInstance()->_SerializeTag();
    }
    CoreEngine::DestroyEngine();
    game.freeSettings();
}

}  // namespace

// Starts at 1 to pass over the program name. The match is exact, and a null argv or a null entry
// is tolerated.
LaunchOptions ParseCommandLine(int argc, const char* const* argv)
{
    LaunchOptions options;
    for (int i = 1; i < argc && argv; ++i)
        if (argv[i] && std::string_view(argv[i]) == "--editor") options.editor = true;
    return options;
}

std::unique_ptr<platform::SdlWindow> StartGame(const GameHooks& game, std::unique_ptr<EditorInterface> editor,
                                               const LaunchOptions& options, int& exitCode)
{
    exitCode = 1;
    // Everything the game shows and plays comes from Assets/ beside the working
    // directory; without it the player would get an empty window and no reason.
    if (!platform::IsDirectory("Assets")) {
        StderrLine("No Assets folder in " + platform::WorkingDirectory() +
                   ": start the game from the folder that holds Assets.");
        return nullptr;
    }
    CoreEngine* engine = CoreEngine::GetEngine();
    engine->SetEditor(std::move(editor));
    game.createSettings();  // copies the engine's volumes and window flag
    Serializer::GetInstance()->LoadConfig();

    std::string error;
    std::unique_ptr<platform::SdlWindow> window = platform::SdlWindow::Create(kTitle, WindowWidth, WindowHeight, error);
    if (!window) {
        StdoutLine("Window creation failed: " + error);
        StderrLine("Window creation failed (" + std::to_string(WindowWidth) + " x " + std::to_string(WindowHeight) +
                   "): " + error);
        Shutdown(game, false);
        return nullptr;
    }
    platform::SetGameWindow(window.get());
    window->SetTitle(kTitle);
    window->ShowMaximised();
    if (!window->LoadCursorFile(kCursorPath, 64)) {
        StdoutLine(kCursorMissingCode);
        if (platform::Exists(kCursorPath))
            StderrLine(std::string("Cursor file ") + kCursorPath + " cannot be read; the game goes on without it.");
    }

    const auto endInOrder = [&](std::string_view text) {
        // The engine cannot go on without a GL context: report and end in order.
        StdoutLine(text);
        Shutdown(game, false);
        platform::SetGameWindow(nullptr);
        window.reset();
    };
    try {
        engine->Init();
    } catch (const std::string& text) {
        endInOrder(text);
        return nullptr;
    } catch (const std::exception& e) {
        endInOrder(e.what());
        return nullptr;
    }
    // The game alone fills the window; --editor starts with the editor's docks.
    engine->m_graphicManager->m_gameFullscreen = !options.editor;
    engine->m_editorRun = options.editor;
    WindowWidth = window->ScreenWidth();
    WindowHeight = window->ScreenHeight();
    game.startStateFlow();
    exitCode = 0;
    return window;
}

void EndGame(const GameHooks& game, std::unique_ptr<platform::SdlWindow> window)
{
    Shutdown(game, true);
    platform::SetGameWindow(nullptr);
    window.reset();
}

int RunGame(const GameHooks& game, std::unique_ptr<EditorInterface> editor, const LaunchOptions& options)
{
    int exitCode = 0;
    std::unique_ptr<platform::SdlWindow> window = StartGame(game, std::move(editor), options, exitCode);
    if (!window) return exitCode;

    // The application only borrows the window, so its loop must have returned before EndGame
    // destroys it.
    Application app(*window, EngineShellServices(), game);
    app.RunSceneLoop();

    EndGame(game, std::move(window));
    return 0;
}

}  // namespace ENGINE
