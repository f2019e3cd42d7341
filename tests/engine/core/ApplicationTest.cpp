// The shell's scene and frame loops, driven through a fake window and a fake
// game: a few states with counting callbacks, handed in as the game's hooks.
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "platform/Window.h"

using namespace ENGINE;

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
    // Receives the number of passes before this one, so the first call gets 0. Scripts use it to
    // change the window, the game or the pressed key at a chosen pass.
    std::function<void(int frame)> onFrame;

    // Presence and message supply both hang on this one flag, so setting it to false in a script
    // is enough to end the scene loop.
    bool Exists() const override { return exists; }
    bool PeekMessage() override { return exists; }
    bool TakeMessage(platform::Message& out) override
    {
        // Once the window is gone the script no longer runs and the count stops, so a closing
        // script sees no further frame numbers.
        if (!exists) return false;
        // The script runs before the shell does that pass's work. What it sets counts for the same
        // pass, and what it reads is the result of the pass before.
        if (onFrame) onFrame(frames);
        ++frames;
        out = platform::Message{};
        // Read again after the script, which may just have closed the window; a closing pass
        // therefore delivers no message.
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
// At namespace scope because the callbacks below capture nothing. SetUp zeroes it, so no test sees
// the calls of an earlier one.
Counts g_counts;

const StateCallbacks kCounting = {
    [] { ++g_counts.load; }, [] { ++g_counts.init; }, [] { ++g_counts.update; },
    [] { ++g_counts.late; }, [] { ++g_counts.free; }, [] { ++g_counts.unload; },
};

// The game's side: its state ids and scenes, as few as the tests need.
enum FakeState : int { MAINMENU = 0, FOREST = 1, WATERFALL = 5, MAPSELECTION = 13, RESTART = 16, QUIT = 17 };

// Holds the state ids and callbacks that the shell reads and writes through the hooks.
struct FakeGame {
    int next = FOREST, current = FOREST, previous = FOREST;
    StateCallbacks running = kCounting;
    int pauseShown = 0, pauseHidden = 0, pauseUpdates = 0, selections = 0;

    // The hooks point into this object and capture it, so it must stay in place and outlive the
    // Application using them. The fixture's member does, since every Application is a local of a
    // test body.
    GameHooks Hooks()
    {
        GameHooks hooks;
        hooks.nextStateId = &next;
        hooks.currentStateId = &current;
        hooks.previousStateId = &previous;
        hooks.restartStateId = RESTART;
        hooks.currentCallbacks = &running;
        // Counting the selections tells a real scene change from a restart, which should keep the
        // callbacks already running.
        hooks.selectStateFunctions = [this] {
            ++selections;
            running = kCounting;
        };
        hooks.isArenaScene = [](const std::string& scene) { return scene == "Forest4P" || scene == "Waterfall4P"; };
        hooks.showPauseMenu = [this] { ++pauseShown; };
        hooks.hidePauseMenu = [this] { ++pauseHidden; };
        hooks.updatePauseMenu = [this] { ++pauseUpdates; };
        return hooks;
    }

    // A state change is two writes: the id and the scene manager's "Next".
    void Request(int id, const std::string& scene)
    {
        // Both writes belong together: the shell follows the id and the scene manager follows the
        // name. Quitting goes through Quit() instead of a scene name.
        next = id;
        if (id == QUIT)
            SceneManager::GetSceneMgr()->Quit();
        else
            SceneManager::GetSceneMgr()->NextScene(scene);
    }
};

// Joins the fake game to counting services around the real SceneManager. A test calls StartAt,
// scripts a FakeWindow, runs the scene loop to its end and then reads the counters.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes the engine before the scene manager's play state is set; TearDown destroys it
        // again, so each test begins with a new one.
        CoreEngine::GetEngine();
        g_counts = {};
        SceneManager::GetSceneMgr()->PlayState = PLAYING;
        WindowWidth = 1920;
        WindowHeight = 1080;
    }
    void TearDown() override
    {
        CoreEngine::DestroyEngine();  // the next test program's test starts clean
    }

    // Starts the flow at an arena, as the map selection would.
    void StartAt(int state, const std::string& scene)
    {
        SceneManager* scenes = SceneManager::GetSceneMgr();
        // As the end of the map selection's pass leaves them.
        scenes->Name("Previous") = "MapSelection";
        // Current and Next start out equal, as do the game's two ids below, so no scene change is
        // pending when the loop begins.
        scenes->Name("Current") = scenes->Name("Next") = scene;
        game.previous = MAPSELECTION;
        game.current = game.next = state;
    }

    // Tests declare the window before the Application, so the window is destroyed after it.
    Application Shell(platform::Window& window) { return Application(window, Services(), game.Hooks()); }

    // The lambdas read the fixture's members at call time, so a script can change a value between
    // frames and the shell sees it at its next query.
    ShellServices Services()
    {
        ShellServices s;
        s.engineFrame = [this] { ++engineFrames; };
        s.heldChannels = [this] { return heldChannels; };
        s.muteChannel = [this](std::size_t) { ++mutes; };
        s.unmuteAll = [this] { ++unmutes; };
        s.windowFullscreen = [this] { return fullscreen; };
        // One key at a time can count as released; the scripts set 0 for a frame without a
        // release.
        s.keyReleased = [this](int vk) { return released == vk; };
        return s;
    }

    FakeGame game;
    int engineFrames = 0;
    std::size_t heldChannels = 0;
    int mutes = 0;
    int unmutes = 0;
    bool fullscreen = true;
    int released = 0;
};

}  // namespace

