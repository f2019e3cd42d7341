// Main-thread CPU per frame of a four-player Forest match on the headless
// match harness: scripted input for 3000 frames (runs, jumps, attacks and
// specials, so every interaction rule, the HUD, physics, animation and audio
// on the dummy driver run; nothing is drawn), without the harness's per-frame
// hash. The frame's median and worst are set beside the physics step's own in
// the same run. A frame has 16.7 ms; the match should take under 1 ms at the
// median and 2 ms at worst.
//
// BM_ForestFrameDrawn: the same match frame followed by the render pass of
// the scene into a 1920 x 1080 off-screen target (real textures, Mesa),
// main-thread CPU from the frame's start to glFinish.
//
// BM_MatchAt60Hz: the match paced by the engine's frame clock on the real
// clock, against the same frames paced by the former wait (yielding through
// the last 2 ms), in alternate blocks of one second: the share of a core the
// main thread uses and the frame interval's median and 99th percentile, for
// each. Targets: cpu_percent at most 5, interval_spread_over_spin (p99 minus
// median, over the former wait's) at most 1.
#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineTime.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OffscreenTarget.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/ControllerSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/match/ArenaMatch.h"
#include "game/match/GameSettings.h"
#include "support/game/MatchHarness.h"

namespace {

constexpr int kFrames = 3000;
constexpr const char* kBirds[] = {"Dodo", "Kiwi", "Hoiho", "Teal"};
constexpr const char* kVoices[] = {"Dodo", "Kiwi", "Hoiho", "Teal"};

// What the arena's Load has loaded before a match starts, so that no sound
// is decoded on its first play inside a timed frame.
void LoadMatchSounds(ENGINE::AudioSystem& audio)
{
    for (int i = 1; i <= 7; ++i) audio.LoadSound("SFX_N_KTK_Footsteps" + std::to_string(i), false);
    for (int i = 1; i <= 5; ++i) audio.LoadSound("SFX_N_KTK Sound effects_Jump" + std::to_string(i), false);
    for (const char* name :
         {"SFX_N_KTK Sound effects_Dizzy1", "SFX_N_KTK Sound effects_Dizzy2", "SFX_N_KTK Sound effects_Hit"})
        audio.LoadSound(name, false);
    for (const char* voice : kVoices)
        for (const char* what : {"_Attack", "_Knockback", "_Special", "_Victory"})
            audio.LoadSound(std::string("SFX_V_") + voice + what, false);
    audio.LoadSound("SFX_E_Forest", true);
    audio.LoadSound("Music_Forest", true);
}

std::int64_t ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Each seat runs, jumps, attacks and specials on its own beat, toward the
// middle and back, so the birds meet, hit and take the hat from each other.
void ScriptFrame(testsupport::MatchHarness& harness, int frame)
{
    using ENGINE::ActionKey;
    using ENGINE::InputAction;
    for (int seat = 0; seat < 4; ++seat) {
        const int phase = (frame + 37 * seat) % 240;
        const InputAction inward = seat % 2 ? InputAction::Left : InputAction::Right;
        const InputAction outward = seat % 2 ? InputAction::Right : InputAction::Left;
        const auto key = [seat](InputAction action) { return ActionKey(seat, action); };
        if (phase == 5) harness.Hold(key(inward));
        if (phase == 80) harness.Release(key(inward));
        if (phase == 40 || phase == 170) harness.Press(key(InputAction::Up));
        if (phase == 60 || phase == 90 || phase == 200) harness.Press(key(InputAction::Attack));
        if (phase == 120) harness.Press(key(InputAction::Special));
        if (phase == 150) harness.Hold(key(outward));
        if (phase == 220) harness.Release(key(outward));
    }
}

double Percentile(std::vector<std::int64_t> ns, double q)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[size_t(q * double(ns.size() - 1))]) / 1e6;
}

// A four-player Forest match, seated and started as the arena's Init does.
class ForestMatch {
public:
    explicit ForestMatch(testsupport::MatchHarness::Textures textures = testsupport::MatchHarness::Textures::NameOnly)
        : harness(2024, textures)
    {
        harness.RecordDigests(false);
        harness.LoadScene("Assets\\Scene\\Forest4P.json");
        LoadMatchSounds(harness.Audio());
        ENGINE::ControllerSystem* pads = ENGINE::ControllerSystem::GetInstance();
        for (int p = 0; p < 4; ++p) {
            pads->PlayerSchemes()[p] = p;
            pads->PlayerPads()[p] = -1;
        }
        GAME::GameSettings& settings = *GAME::GameSettings::GetInstance();
        settings.m_playerCount = 4;
        for (int n = 1; n <= 4; ++n) settings.SetCharacter(n, kBirds[n - 1]);
        arena.Init();
    }
    ~ForestMatch() { arena.Free(); }

    void Frame()
    {
        ++m_frame;
        ScriptFrame(harness, m_frame);
        harness.Run(
            1, [&] { arena.Update(); }, [&] { arena.LateUpdate(); });
    }

    testsupport::MatchHarness harness;
    GAME::ArenaMatch arena = GAME::ArenaMatch::Forest();

private:
    int m_frame = 0;
};

