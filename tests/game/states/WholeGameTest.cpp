// The whole game as two players go through it, by keys alone, run by the
// engine's real shell over the harness's engine frame: splash, cutscene, main
// menu, control selection, character selection, map selection, a Forest
// match, the win screen, the post-win selection, and quitting.
#include <map>

#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/birds/CharacterData.h"
#include "game/match/GameSettings.h"
#include "game/states/CharacterSelection.h"
#include "game/states/ScreenFixture.h"
#include "game/states/ShellDriver.h"

using namespace screentest;
using shelldriver::ScriptedWindow;

namespace {

// Players 1 and 2 (schemes 0 and 1).
constexpr int kAttack1 = 'F', kUp1 = 'W', kDown1 = 'S';
constexpr int kAttack2 = VK::OemSlash, kUp2 = VK::Up;

class WholeGame : public ScreenFixture {};

bool BothPicked()
{
    const GAME::CharacterSelectionClass* screen = GAME::CurrentCharacterSelection.get();
    if (!screen || screen->m_cursors.size() < 2) return false;
    for (const auto& cursor : screen->m_cursors)
        if (!cursor.m_confirmed) return false;
    return true;
}

}  // namespace

TEST_F(WholeGame, TwoPlayersGoFromTheSplashThroughAMatchToQuitting)
{
    ENGINE::SceneManager& scenes = *ENGINE::SceneManager::GetSceneMgr();
    const ENGINE::GameHooks hooks = GAME::EngineHooks();
    scenes.NextScene("Splash");  // as the engine's start-up leaves it
    hooks.startStateFlow();

    // What the players do in each visit to a scene, by the frame of the visit.
    std::vector<std::string> visits;
    std::map<std::string, int> framesIn;
    int visitFrame = 0;
    bool steering = false;
    auto tapAt = [&](int frame, int vk) {
        if (visitFrame == frame) h.Press(vk);
    };
    auto holdAll = [&](std::initializer_list<int> keys, bool down) {
        for (int vk : keys) down ? h.Hold(vk) : h.Release(vk);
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
        if (scene == "Splash")
            for (int i = 0; i < 4; ++i) tapAt(20 + 10 * i, VK::Return);
        if (scene == "Cutscene") tapAt(30, VK::Escape);
        if (scene == "MainMenu") tapAt(10, VK::Return);  // Start, the cursor's first place
        if (scene == "ControlSelection") {
            // Close the rules; seat 1 a keyboard, down, seat 2 a keyboard;
            // Return opens the confirm, Attack confirms. Each seat change
            // pauses the keys for seven frames: ten apart is plenty.
            const int keys[] = {VK::Return, kAttack1, kDown1, kAttack1, VK::Return, kAttack1};
            for (int i = 0; i < 6; ++i) tapAt(10 + 10 * i, keys[i]);
        }
        if (scene == "CharacterSelection") {
            // Each player holds Attack while steering straight up onto the
            // button above the spawn; a pick takes Attack held two frames.
            if (visitFrame == 5) {
                holdAll({kUp1, kAttack1, kUp2, kAttack2}, true);
                steering = true;
            }
            if (steering && BothPicked()) {
                holdAll({kUp1, kAttack1, kUp2, kAttack2}, false);
                steering = false;
            }
        }
        if (scene == "MapSelection") {
            // Sail up onto the Forest, Attack every few frames until it is chosen.
            if (visitFrame == 5) h.Hold(kUp1);
            if (visitFrame >= 10 && visitFrame % 6 == 0) h.Press(kAttack1);
        }
        if (scene == "Forest4P") {
            if (visitFrame == 1) h.Release(kUp1);
            tapAt(200, VK::F1);  // past the intro: player 1 takes the match
        }
        if (scene == "PostWinScreen") {  // keys act on release: Quit, then Yes
            for (int i = 0; i < 4; ++i) tapAt(5 + 5 * i, kDown1);
            tapAt(30, kAttack1);
            tapAt(40, kAttack1);
        }
    };

    testing::internal::CaptureStdout();
    ENGINE::Application(window, shelldriver::Services(h), hooks).RunSceneLoop();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(visits,
              (std::vector<std::string>{"Splash", "Cutscene", "MainMenu", "ControlSelection", "CharacterSelection",
                                        "MapSelection", "Forest4P", "WinScreen2", "PostWinScreen"}))
        << out;
    EXPECT_EQ(scenes.Name("Current"), "QUIT") << "the game ended by the post-win Quit and Yes";
    EXPECT_EQ(GAME::CurrentStateId, GAME::GS_QUIT);
    EXPECT_LT(window.frames, window.limit);
    EXPECT_LT(framesIn["Splash"], 721) << "the Return presses skipped the splash";
    // Straight up from player 1's spawn is the Teal's button.
    EXPECT_EQ(GAME::CharacterName(GAME::GameSettings::GetInstance()->GetCharacter(1)), "Teal");
    EXPECT_EQ(GAME::WinnerName, "Teal");
    EXPECT_EQ(framesIn["WinScreen2"], 421 + 1);
    EXPECT_NE(out.find(" INIT IF RESTART"), std::string::npos) << out;
    EXPECT_NE(out.find(" scored 4"), std::string::npos) << "three rounds to win, then one more";
}
