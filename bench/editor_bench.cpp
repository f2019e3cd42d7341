// The console's frame with a long log, headless: a new GUI frame, the CONSOLE
// dock on its 1920 x 1080 tile, Console::Draw, the render without GL. The log
// holds 100,000 entries, every tenth red and every hundredth three rows high.
// Target: under 1 ms of main-thread CPU per frame, at the bottom with
// auto-scroll and scrolled to the middle. Beside it, for scale: a frame that
// draws every entry, and the first frame after the 100,000 entries arrive at once.
// Also, with no target: a hierarchy frame listing 2500 entities and a file
// manager frame in a folder of 200 images.
//
// The whole editor's frame: Editor::Update with all seven docks in their first
// layout at 1920 x 1080 over 2500 active entities (a sprite, a body and a
// collider each, one selected, so the inspector shows its panels), headless:
// the GUI's new frame, every dock, and the render that builds the draw lists;
// no GL. Target: under 2 ms of main-thread CPU per frame. Measured here
// (RelWithDebInfo, the GUI's asserts on): about 0.18 ms, most of it the
// hierarchy visiting its 2500 lines (see the hierarchy's own frame above). In
// a real --editor run under Xvfb the GUI's CPU part is 0.3-0.5 ms; the rest of
// the "Editor" timing is the OpenGL 3 back end's draw, where Mesa's llvmpipe
// finishes the scene's drawing into the two off-screen targets the views show
// and rasterises the GUI over the whole 1920 x 1080 window.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "editor/docks/Console.h"
#include "editor/docks/FileManager.h"
#include "editor/docks/Hierarchy.h"
#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/ResourceManager.h"

using namespace ENGINE;

namespace {

constexpr int kEntries = 100000;

void FillLog()
{
    EngineLog.clear();
    EngineLog.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        std::string line = (i % 10 == 0 ? "[Error 1] 1 Error Message. entry " : "Scene: entry loaded successfully ") +
                           std::to_string(i);
        if (i % 100 == 0) line += "\n  Logging~\n  Logging~";
        EngineLog.push_back(std::move(line));
    }
}

// A GUI context with no window: font atlas built, display 1920 x 1080, no layout file.
class HeadlessContext {
public:
    HeadlessContext()
    {
        m_context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        ConfigureGui();  // as the editor's own: docking on, no layout file
        io.DisplaySize = ImVec2(1920.0f, 1080.0f);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~HeadlessContext() { ImGui::DestroyContext(m_context); }

    template <class Draw>
    void Frame(Draw&& draw)
    {
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }

private:
    ImGuiContext* m_context;
};

const DockRect kConsoleTile = EditorLayout(1920, 1080)[DockIndex::Console];

void ConsoleFrame(HeadlessContext& gui, Console& console)
{
    gui.Frame([&] { DrawDockWindow(DockIndex::Console, console, kConsoleTile); });
}

ImGuiWindow* ScrollingRegion()
{
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).starts_with("CONSOLE/ScrollingRegion")) return window;
    return nullptr;
}

void BM_ConsoleFrameAtTheBottom(benchmark::State& state)
{
    FillLog();
    HeadlessContext gui;
    Console console;
    for (int i = 0; i < 3; ++i) ConsoleFrame(gui, console);
    for (auto _ : state) ConsoleFrame(gui, console);
    state.counters["entries"] = double(EngineLog.size());
}
BENCHMARK(BM_ConsoleFrameAtTheBottom)->Unit(benchmark::kMicrosecond);

void BM_ConsoleFrameScrolledToTheMiddle(benchmark::State& state)
{
    FillLog();
    HeadlessContext gui;
    Console console;
    console.autoScroll = false;
    for (int i = 0; i < 3; ++i) ConsoleFrame(gui, console);
    ImGuiWindow* region = ScrollingRegion();
    ImGui::SetScrollY(region, region->ScrollMax.y / 2.0f);
    ConsoleFrame(gui, console);
    for (auto _ : state) ConsoleFrame(gui, console);
    state.counters["scroll"] = region->Scroll.y;
}
BENCHMARK(BM_ConsoleFrameScrolledToTheMiddle)->Unit(benchmark::kMicrosecond);

// For scale: the same window drawing every entry, as a console without clipping would.
void BM_ConsoleFrameDrawingEveryEntry(benchmark::State& state)
{
    FillLog();
    HeadlessContext gui;
    const ImVec4 red(1.0f, 0.4f, 0.4f, 1.0f);
    const auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(float(kConsoleTile.x0), float(kConsoleTile.y0)));
        ImGui::SetNextWindowSize(ImVec2(float(kConsoleTile.Width()), float(kConsoleTile.Height())));
        ImGui::Begin("CONSOLE", nullptr,
                     ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -10.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
        for (const std::string& line : EngineLog) {
            const bool error = line.find("[Error") != std::string::npos;
            if (error) ImGui::PushStyleColor(ImGuiCol_Text, red);
            ImGui::TextUnformatted(line.data(), line.data() + line.size());
            if (error) ImGui::PopStyleColor();
        }
        ImGui::SetScrollHereY(1.0f);
        ImGui::EndChild();
        ImGui::End();
    };
    for (int i = 0; i < 3; ++i) gui.Frame(draw);
    for (auto _ : state) gui.Frame(draw);
}
BENCHMARK(BM_ConsoleFrameDrawingEveryEntry)->Unit(benchmark::kMicrosecond);

