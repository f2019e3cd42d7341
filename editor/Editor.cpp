#include "editor/Editor.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl2.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <filesystem>
#include <system_error>

#include "editor/docks/Console.h"
#include "editor/docks/FileManager.h"
#include "editor/docks/Framebuffer.h"
#include "editor/docks/GameScreenBuffer.h"
#include "editor/GuiHooks.h"
#include "editor/docks/Hierarchy.h"
#include "editor/inspector/Inspector.h"
#include "editor/NameTable.h"
#include "editor/docks/Profiler.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/Serializer.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/SdlWindow.h"

namespace ENGINE {

namespace {

constexpr ImGuiWindowFlags kHostFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                        ImGuiWindowFlags_NoDocking | ImGuiWindowFlags_NoBackground;
constexpr ImGuiWindowFlags kDockFlags[DockIndex::Count] = {
    // by dock index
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

// A picture's size in the framebuffer's pixels; a dock that has not drawn its
// picture yet asks for nothing (0), one too small for a picture for the least.
std::pair<int, int> PicturePixels(const SceneImageRect& image)
{
    if (image.x == 0.0f && image.y == 0.0f && image.width == 0.0f && image.height == 0.0f) return {0, 0};
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    const auto pixels = [](float size, float factor) {
        return std::max(1, int(std::lround(size * (factor > 0.0f ? factor : 1.0f))));
    };
    return {pixels(image.width, scale.x), pixels(image.height, scale.y)};
}

}  // namespace

Editor::Editor() = default;

Editor::~Editor() { Shutdown(); }

const char* Editor::DockName(int index)
{
    static const NameTable names("INSPECTOR,HIERARCHY,PROFILER,CONSOLE,FRAMEBUFFER,FILEMANAGER,GAMESCREEN");
    return names[index];
}

int Editor::DockFlags(int index) { return index >= 0 && index < DockIndex::Count ? kDockFlags[index] : 0; }

void Editor::Init()
{
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    ConfigureGui();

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
    if (showDocks && !m_layoutLoaded) LoadLayout();
    ImGui::GetIO().MouseDrawCursor = showDocks;
    ImGui::NewFrame();
    if (showDocks) {
        DrawWindows();
        PassPictureSizes();
    }
    ImGui::Render();
    if (m_backEnds) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (ImGui::GetIO().WantSaveIniSettings) SaveLayout();
}

void Editor::LoadLayout()
{
    m_layoutLoaded = true;
    m_layoutWritable = false;
    if (layoutFile.empty()) return;
    std::error_code error;
    const std::filesystem::path path(layoutFile);
    if (!std::filesystem::exists(path, error)) {
        m_layoutWritable = !error;
        return;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        ConsoleLog("The editor layout " + layoutFile + " cannot be read: the default layout is used.");
        return;
    }
    if (size > kLayoutFileLimit) {
        // Left as it is: the user may want what is in it.
        const std::string line = "The editor layout " + layoutFile + " is " + std::to_string(size) +
                                 " bytes, too large to be a layout: it is neither read nor written this run; "
                                 "delete it to keep a layout again.";
        ConsoleLog(line);
        StderrLine(line);
        return;
    }
    std::string text;
    if (!platform::ReadTextFile(layoutFile, text)) {
        ConsoleLog("The editor layout " + layoutFile + " cannot be read: the default layout is used.");
        return;
    }
    ImGui::LoadIniSettingsFromMemory(text.data(), text.size());
    m_layoutWritable = true;
}

void Editor::SaveLayout()
{
    ImGuiIO& io = ImGui::GetIO();
    io.WantSaveIniSettings = false;
    if (!m_layoutLoaded || !m_layoutWritable || layoutFile.empty()) return;
    std::size_t size = 0;
    const char* text = ImGui::SaveIniSettingsToMemory(&size);
    if (!platform::WriteTextFile(layoutFile, std::string_view(text, size)))
        ConsoleLog("The editor layout " + layoutFile + " cannot be written.");
}

void Editor::PassPictureSizes() const
{
    GraphicManager* graphics = CoreEngine::GetEngine()->m_graphicManager.get();
    if (!graphics) return;
    if (const auto* scene = static_cast<const Framebuffer*>(m_docks[DockIndex::Framebuffer].get())) {
        const auto [width, height] = PicturePixels(scene->ImageRect());
        graphics->SetSceneViewPicture(width, height);
    }
    if (const auto* game = static_cast<const GameScreenBuffer*>(m_docks[DockIndex::GameScreen].get())) {
        const auto [width, height] = PicturePixels(game->ImageRect());
        graphics->SetGameViewPicture(width, height);
    }
}

unsigned Editor::DockspaceId()
{
    // The id "Dockspace" has inside the host window, without beginning it.
    return ImHashStr("Dockspace", 0, ImHashStr("##Editor"));
}

void Editor::DrawWindows()
{
    // Sized by the GUI's display, the window's own client area: in a window at
    // 80 % of the screen the docks stay inside it.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(display);
    // No margin, border or rounding: the dock space reaches the display's edges.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("##Editor", &m_hostOpen, kHostFlags);
    ImGui::PopStyleVar(3);
    const ImGuiID dockspace = ImGui::GetID("Dockspace");
    const ImVec2 area = ImGui::GetContentRegionAvail();
    FitLayout(dockspace, area.x, area.y);
    ImGui::DockSpace(dockspace, ImVec2(0.0f, 0.0f), ImGuiDockNodeFlags_None);
    for (int i = 0; i < DockIndex::Count; ++i)
        if (Dock* dock = m_docks[std::size_t(i)].get(); dock && dock->open) DrawDockWindow(i, *dock);
    CheckLayout(dockspace);
    ImGui::End();
}

namespace {

// Every node below the given one (itself included).
template <typename Visit>
void ForEachNode(ImGuiDockNode* node, const Visit& visit)
{
    if (!node) return;
    visit(*node);
    ForEachNode(node->ChildNodes[0], visit);
    ForEachNode(node->ChildNodes[1], visit);
}

}  // namespace

void Editor::FitLayout(unsigned dockspace, float width, float height)
{
    // The dock space fills what the host leaves (DockSpace's own minimum is 4).
    width = std::max(width, 4.0f);
    height = std::max(height, 4.0f);
    ImGuiDockNode* root = ImGui::DockBuilderGetNode(dockspace);
    if (!root) {
        BuildDefaultLayout(dockspace, width, height);
        m_fitWidth = width;
        m_fitHeight = height;
        m_checkFrames = 0;
        return;
    }

    // Saved at another size (or the window changed): the nodes that keep their
    // size in pixels would crowd the scene view out, so every node is scaled
    // by the same factors and the layout keeps its proportions.
    if (root->Size.x > 0.0f && root->Size.y > 0.0f && (root->Size.x != width || root->Size.y != height)) {
        const float sx = width / root->Size.x;
        const float sy = height / root->Size.y;
        ForEachNode(root, [&](ImGuiDockNode& node) {
            if (&node == root) return;
            node.SizeRef.x = std::max(1.0f, std::floor(node.SizeRef.x * sx));
            node.SizeRef.y = std::max(1.0f, std::floor(node.SizeRef.y * sy));
            node.Size.x = std::floor(node.Size.x * sx);
            node.Size.y = std::floor(node.Size.y * sy);
        });
    }

    // Once per display size (the first frame, a changed window) the sizes are
    // looked at, when the dock space has placed its docks for it.
    if (m_fitWidth != width || m_fitHeight != height) m_checkFrames = 2;
    m_fitWidth = width;
    m_fitHeight = height;
}

void Editor::CheckLayout(unsigned dockspace)
{
    if (m_checkFrames == 0 || --m_checkFrames > 0) return;
    // A dock still too small to use (a layout squeezed by hand, then scaled
    // down to a smaller display) brings the first layout back.
    bool usable = true;
    ForEachNode(ImGui::DockBuilderGetNode(dockspace), [&](ImGuiDockNode& node) {
        if (node.IsLeafNode() && node.IsVisible && node.Windows.Size > 0 &&
            (node.Size.x < kMinUsableDock || node.Size.y < kMinUsableDock))
            usable = false;
    });
    if (usable) return;
    BuildDefaultLayout(dockspace, m_fitWidth, m_fitHeight);
    ConsoleLog("The editor layout left a dock too small to use: the docks are back in their first places.");
}

void ConfigureGui()
{
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_DockingEnable;
    io.ConfigFlags &= ~ImGuiConfigFlags_ViewportsEnable;
    // The editor reads and writes the layout itself, and only in runs that
    // show the docks.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The shell hides the OS pointer every frame, also over the game alone: the
    // back end must not show it again. The GUI draws its own while docks show.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Windows are opaque, so the host under the docks needs no background of
    // its own: on a software rasteriser each full-screen layer costs about as
    // much as drawing the game.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
}

void DrawDockWindow(int index, Dock& dock)
{
    ImGui::Begin(Editor::DockName(index), nullptr, kDockFlags[index]);
    // A region too small for anything would only clip (or invert the clip of)
    // what the dock draws.
    const ImVec2 region = ImGui::GetContentRegionAvail();
    if (region.x >= kMinDrawnRegion && region.y >= kMinDrawnRegion) dock.Draw();
    ImGui::End();
}

void DrawDockWindow(int index, Dock& dock, const DockRect& place)
{
    ImGui::SetNextWindowPos(ImVec2(float(place.x0), float(place.y0)));
    ImGui::SetNextWindowSize(ImVec2(float(place.Width()), float(place.Height())));
    DrawDockWindow(index, dock);
}

void Editor::Shutdown()
{
    if (m_layoutLoaded) {
        // Also a headless editor's, in the context it drew in.
        if (m_context) ImGui::SetCurrentContext(m_context);
        if (ImGui::GetCurrentContext()) SaveLayout();
        m_layoutLoaded = false;
    }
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
