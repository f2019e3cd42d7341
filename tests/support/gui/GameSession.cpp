#include "support/gui/GameSession.h"

#include <GL/glew.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "editor/Editor.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "platform/SdlWindow.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

void NoState() {}

}  // namespace

// Stands between the engine and the editor: after the editor has drawn, before
// the engine swaps, it reads the whole window back. That is what the swap then
// shows; the window as X has it is no witness while other test programs'
// windows share the display, and after a swap GL's buffers say nothing.
class GameSession::CapturingEditor final : public ENGINE::EditorInterface {
public:
    CapturingEditor(std::unique_ptr<ENGINE::Editor> editor, Capture& capture)
        : m_editor(std::move(editor)), m_capture(capture)
    {
    }
    void Init() override { m_editor->Init(); }
    void Update() override
    {
        m_editor->Update();
        const int width = ENGINE::WindowWidth;
        const int height = ENGINE::WindowHeight;
        if (width <= 0 || height <= 0) return;
        m_capture.width = width;
        m_capture.height = height;
        m_capture.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_capture.pixels.data());
    }
    void Shutdown() override { m_editor->Shutdown(); }
    bool TextFieldHasKeyboard() const override { return m_editor->TextFieldHasKeyboard(); }

private:
    std::unique_ptr<ENGINE::Editor> m_editor;
    Capture& m_capture;
};

namespace {

// A working folder with a copy of the repository's Assets: the game writes its
// tag file at shutdown and the editor saves scenes, and the start-up scan
// follows no folder link out of the asset tree, so links would not do.
fs::path MakeWorkingFolder()
{
    static int sessions = 0;
    const fs::path root = fs::temp_directory_path() /
                          ("marrowgale-session-" + std::to_string(getpid()) + "-" + std::to_string(++sessions));
    fs::remove_all(root);
    const fs::path source = fs::path(MG_SOURCE_DIR) / "Assets";
    fs::create_directories(root);
    fs::copy(source, root / "Assets", fs::copy_options::recursive);
    fs::create_directories(root / "appdata");
    return root;
}

}  // namespace

GameSession::GameSession(const std::vector<std::string>& arguments)
{
    m_root = MakeWorkingFolder();
    m_previousDirectory = fs::current_path();
    if (const char* appData = std::getenv("APPDATA")) {
        m_hadAppData = true;
        m_previousAppData = appData;
    }
    setenv("APPDATA", (m_root / "appdata").c_str(), 1);
    fs::current_path(m_root);
    m_scratch = std::make_unique<GlScratchDir>("session");

    m_callbacks = {&NoState, &NoState, &NoState, &NoState, &NoState, &NoState};
    m_hooks.nextStateId = &m_nextState;
    m_hooks.currentStateId = &m_currentState;
    m_hooks.previousStateId = &m_previousState;
    m_hooks.currentCallbacks = &m_callbacks;

    std::vector<const char*> argv{"marrowgale"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const ENGINE::LaunchOptions options = ENGINE::ParseCommandLine(int(argv.size()), argv.data());

    // A fresh engine, whose file index sees this working folder.
    ENGINE::CoreEngine::DestroyEngine();
    auto editor = std::make_unique<ENGINE::Editor>();
    m_editor = editor.get();
    m_capture = std::make_unique<Capture>();
    int exitCode = 0;
    m_window =
        ENGINE::StartGame(m_hooks, std::make_unique<CapturingEditor>(std::move(editor), *m_capture), options, exitCode);
    if (!m_window) {
        m_editor = nullptr;
        return;
    }
    SettleWindow();
}

void GameSession::SettleWindow()
{
    // With no window manager the X server applies the shell's placement and
    // gives the window the keyboard when it gets to it, on a busy machine some
    // frames after start. The docks are laid out for the window's size and the
    // GUI drops keys while the window has no focus, so tests begin once the
    // window has both; no engine frame runs meanwhile (the events stay queued).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int steady = 0; steady < 3 && std::chrono::steady_clock::now() < deadline;) {
        m_window->Place(0, 0, ENGINE::WindowWidth, ENGINE::WindowHeight);
        SDL_PumpEvents();
        int width = 0, height = 0;
        SDL_GetWindowSize(m_window->Handle(), &width, &height);
        const bool focused = SDL_GetWindowFlags(m_window->Handle()) & SDL_WINDOW_INPUT_FOCUS;
        const bool placed = width == ENGINE::WindowWidth && height == ENGINE::WindowHeight;
        steady = placed && focused ? steady + 1 : 0;
        SDL_Delay(5);
    }
}

void GameSession::End()
{
    if (m_window) ENGINE::EndGame(m_hooks, std::move(m_window));
    m_editor = nullptr;
}

GameSession::~GameSession()
{
    End();
    ENGINE::CoreEngine::DestroyEngine();
    m_scratch.reset();
    fs::current_path(m_previousDirectory);
    if (m_hadAppData)
        setenv("APPDATA", m_previousAppData.c_str(), 1);
    else
        unsetenv("APPDATA");
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

ENGINE::CoreEngine* GameSession::Engine() const { return ENGINE::CoreEngine::GetEngine(); }

void GameSession::Frame(int count)
{
    for (int i = 0; i < count && m_window; ++i) {
        platform::Message message;
        if (!m_window->TakeMessage(message)) return;
        m_window->SetCursor();
        m_window->Dispatch(message);
        m_window->HideCursor();
        m_window->Place(0, 0, ENGINE::WindowWidth, ENGINE::WindowHeight);
        Engine()->Update();
    }
}

int GameSession::Width() const { return ENGINE::WindowWidth; }
int GameSession::Height() const { return ENGINE::WindowHeight; }

Rgba GameSession::ScreenPixel(int x, int y) const
{
    if (!m_capture || x < 0 || y < 0 || x >= m_capture->width || y >= m_capture->height) return {};
    // Rows were read bottom first, as GL counts them.
    const std::size_t at =
        (std::size_t(m_capture->height - 1 - y) * std::size_t(m_capture->width) + std::size_t(x)) * 4;
    const auto& p = m_capture->pixels;
    return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

}  // namespace testsupport