// The frame in which the whole log is new to the console: every entry's rows counted once.
void BM_ConsoleFirstFrameAfterTheEntriesArrive(benchmark::State& state)
{
    HeadlessContext gui;
    Console console;
    for (auto _ : state) {
        state.PauseTiming();
        console.Clear();
        ConsoleFrame(gui, console);
        FillLog();
        state.ResumeTiming();
        ConsoleFrame(gui, console);
    }
}
BENCHMARK(BM_ConsoleFirstFrameAfterTheEntriesArrive)->Unit(benchmark::kMicrosecond);

// The hierarchy with every entity record active: the list child clips the
// lines out of view, but each active entity is still visited every frame.
void BM_HierarchyFrameWith2500Entities(benchmark::State& state)
{
    ComponentManager components;
    EntityManager entities(&components);
    for (int id = 0; id < kMaxEntities; ++id) entities.CreateEntity()->SetName("Entity " + std::to_string(id));
    HeadlessContext gui;
    Hierarchy hierarchy;
    const DockRect tile = EditorLayout(1920, 1080)[DockIndex::Hierarchy];
    const auto frame = [&] { gui.Frame([&] { DrawDockWindow(DockIndex::Hierarchy, hierarchy, tile); }); };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    EntityManager::SetInstance(nullptr);
}
BENCHMARK(BM_HierarchyFrameWith2500Entities)->Unit(benchmark::kMicrosecond);

// The file manager in a folder of 200 images (registered by name only, as
// without a window), after the folder change that loaded their thumbnails.
void BM_FileManagerFrameIn200Images(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    const fs::path root = fs::temp_directory_path() / ("marrowgale-bench-files-" + std::to_string(::getpid()));
    fs::create_directories(root / "Assets" / "Images");
    for (int i = 0; i < 200; ++i)
        std::ofstream(root / "Assets" / "Images" / ("image" + std::to_string(i) + ".png")) << "x";
    fs::current_path(root);
    FileSystem::DestroyInstance();
    ResourceManager::DestroyInstance();
    ResourceManager::GetInstance()->SetNameOnly(true);
    {
        HeadlessContext gui;
        FileManager files;
        FileSystem::GetInstance()->SetCurrentFolder("Assets\\Images");
        const DockRect tile = EditorLayout(1920, 1080)[DockIndex::FileManager];
        const auto frame = [&] { gui.Frame([&] { DrawDockWindow(DockIndex::FileManager, files, tile); }); };
        for (int i = 0; i < 3; ++i) frame();
        for (auto _ : state) frame();
        state.counters["textures"] = double(ResourceManager::GetInstance()->Size());
    }
    ResourceManager::DestroyInstance();
    FileSystem::DestroyInstance();
    fs::current_path(previous);
    fs::remove_all(root);
}
BENCHMARK(BM_FileManagerFrameIn200Images)->Unit(benchmark::kMicrosecond);

// The whole editor over a full scene, as an --editor run draws it.
void BM_WholeEditorFrameWith2500Entities(benchmark::State& state)
{
    CoreEngine::DestroyEngine();
    CoreEngine* engine = CoreEngine::GetEngine();
    EntityManager* entities = engine->m_entityManager.get();
    for (Entity& entity : entities->GetEntities())
        if (entity.IsActive()) entities->DeleteEntity(&entity);
    for (int id = 0; id < kMaxEntities; ++id) {
        Entity* entity = entities->CreateEntity();
        if (!entity) break;
        entity->SetName("Entity " + std::to_string(id));
        for (const ComponentType type : {ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER})
            entities->_CreateComponent(entity, type);
    }
    SelectedEntityId = 42;
    engine->m_graphicManager->m_gameFullscreen = false;
    {
        HeadlessContext gui;
        Editor editor;
        editor.layoutFile.clear();
        editor.CreateDocks();
        for (int i = 0; i < 5; ++i) editor.Update();
        for (auto _ : state) editor.Update();
        state.counters["vertices"] = double(ImGui::GetDrawData()->TotalVtxCount);
        editor.Shutdown();
    }
    SelectedEntityId = 0;
    CoreEngine::DestroyEngine();
}
BENCHMARK(BM_WholeEditorFrameWith2500Entities)->Unit(benchmark::kMicrosecond);

}  // namespace
