#pragma once
// What the tests of the two screens with the seat editor (the control
// selection and the options) share: player 1's keys, the pause in frames, and
// readings of pieces and of the controls in force.
#include <map>
#include <string>
#include <vector>

#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/states/GameStateTable.h"
#include "support/game/StateHarness.h"

namespace seattest {

// Player 1's layout (scheme 0): F attack, G special, W up, S down, A left, D right.
constexpr int kAttack = 'F', kSpecial = 'G', kUp = 'W', kDown = 'S', kLeft = 'A', kRight = 'D';

// Every seat change pauses the keys for 0.1 s of measured time. Six frames of
// 1/60 s leave the float timer a hair above 0, so the next key is taken seven
// frames after the last one.
constexpr int kKeyGap = 7;

inline std::string TextureOf(const ENGINE::Entity* entity)
{
    return entity && entity->GetGraphics() ? entity->GetGraphics()->GetTexName() : "";
}

inline ENGINE::Vector2D PositionOf(const ENGINE::Entity* entity) { return entity->GetTransform()->GetPosition(); }

// Players 1-4's schemes and pads as the input system holds them.
inline std::vector<int> FirstFour(std::map<int, int>& map) { return {map[0], map[1], map[2], map[3]}; }
inline std::vector<int> Schemes()
{
    return FirstFour(ENGINE::InputSystem::GetInstance()->GetControllerSystem()->PlayerSchemes());
}
inline std::vector<int> Pads()
{
    return FirstFour(ENGINE::InputSystem::GetInstance()->GetControllerSystem()->PlayerPads());
}

// Starts a state on the entities already there (a real scene the test has
// edited): the scene names as a change to it leaves them, the state's
// callbacks, Load and Init.
inline void StartOnLoadedScene(int state)
{
    ENGINE::SceneManager* scenes = ENGINE::SceneManager::GetSceneMgr();
    scenes->NextScene(GAME::SceneNameOfState(state));
    scenes->RotateSceneNames();
    GAME::CurrentStateId = GAME::NextStateId = state;
    GAME::SelectStateFunctions();
    GAME::CurrentCallbacks.Load();
    GAME::CurrentCallbacks.Init();
}

// A key down for one frame, then `frames` - 1 frames without it.
inline void Tap(testsupport::StateHarness& h, int vk, int frames)
{
    h.Press(vk);
    h.RunState(frames);
}

// A screen lives in globals beyond a harness: each test frees it while its
// engine is still there (declared after the harness, this goes first).
template <void (*Free)()>
struct FreeAtEnd {
    ~FreeAtEnd() { Free(); }
};

}  // namespace seattest