void BM_ForestMatch4P(benchmark::State& state)
{
    std::vector<std::int64_t> frameNs, physicsNs;
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<ForestMatch>();
        frameNs.clear();
        physicsNs.clear();
        state.ResumeTiming();

        for (int frame = 1; frame <= kFrames; ++frame) {
            const std::int64_t start = ThreadCpuNs();
            match->Frame();
            frameNs.push_back(ThreadCpuNs() - start);
            physicsNs.push_back(match->harness.LastPhysicsNs());
        }

        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
    }
    state.counters["frame_median_ms"] = Percentile(frameNs, 0.5);
    state.counters["frame_worst_ms"] = Percentile(frameNs, 1.0);
    state.counters["physics_median_ms"] = Percentile(physicsNs, 0.5);
    state.counters["physics_worst_ms"] = Percentile(physicsNs, 1.0);
    std::printf(
        "Forest, 4 players, %d frames: frame median %.4f ms, worst %.4f ms; physics median %.4f ms, worst %.4f ms\n",
        kFrames, Percentile(frameNs, 0.5), Percentile(frameNs, 1.0), Percentile(physicsNs, 0.5),
        Percentile(physicsNs, 1.0));
}
BENCHMARK(BM_ForestMatch4P)->Iterations(1)->Unit(benchmark::kMillisecond);

// A hidden 1920 x 1080 window with a GL 3.3 core context, current.
class GlWindow {
public:
    GlWindow()
    {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_window = SDL_CreateWindow("match bench", 0, 0, 1920, 1080, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context) return;
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();
        ENGINE::WindowWidth = 1920;
        ENGINE::WindowHeight = 1080;
    }
    ~GlWindow()
    {
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
    }
    explicit operator bool() const { return m_context != nullptr; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

void BM_ForestFrameDrawn(benchmark::State& state)
{
    GlWindow window;
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<std::int64_t> frameNs;
    {
        ForestMatch match(testsupport::MatchHarness::Textures::Decoded);
        ENGINE::GraphicManager& graphics = *match.harness.Engine().m_graphicManager;
        graphics.Init();
        graphics.m_gameFullscreen = true;
        ENGINE::OffscreenTarget target(1920, 1080);
        ENGINE::EntityManager* entities = &match.harness.Entities();
        // The harness's frame has stepped the animators already: the pass
        // draws them as they are.
        const auto frame = [&] {
            match.Frame();
            target.BindAndClear(1920, 1080);
            graphics.Draw(entities, ENGINE::PAUSED);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glFinish();
        };
        frame();  // warm: programs, buffers
        for (auto _ : state) {
            const std::int64_t start = ThreadCpuNs();
            frame();
            frameNs.push_back(ThreadCpuNs() - start);
        }
        graphics.Destroy();
    }
    state.counters["frame_median_ms"] = Percentile(frameNs, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frameNs, 0.99);
}
BENCHMARK(BM_ForestFrameDrawn)->Iterations(600)->Unit(benchmark::kMillisecond);

// The frame wait the engine had before: sleep while more than 2 ms remain,
// then yield until the target.
class SpinningClock final : public platform::Clock {
public:
    std::int64_t NowNs() override { return platform::SystemClock().NowNs(); }
    void WaitUntil(std::int64_t ns) override
    {
        constexpr std::int64_t spinMargin = 2'000'000;
        for (std::int64_t now = NowNs(); now < ns; now = NowNs()) {
            if (ns - now > spinMargin)
                std::this_thread::sleep_for(std::chrono::nanoseconds(ns - now - spinMargin));
            else
                std::this_thread::yield();
        }
    }
};

struct PacedFrames {
    std::vector<std::int64_t> intervalNs;
    std::int64_t cpuNs = 0;
    std::int64_t wallNs = 0;

    double CpuPercent() const { return wallNs ? 100.0 * double(cpuNs) / double(wallNs) : 0.0; }
    double Spread() const { return Percentile(intervalNs, 0.99) - Percentile(intervalNs, 0.5); }
};

// One second of match frames, each started by the frame clock's tick.
void PaceBlock(ForestMatch& match, platform::Clock& clock, PacedFrames& out)
{
    ENGINE::EngineTime pacing(clock);
    pacing.Start();
    pacing.TickFrame();  // the first frame does not wait
    const std::int64_t wallStart = clock.NowNs();
    const std::int64_t cpuStart = ThreadCpuNs();
    for (int frame = 0; frame < 60; ++frame) {
        pacing.TickFrame();
        out.intervalNs.push_back(pacing.Timing("DeltaTime"));
        match.Frame();
    }
    out.cpuNs += ThreadCpuNs() - cpuStart;
    out.wallNs += clock.NowNs() - wallStart;
}

void BM_MatchAt60Hz(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    PacedFrames engine, spinning;
    SpinningClock former;
    for (auto _ : state) {
        ForestMatch match;
        for (int block = 0; block < seconds; ++block) {
            PaceBlock(match, platform::SystemClock(), engine);
            PaceBlock(match, former, spinning);
        }
    }
    state.counters["cpu_percent"] = engine.CpuPercent();
    state.counters["interval_median_ms"] = Percentile(engine.intervalNs, 0.5);
    state.counters["interval_p99_ms"] = Percentile(engine.intervalNs, 0.99);
    state.counters["spin_cpu_percent"] = spinning.CpuPercent();
    state.counters["spin_interval_median_ms"] = Percentile(spinning.intervalNs, 0.5);
    state.counters["spin_interval_p99_ms"] = Percentile(spinning.intervalNs, 0.99);
    state.counters["interval_spread_over_spin"] = engine.Spread() / std::max(spinning.Spread(), 1e-6);
}
BENCHMARK(BM_MatchAt60Hz)->ArgName("seconds")->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
