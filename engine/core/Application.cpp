#include "engine/core/Application.h"

#include <array>
#include <string>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InputSystem.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "game/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/PauseMenu.h"
#include "platform/SdlWindow.h"

namespace ENGINE {

int WindowWidth = 0;
int WindowHeight = 0;

namespace {

constexpr int VK_RETURN_KEY = 0x0D;
constexpr int VK_ESCAPE_KEY = 0x1B;
constexpr const char* kTitle = "Marrowgale";                 // string 103
[[maybe_unused]] constexpr const char* kClassName = "MARROWGALE";  // string 109
constexpr const char* kCursorPath = ".\\Assets\\Arts\\Game_UI\\Cursor\\leafcursor.cur";
// While the window is inactive no frame runs; wait for events instead of spinning.
constexpr int kInactiveWaitMs = 50;

constexpr std::array<const char*, 5> kArenaScenes = {"Forest4P", "Cave4P", "Volcano4P", "Rock4P",
                                                     "Waterfall4P"};

bool IsArenaScene(const std::string& name)
{
    for (const char* arena : kArenaScenes)
        if (name == arena) return true;
    return false;
}

}  // namespace

ShellServices EngineShellServices()
{
    ShellServices services;
    services.engineFrame = [] { CoreEngine::GetEngine()->Update(); };
    services.heldChannels = []() -> std::size_t {
        AudioManager* audio = CoreEngine::GetEngine()->m_audioSystem->AudioMgr.get();
        return audio ? std::size_t(audio->HeldChannelCount()) : 0;
    };
    services.muteChannel = [](std::size_t k) {
        if (AudioManager* audio = CoreEngine::GetEngine()->m_audioSystem->AudioMgr.get()) audio->MuteHeldChannel(int(k));
    };
    services.unmuteAll = [] {
        if (AudioManager* audio = CoreEngine::GetEngine()->m_audioSystem->AudioMgr.get()) audio->UnmuteAllChannels();
    };
    services.windowFullscreen = [] { return CoreEngine::GetEngine()->m_graphicManager->m_windowFullscreen; };
    services.keyReleased = [](int vk) { return InputSystem::GetInstance()->IsKeyReleased(vk); };
    return services;
}

Application::Application(platform::Window& window, ShellServices services)
    : m_window(window), m_services(std::move(services))
{
}

void Application::RunSceneLoop()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    while (m_keepRunning && m_window.PeekMessage() && scenes->Name("Current") != "QUIT") RunScenePass();
}

void Application::RunScenePass()
{
    using namespace GAME;
    SceneManager* scenes = SceneManager::GetSceneMgr();

    ConsoleLog("Start of MainGameLoop");
    if (!m_window.Exists()) m_keepRunning = false;

    // A restart keeps the scene's entities: the file is not read again.
    if (scenes->IsRestart()) {
        scenes->Name("Current") = scenes->Name("Previous");
        scenes->Name("Next") = scenes->Name("Previous");
    } else {
        scenes->_Update();
    }

    if (CurrentStateId == GS_RESTART) {
        CurrentStateId = NextStateId = PreviousStateId;
    } else {
        SelectStateFunctions();
        CurrentCallbacks.Load();
    }

    scenes->_InitScene();
    CurrentCallbacks.Init();

    ConsoleLog("Entering Inner Game Loop...");
    RunFrameLoop();

    CurrentCallbacks.Free();
    if (NextStateId != GS_RESTART) CurrentCallbacks.Unload();
    PreviousStateId = CurrentStateId;
    CurrentStateId = NextStateId;

    scenes->PlayState = STOPPED;
    if (scenes->m_curr) scenes->m_curr->_Free();
    if (!scenes->IsRestart()) {
        ConsoleLog("Scene is not restarting. Unloading Resources...");
        scenes->_UnloadScene();
    }

    scenes->m_earlierScene = scenes->Name("Previous");
    scenes->Name("Previous") = scenes->Name("Current");
    scenes->Name("Current") = scenes->Name("Next");
}

void Application::RunFrameLoop()
{
    using namespace GAME;
    SceneManager* scenes = SceneManager::GetSceneMgr();

    for (;;) {
        platform::Message message;
        if (!m_window.TakeMessage(message) || !m_keepRunning) return;
        if (scenes->Name("Current") != scenes->Name("Next")) return;

        m_window.SetCursor();
        m_window.Dispatch(message);
        m_window.HideCursor();
        PlaceWindow();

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

        m_services.unmuteAll();
        m_services.engineFrame();

        if (scenes->PlayState == PLAYING) {
            CurrentCallbacks.Update();
            CurrentCallbacks.LateUpdate();
            m_stopHandled = false;
        }
        if (scenes->PlayState == STOPPED && !m_stopHandled) {
            CurrentCallbacks.Free();
            CurrentCallbacks.Init();
            m_stopHandled = true;
        }
    }
}

void Application::PauseToggle()
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    if (!IsArenaScene(scenes->Name("Current"))) return;

    if (m_services.keyReleased(VK_ESCAPE_KEY) || m_services.keyReleased(VK_RETURN_KEY)) {
        if (scenes->PlayState == PAUSED) {
            scenes->PlayState = PLAYING;
            ConsoleLog("Scene is playing.");
            GAME::HidePauseMenu();
        } else if (scenes->PlayState == PLAYING) {
            GAME::ShowPauseMenu();
            scenes->PlayState = PAUSED;
            ConsoleLog("Scene is Paused.");
        }
    }
    if (scenes->PlayState == PAUSED) GAME::UpdatePauseMenu();
}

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

void Shutdown(bool engineInitialised)
{
    ResourceManager::GetInstance()->UnloadFolderTextures("Assets\\Arts\\Scenes\\WinScreen");
    // Without a finished start-up the tag file was never read: saving the default
    // list would overwrite the user's tags.
    if (engineInitialised) {
        CoreEngine::GetEngine()->Unload();
        Serializer::GetInstance()->_SerializeTag();
    }
    CoreEngine::DestroyEngine();
    GAME::GameSettings::DestroyInstance();
}

}  // namespace

int RunGame()
{
    GAME::GameSettings::GetInstance();  // creates the engine first
    Serializer::GetInstance()->LoadConfig();

    std::string error;
    std::unique_ptr<platform::SdlWindow> window =
        platform::SdlWindow::Create(kTitle, WindowWidth, WindowHeight, error);
    if (!window) {
        StdoutLine("Window creation failed: " + error);
        return 0;
    }
    platform::SetGameWindow(window.get());
    window->SetTitle(kTitle);
    window->ShowMaximised();
    if (!window->LoadCursorFile(kCursorPath, 64)) StdoutLine("2");  // ERROR_FILE_NOT_FOUND

    try {
        CoreEngine::GetEngine()->Init();
    } catch (const std::string& text) {
        // The engine cannot go on without a GL context: report and end in order.
        StdoutLine(text);
        Shutdown(false);
        platform::SetGameWindow(nullptr);
        return 1;
    } catch (const std::exception& e) {
        StdoutLine(e.what());
        Shutdown(false);
        platform::SetGameWindow(nullptr);
        return 1;
    }
    CoreEngine::GetEngine()->m_graphicManager->m_gameFullscreen = true;
    WindowWidth = window->ScreenWidth();
    WindowHeight = window->ScreenHeight();
    GAME::StartStateFlow();

    Application app(*window, EngineShellServices());
    app.RunSceneLoop();

    Shutdown(true);
    platform::SetGameWindow(nullptr);
    return 0;
}

}  // namespace ENGINE
