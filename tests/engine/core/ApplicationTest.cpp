// The shell's scene and frame loops, driven through a fake window.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/states/GameStateTable.h"
#include "platform/Window.h"

using namespace ENGINE;
using namespace GAME;

namespace {

// A window whose queue always holds a paint request while it exists; each frame
// the test's script runs first, so it can close the window, drop focus, etc.
class FakeWindow : public platform::Window {
public:
    bool exists = true;
    bool active = true;
    bool minimised = false;
    int frames = 0;
    int minimiseCalls = 0;
    int waits = 0;
    std::vector<std::pair<int, int>> placements;
    std::function<void(int frame)> onFrame;

    bool Exists() const override { return exists; }
    bool PeekMessage() override { return exists; }
    bool TakeMessage(platform::Message& out) override
    {
        if (!exists) return false;
        if (onFrame) onFrame(frames);
        ++frames;
        out = platform::Message{};
        return exists;
    }
    void Dispatch(const platform::Message&) override {}
    void SetCursor() override {}
    void HideCursor() override {}
    void Place(int x, int y, int w, int h) override
    {
        placements.emplace_back(x, y);
        lastSize = {w, h};
    }
    bool IsMinimised() const override { return minimised; }
    bool IsActive() const override { return active; }
    void Minimise() override { ++minimiseCalls; }
    void WaitForEvents(int) override { ++waits; }
    void SetTitle(const std::string&) override {}
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    void SwapBuffers() override {}
    void CreateGLContexts(bool&) override {}

    std::pair<int, int> lastSize;
};

struct Counts {
    int load = 0, init = 0, update = 0, late = 0, free = 0, unload = 0;
};
Counts g_counts;

const GameStateCallbacks kCounting = {
    [] { ++g_counts.load; },   [] { ++g_counts.init; }, [] { ++g_counts.update; },
    [] { ++g_counts.late; },   [] { ++g_counts.free; }, [] { ++g_counts.unload; },
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreEngine::GetEngine();
        saved = StateCallbacksOf(GS_FOREST);
        savedMenu = StateCallbacksOf(GS_MAINMENU);
        SetStateCallbacks(GS_FOREST, kCounting);
        SetStateCallbacks(GS_MAINMENU, kCounting);
        g_counts = {};
        SceneManager* scenes = SceneManager::GetSceneMgr();
        scenes->PlayState = PLAYING;
        scenes->m_earlierScene.clear();
        WindowWidth = 1920;
        WindowHeight = 1080;
    }
    void TearDown() override
    {
        SetStateCallbacks(GS_FOREST, saved);
        SetStateCallbacks(GS_MAINMENU, savedMenu);
        CoreEngine::DestroyEngine();  // the next test program's test starts clean
    }

    // Starts the flow at an arena, as the map selection would.
    void StartAt(int state, const std::string& scene)
    {
        SceneManager* scenes = SceneManager::GetSceneMgr();
        // As the end of the map selection's pass leaves them.
        scenes->Name("Previous") = "MapSelection";
        scenes->Name("Current") = scenes->Name("Next") = scene;
        PreviousStateId = GS_MAPSELECTION;
        CurrentStateId = NextStateId = state;
    }

    ShellServices Services()
    {
        ShellServices s;
        s.engineFrame = [this] { ++engineFrames; };
        s.heldChannels = [this] { return heldChannels; };
        s.muteChannel = [this](std::size_t) { ++mutes; };
        s.unmuteAll = [this] { ++unmutes; };
        s.windowFullscreen = [this] { return fullscreen; };
        s.keyReleased = [this](int vk) { return released == vk; };
        return s;
    }

    GameStateCallbacks saved{};
    GameStateCallbacks savedMenu{};
    int engineFrames = 0;
    std::size_t heldChannels = 0;
    int mutes = 0;
    int unmutes = 0;
    bool fullscreen = true;
    int released = 0;
};

}  // namespace

