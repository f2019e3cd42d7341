// The front end as a player goes through it, run by the engine's real shell
// (its scene loop and frame loop) over the harness's engine frame: splash,
// cutscene, main menu, how to play, credits, and quitting.
#include <functional>
#include <map>

#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/states/ScreenTest.h"
#include "platform/Window.h"

using namespace screentest;

namespace {

// A window that always has a message and is always active; each frame the
// test's script runs first.
class ScriptedWindow : public platform::Window {
public:
    std::function<void()> onFrame;
    int frames = 0;
    int limit = 20000;  // a run that never quits ends here

    bool Exists() const override { return frames < limit; }
    bool PeekMessage() override { return Exists(); }
    bool TakeMessage(platform::Message& out) override
    {
        if (!Exists()) return false;
        ++frames;
        if (onFrame) onFrame();
        out = platform::Message{};
        return true;
    }
    void Dispatch(const platform::Message&) override {}
    void SetCursor() override {}
    void HideCursor() override {}
    void Place(int, int, int, int) override {}
    bool IsMinimised() const override { return false; }
    bool IsActive() const override { return true; }
    void Minimise() override {}
    void WaitForEvents(int) override {}
    void SetTitle(const std::string&) override {}
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    void SwapBuffers() override {}
    void CreateGLContexts(bool&) override {}
};

class FrontEndFlow : public ScreenTest {
protected:
    // The shell over the harness: each engine frame is a harness frame; the
    // shell itself calls the states' callbacks.
    ENGINE::ShellServices Services()
    {
        ENGINE::ShellServices s;
        s.engineFrame = [this] { h.Run(1); };
        s.heldChannels = [] { return std::size_t(0); };
        s.muteChannel = [](std::size_t) {};
        s.unmuteAll = [] {};
        s.windowFullscreen = [] { return true; };
        s.keyReleased = [](int vk) { return GAME::KeyReleased(vk); };
        return s;
    }
};

}  // namespace

TEST_F(FrontEndFlow, APlayerGoesFromTheSplashThroughTheMenusToQuitting)
{
    ENGINE::SceneManager& scenes = *ENGINE::SceneManager::GetSceneMgr();
    const ENGINE::GameHooks hooks = GAME::EngineHooks();
    scenes.NextScene("Splash");  // as the engine's start-up leaves it
    hooks.startStateFlow();

    // What the player does in each visit to a scene, by the frame of the visit
    // (a message the shell takes and ends the scene with counts too).
    std::vector<std::string> visits;
    std::map<std::string, int> framesIn;
    int visitFrame = 0;
    auto tapAt = [&](int frame, int vk) {
        if (visitFrame == frame) h.Press(vk);
    };
    ScriptedWindow window;
    window.onFrame = [&] {
        const std::string scene = scenes.Name("Current");
        if (visits.empty() || visits.back() != scene) {
            visits.push_back(scene);
            visitFrame = 0;
        }
        ++visitFrame;
        ++framesIn[scene];
        const size_t visit = visits.size();
        if (scene == "Cutscene") tapAt(30, VK::Escape);
        if (scene == "MainMenu" && visit == 3) {  // to how to play
            tapAt(5, 'S');
            tapAt(8, VK::Return);
        }
        if (scene == "HowToPlay") {
            tapAt(5, VK::Right);
            tapAt(10, VK::Escape);
        }
        if (scene == "MainMenu" && visit == 5) {  // to the credits
            for (int i = 0; i < 3; ++i) tapAt(5 + 3 * i, 'S');
            tapAt(20, 'F');
        }
        if (scene == "Credits")
            for (int i = 0; i < 5; ++i) tapAt(5 + 3 * i, 'F');
        if (scene == "MainMenu" && visit == 7) {  // quit: Quit, then Yes
            for (int i = 0; i < 4; ++i) tapAt(5 + 3 * i, VK::Down);
            tapAt(20, VK::Return);
            tapAt(23, VK::Return);
        }
    };

    testing::internal::CaptureStdout();
    ENGINE::Application(window, Services(), hooks).RunSceneLoop();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(visits, (std::vector<std::string>{"Splash", "Cutscene", "MainMenu", "HowToPlay", "MainMenu", "Credits",
                                                 "MainMenu"}));
    EXPECT_EQ(scenes.Name("Current"), "QUIT") << "the game ended by its Quit button";
    EXPECT_LT(window.frames, window.limit);
    // The shell's frame loop ends before the first frame after a request.
    EXPECT_EQ(framesIn["Splash"], 721 + 1);
    EXPECT_EQ(framesIn["Cutscene"], 30 + 1);
    EXPECT_NE(out.find("How Load\nHow Init\nHow Free\nHow Unload\n"), std::string::npos) << out;
    EXPECT_EQ(GAME::CurrentStateId, GAME::GS_QUIT);
}
