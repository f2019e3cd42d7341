#include "editor/Editor.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>

#include "editor/Console.h"
#include "editor/FileManager.h"
#include "editor/Framebuffer.h"
#include "editor/GameScreenBuffer.h"
#include "editor/GuiHooks.h"
#include "editor/Hierarchy.h"
#include "editor/Inspector.h"
#include "editor/NameTable.h"
#include "editor/Profiler.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineTime.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/Serializer.h"
#include "platform/Events.h"
#include "platform/SdlWindow.h"

namespace ENGINE {

namespace {

constexpr ImGuiWindowFlags kHostFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus;
// Every dock sits on its tile: the user cannot move, resize or fold it away.
constexpr ImGuiWindowFlags kTiledFlags =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;
constexpr ImGuiWindowFlags kDockFlags[DockIndex::Count] = {
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysVerticalScrollbar,  // INSPECTOR
    ImGuiWindowFlags_None,                                                 // HIERARCHY
    ImGuiWindowFlags_None,                                                 // PROFILER
    ImGuiWindowFlags_MenuBar,                                              // CONSOLE
    ImGuiWindowFlags_MenuBar,                                              // FRAMEBUFFER
    ImGuiWindowFlags_None,                                                 // FILEMANAGER
    ImGuiWindowFlags_None,                                                 // GAMESCREEN
};

// The back end's shaders' version line; our 3.3 core context compiles it.
constexpr const char* kGlslVersion = "#version 130";

bool GameViewAlone() { return CoreEngine::GetEngine()->m_graphicManager->m_gameFullscreen; }

}  // namespace

Editor::Editor() = default;

Editor::~Editor() { Shutdown(); }

const char* Editor::DockName(int index)
{
    static const NameTable names("INSPECTOR,HIERARCHY,PROFILER,CONSOLE,FRAMEBUFFER,FILEMANAGER,GAMESCREEN");
    return names[index];
}

void Editor::Init()
{
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    // The shell hides the OS pointer every frame, also over the game alone: the
    // back end must not show it again. The GUI draws its own while docks show.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    auto* window = dynamic_cast<platform::SdlWindow*>(platform::GameWindow());
    if (window && window->Handle() && window->GlContext()) {
        ImGui_ImplSDL2_InitForOpenGL(window->Handle(), window->GlContext());
        ImGui_ImplOpenGL3_Init(kGlslVersion);
        m_backEnds = true;
        // The pump has fed the game's key table before it calls listeners, so
        // the game sees every key whatever the GUI makes of it.
        ImGuiContext* context = m_context;
        m_eventListener = platform::AddEventListener([context](const SDL_Event& event) {
            ImGuiContext* current = ImGui::GetCurrentContext();
            ImGui::SetCurrentContext(context);
            ImGui_ImplSDL2_ProcessEvent(&event);
            ImGui::SetCurrentContext(current);
        });
    } else {
        // No game window to draw on: frames still run, laid out for the screen.
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.DisplaySize = ImVec2(float(std::max(WindowWidth, 0)), float(std::max(WindowHeight, 0)));
    }

    // This GUI library has neither docking nor multiple viewports: every window
    // lives inside the game window, on the tiles of EditorLayout.
    CreateDocks();
    // Below the current folder, which the file manager has just made "Assets".
    Serializer::GetInstance()->DeserializeTag();
}

void Editor::CreateDocks()
{
    m_docks[DockIndex::Inspector] = std::make_unique<Inspector>();
    m_docks[DockIndex::Hierarchy] = std::make_unique<Hierarchy>();
    m_docks[DockIndex::Profiler] = std::make_unique<Profiler>();
    m_docks[DockIndex::Console] = std::make_unique<Console>();
    m_docks[DockIndex::Framebuffer] = std::make_unique<Framebuffer>();
    m_docks[DockIndex::FileManager] = std::make_unique<FileManager>();
    m_docks[DockIndex::GameScreen] = std::make_unique<GameScreenBuffer>();
}

Dock* Editor::GetDock(int index) const
{
    if (index < 0 || index >= DockIndex::Count) return nullptr;
    return m_docks[std::size_t(index)].get();
}

void Editor::Update()
{
    const ScopedTiming timing("Editor");
    if (m_context) ImGui::SetCurrentContext(m_context);
    if (!ImGui::GetCurrentContext()) return;

    if (m_backEnds) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    RunFrameSeam();
    const bool showDocks = enabled && !GameViewAlone();
    ImGui::GetIO().MouseDrawCursor = showDocks;
    ImGui::NewFrame();
    if (showDocks) DrawWindows();
    ImGui::Render();
    if (m_backEnds) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Editor::DrawWindows()
{
    // Sized by the GUI's display, the window's own client area: in a window at
    // 80 % of the screen the edge tiles stay inside it.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(display);
    ImGui::Begin("##Editor", &m_hostOpen, kHostFlags);
    const auto tiles = EditorLayout(int(display.x), int(display.y));
    for (int i = 0; i < DockIndex::Count; ++i)
        if (Dock* dock = m_docks[std::size_t(i)].get(); dock && dock->open)
            DrawDockWindow(i, *dock, tiles[std::size_t(i)]);
    ImGui::End();
}

void DrawDockWindow(int index, Dock& dock, const DockRect& tile)
{
    ImGui::SetNextWindowPos(ImVec2(float(tile.x0), float(tile.y0)));
    ImGui::SetNextWindowSize(ImVec2(float(tile.Width()), float(tile.Height())));
    ImGui::Begin(Editor::DockName(index), nullptr, kDockFlags[index] | kTiledFlags);
    dock.Draw();
    ImGui::End();
}

void Editor::Shutdown()
{
    for (auto& dock : m_docks) dock.reset();
    if (!m_context) return;
    ImGui::SetCurrentContext(m_context);
    if (m_backEnds) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        m_backEnds = false;
    }
    ImGui::DestroyContext(m_context);
    m_context = nullptr;
    if (m_eventListener >= 0) platform::RemoveEventListener(m_eventListener);
    m_eventListener = -1;
}

bool Editor::TextFieldHasKeyboard() const
{
    return m_context && ImGui::GetCurrentContext() == m_context && ImGui::GetIO().WantTextInput;
}

}  // namespace ENGINE