TEST_F(ShellTest, RestartKeepsTheSceneAndSkipsLoadAndUnload)
{
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    window.onFrame = [&](int frame) {
        if (frame == 2) {  // the pause menu's restart
            NextStateId = GS_RESTART;
            SceneManager::GetSceneMgr()->NextScene("RESTART");
        }
        if (frame == 5) RequestState(GS_QUIT);
    };
    Application app(window, Services());
    EngineLog.clear();
    app.RunSceneLoop();

    EXPECT_EQ(g_counts.load, 1);
    EXPECT_EQ(g_counts.init, 2);
    EXPECT_EQ(g_counts.free, 2);
    EXPECT_EQ(g_counts.unload, 1);
    EXPECT_EQ(SceneManager::GetSceneMgr()->Name("Current"), "QUIT");
    int loads = 0;
    for (const std::string& line : EngineLog) loads += line == "Scene: Forest4P loaded successfully.";
    EXPECT_EQ(loads, 1) << "a restart does not read the scene file again";
}

TEST_F(ShellTest, SceneNamesRotateAtEverySceneChange)
{
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    window.onFrame = [&](int frame) {
        if (frame == 1) RequestState(GS_MAINMENU);
        if (frame == 3) RequestState(GS_QUIT);
    };
    Application app(window, Services());
    app.RunSceneLoop();

    SceneManager* scenes = SceneManager::GetSceneMgr();
    EXPECT_EQ(scenes->Name("Current"), "QUIT");
    EXPECT_EQ(scenes->Name("Previous"), "MainMenu");
    EXPECT_EQ(scenes->m_earlierScene, "Forest4P");
    EXPECT_EQ(PreviousStateId, GS_MAINMENU);
    EXPECT_EQ(CurrentStateId, GS_QUIT);
}

TEST_F(ShellTest, StopRunsFreeAndInitOnceUntilPlayResumes)
{
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    SceneManager* scenes = SceneManager::GetSceneMgr();
    window.onFrame = [&](int frame) {
        if (frame == 1) scenes->PlayState = STOPPED;
        if (frame == 4) scenes->PlayState = PLAYING;
        if (frame == 5) scenes->PlayState = STOPPED;
        if (frame == 8) window.exists = false;
    };
    Application app(window, Services());
    app.RunSceneLoop();

    // Init: once at the start, twice after the two stops. Free: twice for the
    // stops, once at the end of the scene.
    EXPECT_EQ(g_counts.init, 3);
    EXPECT_EQ(g_counts.free, 3);
    EXPECT_EQ(g_counts.update, 2);  // frames 0 and 4 played
}

TEST_F(ShellTest, ReleasingEscapeOrReturnTogglesPauseOnlyInArenas)
{
    const struct { const char* scene; int state; int key; int expectedPlayState; } cases[] = {
        {"Forest4P", GS_FOREST, 0x1B, PAUSED},
        {"Waterfall4P", GS_WATERFALL, 0x0D, PAUSED},
        {"MainMenu", GS_MAINMENU, 0x1B, PLAYING},
    };
    for (const auto& c : cases) {
        StartAt(c.state, c.scene);
        FakeWindow window;
        SceneManager* scenes = SceneManager::GetSceneMgr();
        int playStateAfterRelease = -1;
        window.onFrame = [&](int frame) {
            released = frame == 1 ? c.key : 0;
            if (frame == 2) playStateAfterRelease = scenes->PlayState;
            if (frame == 3) window.exists = false;
        };
        EngineLog.clear();
        Application app(window, Services());
        app.RunSceneLoop();
        EXPECT_EQ(playStateAfterRelease, c.expectedPlayState) << c.scene;
    }

    // A second release resumes.
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    SceneManager* scenes = SceneManager::GetSceneMgr();
    int states[4] = {-1, -1, -1, -1};
    window.onFrame = [&](int frame) {
        released = (frame == 1 || frame == 3) ? 0x1B : 0;
        if (frame >= 1 && frame <= 4) states[frame - 1] = scenes->PlayState;
        if (frame == 4) window.exists = false;
    };
    Application app(window, Services());
    app.RunSceneLoop();
    EXPECT_EQ(states[1], PAUSED);
    EXPECT_EQ(states[2], PAUSED);
    EXPECT_EQ(states[3], PLAYING);
}