// Forest4P is loaded and initialised, freed and initialised again by the restart, then freed and
// unloaded by the quit: one load, two inits, two frees, one unload.
TEST_F(ShellTest, RestartKeepsTheSceneAndSkipsLoadAndUnload)
{
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    window.onFrame = [&](int frame) {
        if (frame == 2) {  // the pause menu's restart
            game.Request(RESTART, "RESTART");
        }
        if (frame == 5) game.Request(QUIT, "QUIT");
    };
    Application app = Shell(window);
    // The load lines are counted below, so entries from before this run must go first.
    EngineLog.clear();
    app.RunSceneLoop();

    EXPECT_EQ(g_counts.load, 1);
    EXPECT_EQ(g_counts.init, 2);
    EXPECT_EQ(g_counts.free, 2);
    EXPECT_EQ(g_counts.unload, 1);
    EXPECT_EQ(game.selections, 1) << "a restart keeps the running state's callbacks";
    EXPECT_EQ(SceneManager::GetSceneMgr()->Name("Current"), "QUIT");
    int loads = 0;
    // The comparison adds 1 for a matching line and 0 otherwise.
    for (const std::string& line : EngineLog) loads += line == "Scene: Forest4P loaded successfully.";
    EXPECT_EQ(loads, 1) << "a restart does not read the scene file again";
}

// Two changes are needed to fill all three names: Forest4P to MainMenu to QUIT leaves QUIT as
// current, MainMenu as previous and Forest4P as the earlier scene. The ids must move in step with
// the names.
TEST_F(ShellTest, SceneNamesRotateAtEverySceneChange)
{
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    window.onFrame = [&](int frame) {
        if (frame == 1) game.Request(MAINMENU, "MainMenu");
        if (frame == 3) game.Request(QUIT, "QUIT");
    };
    Application app = Shell(window);
    app.RunSceneLoop();

    SceneManager* scenes = SceneManager::GetSceneMgr();
    EXPECT_EQ(scenes->Name("Current"), "QUIT");
    EXPECT_EQ(scenes->Name("Previous"), "MainMenu");
    EXPECT_EQ(scenes->EarlierScene(), "Forest4P");
    EXPECT_EQ(game.previous, MAINMENU);
    EXPECT_EQ(game.current, QUIT);
}

// Stops span several frames on purpose: frames 1 to 3 are one stop and 5 to 7 another. If the
// reset ran in every stopped frame, the init and free counts would be well above 3.
TEST_F(ShellTest, StopRunsFreeAndInitOnceUntilPlayResumes)
{
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    SceneManager* scenes = SceneManager::GetSceneMgr();
    window.onFrame = [&](int frame) {
        if (frame == 1) scenes->PlayState = STOPPED;
        if (frame == 4) scenes->PlayState = PLAYING;
        if (frame == 5) scenes->PlayState = STOPPED;
        if (frame == 8) window.exists = false;
    };
    Application app = Shell(window);
    app.RunSceneLoop();

    // Init: once at the start, twice after the two stops. Free: twice for the
    // stops, once at the end of the scene.
    EXPECT_EQ(g_counts.init, 3);
    EXPECT_EQ(g_counts.free, 3);
    EXPECT_EQ(g_counts.update, 2);  // frames 0 and 4 played
}

// The script sets the release in frame 1 and samples the play state at the start of frame 2, after
// the shell has handled it. The menu case shows that the same key does nothing outside an arena.
TEST_F(ShellTest, ReleasingEscapeOrReturnTogglesPauseOnlyInArenas)
{
    const struct {
        const char* scene;
        int state;
        int key;
        int expectedPlayState;
    } cases[] = {
        {"Forest4P", FOREST, 0x1B, PAUSED},
        {"Waterfall4P", WATERFALL, 0x0D, PAUSED},
        {"MainMenu", MAINMENU, 0x1B, PLAYING},
    };
    // Play state is not reset between cases. The first ends paused, so the second can expect
    // PAUSED after one release only because a new run starts out playing.
    for (const auto& c : cases) {
        StartAt(c.state, c.scene);
        FakeWindow window;
        SceneManager* scenes = SceneManager::GetSceneMgr();
        // Stays at -1, which no case expects, if the loop ends before frame 2.
        int playStateAfterRelease = -1;
        window.onFrame = [&](int frame) {
            released = frame == 1 ? c.key : 0;
            if (frame == 2) playStateAfterRelease = scenes->PlayState;
            if (frame == 3) window.exists = false;
        };
        EngineLog.clear();
        Application app = Shell(window);
        app.RunSceneLoop();
        EXPECT_EQ(playStateAfterRelease, c.expectedPlayState) << c.scene;
    }

    // A second release resumes; the game's pause menu shows, runs and hides.
    game.pauseShown = game.pauseHidden = game.pauseUpdates = 0;
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    SceneManager* scenes = SceneManager::GetSceneMgr();
    int states[4] = {-1, -1, -1, -1};
    window.onFrame = [&](int frame) {
        released = (frame == 1 || frame == 3) ? 0x1B : 0;
        // Sampled before the frame's own release is handled, so each entry shows the effect of the
        // frame before: the release in frame 1 appears in states[1], the one in frame 3 not until
        // states[3].
        if (frame >= 1 && frame <= 4) states[frame - 1] = scenes->PlayState;
        if (frame == 4) window.exists = false;
    };
    Application app = Shell(window);
    app.RunSceneLoop();
    EXPECT_EQ(states[1], PAUSED);
    EXPECT_EQ(states[2], PAUSED);
    EXPECT_EQ(states[3], PLAYING);
    EXPECT_EQ(game.pauseShown, 1);
    EXPECT_EQ(game.pauseHidden, 1);
    EXPECT_EQ(game.pauseUpdates, 2) << "the menu runs in each paused frame";
}

