// The front end as a player goes through it, run by the engine's real shell
// (its scene loop and frame loop) over the harness's engine frame: splash,
// cutscene, main menu, how to play, credits, and quitting.
#include <map>

#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/states/ScreenFixture.h"
#include "game/states/ShellDriver.h"

using namespace screentest;
using shelldriver::ScriptedWindow;

namespace {

class FrontEndFlow : public ScreenFixture {};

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
    ENGINE::Application(window, shelldriver::Services(h), hooks).RunSceneLoop();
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
