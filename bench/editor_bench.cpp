// The console's frame with a long log, headless: a new GUI frame, the CONSOLE
// dock on its 1920 x 1080 tile, Console::Draw, the render without GL. The log
// holds 100,000 entries, every tenth red and every hundredth three rows high.
// Target: under 1 ms of main-thread CPU per frame, at the bottom with
// auto-scroll and scrolled to the middle. Beside it, for scale: a frame that
// draws every entry, and the first frame after the 100,000 entries arrive at once.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "editor/Console.h"
#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "engine/core/EngineLog.h"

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
        io.IniFilename = nullptr;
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

}  // namespace
