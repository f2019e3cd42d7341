// Main-thread CPU cost of drawing 2500 animated sprites, through the engine's
// renderer (batched, and one draw per sprite) and, in the same run, through
// SDL2's own batched renderer (SDL_RenderCopyEx). Mesa's software rasteriser
// runs on its own threads, so main-thread CPU time is the renderer's cost: it
// is measured from the first draw command to glFinish, without the buffer swap
// (the same for every path). Counters: us_per_sprite, draw_calls per frame.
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
constexpr const char* kSheetFile = "build-scratch/render_bench_sheet.bmp";

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A 4 x 2 sheet of coloured cells with a transparent corner each.
SDL_Surface* MakeSheet()
{
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kColumns * kCell, kRows * kCell, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<std::uint8_t*>(sheet->pixels);
    for (int y = 0; y < sheet->h; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            std::uint8_t* p = pixels + y * sheet->pitch + x * 4;
            const int cell = (y / kCell) * kColumns + x / kCell;
            p[0] = std::uint8_t(40 * cell);
            p[1] = std::uint8_t(255 - 30 * cell);
            p[2] = std::uint8_t((x * 7) & 255);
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

// The engine's side: a hidden window with the game's GL context, the
// entities and the graphics manager in the game layout.
class EngineWorld {
public:
    static EngineWorld& Get()
    {
        static EngineWorld* world = new EngineWorld();  // lives to the end of the run
        return *world;
    }

    void Place(float pixels)
    {
        const float size = pixels / kPixelsPerUnit;
        const std::vector<Placement> placements = Placements();
        for (int i = 0; i < kSprites; ++i) {
            Entity& e = entities.GetEntities()[std::size_t(i)];
            e.GetTransform()->SetPosition(placements[std::size_t(i)].x, placements[std::size_t(i)].y, 0.0f);
            e.GetTransform()->SetScale(size, size, 0.0f);
        }
    }

    void Frame()
    {
        SDL_GL_MakeCurrent(m_window, m_context);
        graphics.Draw(&entities);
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
        SceneManager::GetSceneMgr()->PlayState = PLAYING;
        graphics.Init();
        graphics.m_gameFullscreen = true;

        SDL_Surface* sheet = MakeSheet();
        std::filesystem::create_directories("build-scratch");
        SDL_SaveBMP(sheet, kSheetFile);
        SDL_FreeSurface(sheet);
        ResourceManager::GetInstance()->_Add(std::make_unique<ResTexture>(kSheetFile, true, "Sheet"));
        std::filesystem::remove(kSheetFile);  // decoded: the file is not needed any more
        std::error_code ec;
        std::filesystem::remove("build-scratch", ec);  // only when empty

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
            e->GetGraphics()->SetTexture("Sheet");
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

    void Frame(float pixels)
    {
        SDL_SetRenderDrawColor(m_renderer, 51, 76, 76, 255);
        SDL_RenderClear(m_renderer);
        const int size = int(std::lround(pixels));
        for (int i = 0; i < kSprites; ++i) {
            // The same cell timing as the animators: 7 draws per cell.
            const int cell = ((m_frame + i % 7) / 7) % (kColumns * kRows);
            const SDL_Rect source{(cell % kColumns) * kCell, (cell / kColumns) * kCell, kCell, kCell};
            const Placement& p = m_placements[std::size_t(i)];
            const SDL_Rect target{int(kWidth / 2 + p.x * kPixelsPerUnit) - size / 2,
                                  int(kHeight / 2 + p.y * kPixelsPerUnit) - size / 2, size, size};
            SDL_RenderCopyEx(m_renderer, m_sheet, &source, &target, 0.0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(m_renderer);
        glFinish();
        ++m_frame;
    }
    void Swap() { SDL_RenderPresent(m_renderer); }

private:
    SdlWorld() : m_placements(Placements())
    {
        m_window = SDL_CreateWindow("sdl bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        SDL_Surface* sheet = MakeSheet();
        m_sheet = SDL_CreateTextureFromSurface(m_renderer, sheet);
        SDL_SetTextureBlendMode(m_sheet, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(sheet);
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_sheet = nullptr;
    std::vector<Placement> m_placements;
    int m_frame = 0;
};

void Report(benchmark::State& state, double cpuSeconds, int drawCalls)
{
    const double frames = double(state.iterations());
    state.counters["us_per_sprite"] = cpuSeconds / frames / kSprites * 1e6;
    state.counters["cpu_ms_per_frame"] = cpuSeconds / frames * 1e3;
    state.counters["draw_calls"] = drawCalls;
}

void BM_EngineRenderer(benchmark::State& state)
{
    const float pixels = float(state.range(0));
    const bool batched = state.range(1) != 0;
    EngineWorld& world = EngineWorld::Get();
    world.Place(pixels);
    Renderer* renderer = world.graphics.GetRenderer();
    renderer->SetBatching(batched);
    world.Frame();  // warm: programs, buffers
    double cpu = 0.0;
    int drawCalls = 0;
    for (auto _ : state) {
        renderer->ResetDrawCalls();
        const double start = ThreadCpuSeconds();
        world.Frame();
        cpu += ThreadCpuSeconds() - start;
        drawCalls = renderer->GetDrawCalls();
        world.Swap();
    }
    renderer->SetBatching(true);
    Report(state, cpu, drawCalls);
}

void BM_SdlRenderer(benchmark::State& state)
{
    const float pixels = float(state.range(0));
    SdlWorld& world = SdlWorld::Get();
    world.Frame(pixels);
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        world.Frame(pixels);
        cpu += ThreadCpuSeconds() - start;
        world.Swap();
    }
    Report(state, cpu, 0);  // SDL does not say how many draws it made
}

// Runs from the repository root, where Assets/ is, wherever it is started.
const bool g_inRepository = [] {
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path().parent_path();
    if (std::filesystem::exists(root / "Assets")) std::filesystem::current_path(root);
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}();

}  // namespace

BENCHMARK(BM_EngineRenderer)->ArgNames({"px", "batched"})->Args({8, 1})->Args({8, 0})->Args({100, 1})->Args({100, 0})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SdlRenderer)->ArgNames({"px"})->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(1.0);