TEST_F(ShellTest, InactiveWindowMinimisesAndMutesPerHeldChannelAndRunsNoFrame)
{
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    heldChannels = 3;
    window.onFrame = [&](int frame) {
        window.active = !(frame >= 1 && frame <= 2);  // two inactive passes
        if (frame == 4) window.exists = false;
    };
    Application app(window, Services());
    app.RunSceneLoop();

    EXPECT_EQ(window.minimiseCalls, 6);
    EXPECT_EQ(mutes, 6);
    EXPECT_EQ(engineFrames, 2);  // frames 0 and 3
    EXPECT_EQ(window.waits, 2) << "the inactive loop waits instead of spinning";

    // With no channel held the window is not minimised.
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow quiet;
    heldChannels = 0;
    quiet.onFrame = [&](int frame) {
        quiet.active = frame != 1;
        if (frame == 2) quiet.exists = false;
    };
    Application app2(quiet, Services());
    app2.RunSceneLoop();
    EXPECT_EQ(quiet.minimiseCalls, 0);
}

TEST_F(ShellTest, WindowIsPlacedFullScreenOrAtEightyPercent)
{
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    fullscreen = false;
    window.onFrame = [&](int frame) {
        if (frame == 1) window.exists = false;
    };
    Application app(window, Services());
    app.RunSceneLoop();
    ASSERT_FALSE(window.placements.empty());
    EXPECT_EQ(window.placements.back(), std::make_pair(240, 135));
    EXPECT_EQ(window.lastSize, std::make_pair(1536, 864));
}

TEST_F(ShellTest, AReleaseSeenBeforeTheWindowWentInactiveIsNotReplayed)
{
    // While inactive the key tables keep their last values, so the release of
    // the last active frame stays visible; only frames that run may toggle.
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    SceneManager* scenes = SceneManager::GetSceneMgr();
    int toggles = 0;
    int last = PLAYING;
    window.onFrame = [&](int frame) {
        if (scenes->PlayState != last) ++toggles, last = scenes->PlayState;
        released = (frame >= 1 && frame <= 4) ? 0x1B : 0;
        window.active = !(frame >= 2 && frame <= 4);
        if (frame == 6) window.exists = false;
    };
    Application app(window, Services());
    app.RunSceneLoop();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(last, PAUSED);
}

TEST_F(ShellTest, HoldingEscapeNeitherPausesNorRequestsQuit)
{
    // The real key tables, with Escape held down over several frames.
    StartAt(GS_FOREST, "Forest4P");
    FakeWindow window;
    ShellServices services = Services();
    services.engineFrame = [] {
        std::uint8_t* keys = InputSystem::GetInstance()->GetKeyState();  // current, then previous
        std::memcpy(keys + InputSystem::KeyCount, keys, InputSystem::KeyCount);
        keys[0x1B] = 0x80;
    };
    services.keyReleased = [](int vk) { return InputSystem::GetInstance()->IsKeyReleased(vk); };
    bool held = false;
    int playState = -1;
    window.onFrame = [&](int frame) {
        if (frame == 3) held = InputSystem::GetInstance()->IsKeyHeld(0x1B);
        if (frame == 4) playState = SceneManager::GetSceneMgr()->PlayState;
        if (frame == 5) window.exists = false;
    };
    Application app(window, services);
    app.RunSceneLoop();
    std::memset(InputSystem::GetInstance()->GetKeyState(), 0, 2 * InputSystem::KeyCount);
    EXPECT_TRUE(held);
    EXPECT_EQ(playState, PLAYING);
    EXPECT_EQ(NextStateId, GS_FOREST);
    EXPECT_EQ(CurrentStateId, GS_FOREST);
}
