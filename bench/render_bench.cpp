// Main-thread CPU cost of drawing 2500 animated sprites, through the engine's
// renderer and, frame by frame in the same loop, through SDL2's own batched
// renderer (SDL_RenderCopyEx), so both see the same machine load. Mesa's
// software rasteriser runs on its own threads, so main-thread CPU time is the
// renderer's cost: it is measured from the first draw command to glFinish,
// without the buffer swap (the same for both). Counters per sprite in
// microseconds (engine_us, sdl_us), their ratio, and the engine's draw calls
// per frame; with one sprite sheet for all, or eight (one per z-index group,
// both renderers drawing in the same order); target engine_over_sdl at most
// 0.6. BM_EngineOneByOne is the renderer with batching off.
#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"

using namespace ENGINE;

namespace {

constexpr int kSprites = 2500;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kZoom = 5.0f;
constexpr float kPixelsPerUnit = kHeight / (2.0f * kZoom);  // 108 px per world unit at zoom 5
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kCell = 32;
constexpr int kMaxSheets = 8;

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A 4 x 2 sheet of coloured cells with a transparent corner each; sheets
// differ by their blue.
SDL_Surface* MakeSheet(int sheetNumber)
{
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kColumns * kCell, kRows * kCell, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<std::uint8_t*>(sheet->pixels);
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            std::uint8_t* p = pixels + y * sheet->pitch + x * 4;
            const int cell = (y / kCell) * kColumns + x / kCell;
            p[0] = std::uint8_t(40 * cell);
            p[1] = std::uint8_t(255 - 30 * cell);
            p[2] = std::uint8_t((x * 7 + 31 * sheetNumber) & 255);
            p[3] = (x % kCell < 4 && y % kCell < 4) ? 0 : 255;
        }
    return sheet;
}

struct Placement {
    float x, y;  // world units, camera at the origin
    int z;
};

std::vector<Placement> Placements()
{
    std::vector<Placement> out;
    out.push_back({0.0f, 0.0f, 0});  // entity 0: the camera, so it stays at the origin
    for (int i = 1; i < kSprites; ++i)
        out.push_back({-8.5f + float((i * 37) % 170) / 10.0f, -4.8f + float((i * 53) % 96) / 10.0f, (i * 11) % 17});
    return out;
}

// The sheet a sprite shows: with several, one per z-index, as sprites of one
// kind tend to share a layer and z-index.
int SheetOf(const Placement& p, int sheets) { return p.z % sheets; }

// Sprite indices in the renderer's drawing order (z-index, then index), for SDL
// to draw in the same order.
std::vector<int> DrawingOrder(const std::vector<Placement>& placements)
{
    std::vector<int> order(placements.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return placements[std::size_t(a)].z < placements[std::size_t(b)].z; });
    return order;
}

// The engine's side: a hidden window with the game's GL context, the
// entities and the graphics manager in the game layout.
class EngineWorld {
public:
    static EngineWorld& Get()
    {
        static EngineWorld* world = new EngineWorld();  // lives to the end of the run
        return *world;
    }

    void Place(float pixels, int sheets)
    {
        const float size = pixels / kPixelsPerUnit;
        const std::vector<Placement> placements = Placements();
        for (int i = 0; i < kSprites; ++i) {
            Entity& e = entities.GetEntities()[std::size_t(i)];
            const Placement& p = placements[std::size_t(i)];
            e.GetTransform()->SetPosition(p.x, p.y, 0.0f);
            e.GetTransform()->SetScale(size, size, 0.0f);
            e.GetGraphics()->SetTexture("Sheet" + std::to_string(SheetOf(p, sheets)));
        }
    }

    void MakeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }
    void Frame()
    {
        graphics.Draw(&entities, PLAYING);
        glFinish();
    }
    void Swap() { SDL_GL_SwapWindow(m_window); }

    ComponentManager components;
    EntityManager entities{&components};
    GraphicManager graphics;

