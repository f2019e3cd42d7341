// Main-thread CPU per frame of a four-player Forest match on the headless
// match harness: scripted input for 3000 frames (runs, jumps, attacks and
// specials, so every interaction rule, the HUD, physics, animation and audio
// on the dummy driver run; nothing is drawn). The frame's median and worst
// are set beside the physics step's own in the same run. A frame has
// 16.7 ms; the match should take under 1 ms at the median and 2 ms at worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <ctime>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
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

void BM_ForestMatch4P(benchmark::State& state)
{
    std::vector<std::int64_t> frameNs, physicsNs;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::MatchHarness harness(2024);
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
        GAME::ArenaMatch arena = GAME::ArenaMatch::Forest();
        arena.Init();
        frameNs.clear();
        physicsNs.clear();
        state.ResumeTiming();

        for (int frame = 1; frame <= kFrames; ++frame) {
            ScriptFrame(harness, frame);
            const std::int64_t start = ThreadCpuNs();
            harness.Run(
                1, [&] { arena.Update(); }, [&] { arena.LateUpdate(); });
            frameNs.push_back(ThreadCpuNs() - start);
            physicsNs.push_back(harness.LastPhysicsNs());
        }

        state.PauseTiming();
        arena.Free();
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

}  // namespace