// Minimising and muting are repeated for each held channel in each inactive pass: 3 channels over
// 2 passes give 6 calls of both.
TEST_F(ShellTest, InactiveWindowMinimisesAndMutesPerHeldChannelAndRunsNoFrame)
{
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    heldChannels = 3;
    window.onFrame = [&](int frame) {
        window.active = !(frame >= 1 && frame <= 2);  // two inactive passes
        if (frame == 4) window.exists = false;
    };
    Application app = Shell(window);
    app.RunSceneLoop();

    EXPECT_EQ(window.minimiseCalls, 6);
    EXPECT_EQ(mutes, 6);
    // Frames 1 and 2 are inactive and frame 4 closes the window, which leaves two passes that
    // reach the engine.
    EXPECT_EQ(engineFrames, 2);  // frames 0 and 3
    EXPECT_EQ(window.waits, 2) << "the inactive loop waits instead of spinning";

    // With no channel held the window is not minimised.
    StartAt(FOREST, "Forest4P");
    FakeWindow quiet;
    heldChannels = 0;
    quiet.onFrame = [&](int frame) {
        quiet.active = frame != 1;
        if (frame == 2) quiet.exists = false;
    };
    Application app2 = Shell(quiet);
    app2.RunSceneLoop();
    EXPECT_EQ(quiet.minimiseCalls, 0);
}

// With fullscreen off, a 1920 by 1080 screen gives a size of 1536 by 864, four fifths of each
// side, and a corner at 240, 135, one eighth of each side.
TEST_F(ShellTest, WindowIsPlacedFullScreenOrAtEightyPercent)
{
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    fullscreen = false;
    window.onFrame = [&](int frame) {
        if (frame == 1) window.exists = false;
    };
    Application app = Shell(window);
    app.RunSceneLoop();
    ASSERT_FALSE(window.placements.empty());
    EXPECT_EQ(window.placements.back(), std::make_pair(240, 135));
    EXPECT_EQ(window.lastSize, std::make_pair(1536, 864));
}

TEST_F(ShellTest, AReleaseSeenBeforeTheWindowWentInactiveIsNotReplayed)
{
    // While inactive the key tables keep their last values, so the release of
    // the last active frame stays visible; only frames that run may toggle.
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    SceneManager* scenes = SceneManager::GetSceneMgr();
    int toggles = 0;
    int last = PLAYING;
    window.onFrame = [&](int frame) {
        // Compares with the last state seen, so it counts changes made by the previous pass. Were
        // the inactive passes 2 to 4 to toggle as well, four changes would be counted and the game
        // would end up playing.
        if (scenes->PlayState != last) ++toggles, last = scenes->PlayState;
        released = (frame >= 1 && frame <= 4) ? 0x1B : 0;
        window.active = !(frame >= 2 && frame <= 4);
        if (frame == 6) window.exists = false;
    };
    Application app = Shell(window);
    app.RunSceneLoop();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(last, PAUSED);
}

TEST_F(ShellTest, HoldingEscapeNeitherPausesNorRequestsQuit)
{
    // The real key tables, with Escape held down over several frames.
    StartAt(FOREST, "Forest4P");
    FakeWindow window;
    ShellServices services = Services();
    // Replaces the counting frame with one that ages the key table as input polling would: the
    // current half becomes the previous half, then Escape is marked down. From the second frame on
    // both halves show it down, so it is held and never released.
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
    // Built directly instead of through Shell(), which would use the fixture's own key and frame
    // services.
    Application app(window, services, game.Hooks());
    app.RunSceneLoop();
    // Clears both halves of the table, so the key does not stay down for code that runs later.
    std::memset(InputSystem::GetInstance()->GetKeyState(), 0, 2 * InputSystem::KeyCount);
    EXPECT_TRUE(held);
    EXPECT_EQ(playState, PLAYING);
    EXPECT_EQ(game.next, FOREST);
    EXPECT_EQ(game.current, FOREST);
}
