#pragma once
// The game states on the headless match harness: scenes loaded by name
// through the real scene manager and the state's six callbacks called as the
// shell calls them, frame by frame, with the request a state makes read back.
//
//     testsupport::StateHarness h;
//     h.Enter(GAME::GS_MAINMENU);          // scene "MainMenu", Load, Init
//     h.Press(VK::Down);                   // scripted keys (MatchHarness)
//     h.RunState(1);                       // Update and LateUpdate
//     h.Press('F');
//     EXPECT_EQ(h.RunState(5), 1);         // the frame loop ends at a request
//     EXPECT_EQ(h.RequestedState(), GAME::GS_HOWTOPLAY);
//     h.FollowRequest();                   // Free, Unload, the next scene, Load, Init
//
// As the game starts: player i on scheme i and pad i, the game view shown
// (the flag the shell sets); the scene plays.
#include <cstdint>
#include <string>

#include "support/game/MatchHarness.h"

namespace testsupport {

class StateHarness : public MatchHarness {
public:
    explicit StateHarness(std::uint32_t seed = 1);
    ~StateHarness();

    // The start of a run: the state flow's start (three preloaded folders,
    // every id 11) and the first scene pass, "Splash".
    bool StartGame();
    // Starts a state as a scene change to it does: its scene ("MainMenu" for
    // 0) read by name through the scene manager, the state's callbacks
    // selected, Load, the scene's init, Init. With a scene running, that scene
    // ends first (a request of the state, followed). False when the scene did
    // not load (the callbacks still run, as in the game).
    bool Enter(int stateId);

    // Up to `frames` frames of the running state (Update and LateUpdate while
    // the scene plays); like the shell's frame loop, it stops before a frame
    // once "Next" differs from "Current". In an arena each frame starts with
    // the shell's pause toggle: Escape or Return released (in the key tables
    // the last frame left) pauses with ShowPauseMenu or resumes with
    // HidePauseMenu, and a paused frame runs UpdatePauseMenu. Returns the
    // frames run.
    int RunState(int frames);
    // Frames of the running state since its Init.
    int StateFrame() const { return Frame() - m_enteredAt; }

    // The pair a request writes: NextStateId and the scene manager's "Next".
    int RequestedState() const;
    std::string RequestedScene() const;
    // Whether the running scene is ending ("Next" differs from "Current").
    bool ChangeRequested() const;
    // The running state and scene.
    int CurrentState() const;
    std::string CurrentScene() const;

    // The end of the scene and the start of the next, as the shell does them:
    // Free; Unload unless the request is 16; the ids move along; the scene
    // ends (its entities unloaded unless it restarts) and the names rotate.
    // Then the next scene pass: a restart (16) inits the same scene and runs
    // Init again, with the same callbacks and no Load; any other state loads
    // its scene and runs Load and Init. False once the game quits ("QUIT").
    bool FollowRequest();
    // Requests 16 ("RESTART") and follows it: Free, then Init on the same
    // scene and entities.
    void Restart();

    // Lines the engine log got since the last Enter or FollowRequest.
    int LogCount(const std::string& line) const;

    bool Paused() const;

private:
    bool StartScenePass();
    void PauseToggle();
    bool SceneLoadFailed() const;

    int m_enteredAt = 0;
    std::size_t m_logStart = 0;
};

}  // namespace testsupport