private:
    EngineWorld()
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = SDL_GL_CreateContext(m_window);
        SDL_GL_MakeCurrent(m_window, m_context);
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();

        WindowWidth = kWidth;
        WindowHeight = kHeight;
        graphics.Init();
        graphics.m_gameFullscreen = true;

        // Written to the temporary folder (an absolute path is an OS path to the engine).
        const std::string sheetFile =
            (std::filesystem::temp_directory_path() / ("marrowgale-render-bench-" + std::to_string(getpid()) + ".bmp"))
                .string();
        for (int n = 0; n < kMaxSheets; ++n) {
            SDL_Surface* sheet = MakeSheet(n);
            SDL_SaveBMP(sheet, sheetFile.c_str());
            SDL_FreeSurface(sheet);
            ResourceManager::GetInstance()->_Add(
                std::make_unique<ResTexture>(sheetFile, true, "Sheet" + std::to_string(n)));
        }
        std::filesystem::remove(sheetFile);  // decoded: the file is not needed any more

        Entity& camera = entities.GetEntities()[0];
        camera.SetActive(true);
        entities._CreateComponent(&camera, ComponentType::TRANSFORM);
        entities._CreateComponent(&camera, ComponentType::CAMERA);
        camera.GetCamera()->SetMain(true);
        camera.GetCamera()->SetZoom(kZoom);
        // Entity 0 is the camera and a sprite as well: 2500 sprites fill the pool.
        const std::vector<Placement> placements = Placements();
        for (int i = 0; i < kSprites; ++i) {
            Entity* e = i == 0 ? &camera : entities.CreateEntity();
            entities._CreateComponent(e, ComponentType::TRANSFORM);
            entities._CreateComponent(e, ComponentType::GRAPHICS);
            entities._CreateComponent(e, ComponentType::ANIMATION);
            e->GetGraphics()->SetZIndex(placements[std::size_t(i)].z);
            ECSAnimator* animator = e->GetAnimator();
            animator->SetWidth(kColumns);
            animator->SetHeight(kRows);
            animator->SetTime(0.1f);
            animator->SetLoop(true);
            animator->SetTimer(float(i % 7) * 0.016666f);  // not all in step
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

// SDL's side: its own window and renderer, the same sheet and placements.
class SdlWorld {
public:
    static SdlWorld& Get()
    {
        static SdlWorld* world = new SdlWorld();
        return *world;
    }

    void Frame(float pixels, int sheets)
    {
        SDL_SetRenderDrawColor(m_renderer, 51, 76, 76, 255);
        SDL_RenderClear(m_renderer);
        const int size = int(std::lround(pixels));
        for (const int i : m_order) {
            // The same cell timing as the animators: 7 draws per cell.
            const int cell = ((m_frame + i % 7) / 7) % (kColumns * kRows);
            const SDL_Rect source{(cell % kColumns) * kCell, (cell / kColumns) * kCell, kCell, kCell};
            const Placement& p = m_placements[std::size_t(i)];
            const SDL_Rect target{int(kWidth / 2 + p.x * kPixelsPerUnit) - size / 2,
                                  int(kHeight / 2 + p.y * kPixelsPerUnit) - size / 2, size, size};
            SDL_RenderCopyEx(m_renderer, m_sheets[std::size_t(SheetOf(p, sheets))], &source, &target, 0.0, nullptr,
                             SDL_FLIP_NONE);
        }
        SDL_RenderFlush(m_renderer);
        glFinish();
        ++m_frame;
    }
    void Swap() { SDL_RenderPresent(m_renderer); }
    // The renderer's own context, so that its first call does not switch.
    void MakeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }

private:
    SdlWorld() : m_placements(Placements()), m_order(DrawingOrder(m_placements))
    {
        m_window = SDL_CreateWindow("sdl bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        m_context = SDL_GL_GetCurrentContext();  // the renderer made its context current
        for (int n = 0; n < kMaxSheets; ++n) {
            SDL_Surface* sheet = MakeSheet(n);
            m_sheets.push_back(SDL_CreateTextureFromSurface(m_renderer, sheet));
            SDL_SetTextureBlendMode(m_sheets.back(), SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(sheet);
        }
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_GLContext m_context = nullptr;
    std::vector<SDL_Texture*> m_sheets;
    std::vector<Placement> m_placements;
    std::vector<int> m_order;
    int m_frame = 0;
};

double PerSprite(double cpuSeconds, double frames) { return cpuSeconds / frames / kSprites * 1e6; }

void BM_EngineVsSdl(benchmark::State& state)
{
    const float pixels = float(state.range(0));
    const int sheets = int(state.range(1));
    EngineWorld& engine = EngineWorld::Get();
    SdlWorld& sdl = SdlWorld::Get();
    engine.MakeCurrent();
    engine.Place(pixels, sheets);
    Renderer* renderer = engine.graphics.GetRenderer();
    renderer->SetBatching(true);
    engine.Frame();  // warm: programs, buffers
    sdl.MakeCurrent();
    sdl.Frame(pixels, sheets);
    double engineCpu = 0.0;
    double sdlCpu = 0.0;
    int drawCalls = 0;
    for (auto _ : state) {
        engine.MakeCurrent();
        renderer->ResetDrawCalls();
        double start = ThreadCpuSeconds();
        engine.Frame();
        engineCpu += ThreadCpuSeconds() - start;
        drawCalls = renderer->GetDrawCalls();
        engine.Swap();

        sdl.MakeCurrent();
        start = ThreadCpuSeconds();
        sdl.Frame(pixels, sheets);
        sdlCpu += ThreadCpuSeconds() - start;
        sdl.Swap();
    }
    const double frames = double(state.iterations());
    state.counters["engine_us"] = PerSprite(engineCpu, frames);
    state.counters["sdl_us"] = PerSprite(sdlCpu, frames);
    state.counters["engine_over_sdl"] = engineCpu / sdlCpu;
    state.counters["draw_calls"] = drawCalls;
}

void BM_EngineOneByOne(benchmark::State& state)
{
    const float pixels = float(state.range(0));
    EngineWorld& engine = EngineWorld::Get();
    engine.MakeCurrent();
    engine.Place(pixels, 1);
    Renderer* renderer = engine.graphics.GetRenderer();
    renderer->SetBatching(false);
    engine.Frame();
    double cpu = 0.0;
    int drawCalls = 0;
    for (auto _ : state) {
        renderer->ResetDrawCalls();
        const double start = ThreadCpuSeconds();
        engine.Frame();
        cpu += ThreadCpuSeconds() - start;
        drawCalls = renderer->GetDrawCalls();
        engine.Swap();
    }
    renderer->SetBatching(true);
    state.counters["engine_us"] = PerSprite(cpu, double(state.iterations()));
    state.counters["draw_calls"] = drawCalls;
}

// The graphics part of the editor's frame: the same sprites drawn in the
// editor layout (the scene view and the game view into their off-screen
// targets at the docks' picture size, the window cleared under the docks)
// against the game layout, alternating in one run; main-thread CPU to
// glFinish. The editor's own windows are not drawn here (tools/editor_cost.sh
// measures the whole editor frame). Target for the whole editor frame:
// editor_over_game at most 1.5.
void BM_EditorOverGame(benchmark::State& state)
{
    EngineWorld& engine = EngineWorld::Get();
    engine.MakeCurrent();
    engine.Place(100.0f, 8);
    engine.graphics.GetRenderer()->SetBatching(true);
    // The pictures of the first editor layout's two views at 1920 x 1080, as
    // the editor hands them over.
    engine.graphics.SetSceneViewPicture(512, 288);
    engine.graphics.SetGameViewPicture(512, 288);
    engine.graphics.m_gameFullscreen = false;
    engine.Frame();  // warm: the targets
    engine.graphics.m_gameFullscreen = true;
    engine.Frame();
    double editorCpu = 0.0;
    double gameCpu = 0.0;
    for (auto _ : state) {
        engine.graphics.m_gameFullscreen = false;
        double start = ThreadCpuSeconds();
        engine.Frame();
        editorCpu += ThreadCpuSeconds() - start;
        engine.Swap();
        engine.graphics.m_gameFullscreen = true;
        start = ThreadCpuSeconds();
        engine.Frame();
        gameCpu += ThreadCpuSeconds() - start;
        engine.Swap();
    }
    engine.graphics.SetSceneViewPicture(0, 0);
    engine.graphics.SetGameViewPicture(0, 0);
    const double frames = double(state.iterations());
    state.counters["editor_ms"] = editorCpu / frames * 1e3;
    state.counters["game_ms"] = gameCpu / frames * 1e3;
    state.counters["editor_over_game"] = editorCpu / gameCpu;
}

// Runs from the repository root, where Assets/ is, wherever it is started.
const bool g_inRepository = [] {
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path();
    if (std::filesystem::exists(root / "Assets")) std::filesystem::current_path(root);
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}();

}  // namespace

BENCHMARK(BM_EngineVsSdl)
    ->ArgNames({"px", "sheets"})
    ->Args({8, 1})
    ->Args({100, 1})
    ->Args({8, 8})
    ->Args({100, 8})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_EditorOverGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineOneByOne)->ArgName("px")->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);
