/*
 * Plays whole game states on top of the headless match, doing the shell's part in scene changes.
 * StartScenePass loads a scene and runs the state's Load and Init, RunState steps it frame by
 * frame, and FollowRequest frees it and starts the next pass. The current and next ids and scene
 * names live in the game's globals and the scene manager, so both sides must move together. Load
 * failures are found by reading the engine log from the mark each pass sets.
 */
#include "support/game/StateHarness.h"

#include <algorithm>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"
#include "game/states/PauseMenu.h"

namespace testsupport {

namespace {

ENGINE::SceneManager& Scenes() { return *ENGINE::SceneManager::GetSceneMgr(); }

// Returns the global itself, so a call made after SelectStateFunctions reaches the new state's
// functions.
const ENGINE::StateCallbacks& State() { return GAME::CurrentCallbacks; }

// The scene manager logs a successful change whatever the file held; the
// serializer's own lines tell a scene that did not load.
bool IsLoadFailure(const std::string& line)
{
    return line.starts_with("Serializer::") || line.starts_with("Failed to Deserialize") ||
           line == "No such scene found." || line == "No entities to deserialize.";
}

}  // namespace

StateHarness::StateHarness(std::uint32_t seed) : MatchHarness(seed)
{
    GAME::ResetStateFlow();
    // As the engine's start-up and the shell leave them: player i on scheme i
    // and pad i, the game alone in the window.
    Engine().m_inputSystem->GetControllerSystem()->Init();
    Engine().m_graphicManager->m_gameFullscreen = true;
}

StateHarness::~StateHarness() { GAME::ResetStateFlow(); }

bool StateHarness::StartGame()
{
    GAME::StartStateFlow();
    Scenes().NextScene("Splash");  // as the engine's start-up leaves it
    return StartScenePass();
}

// With a scene already current, the change goes the normal way and frees the old state. The first
// entry has nothing to free, so it sets ids and names directly.
bool StateHarness::Enter(int stateId)
{
    if (Scenes().m_curr) {
        GAME::RequestState(stateId);
        FollowRequest();
        return !SceneLoadFailed();
    }
    // As the end of the scene before leaves the ids and the names.
    GAME::PreviousStateId = GAME::CurrentStateId;
    GAME::CurrentStateId = GAME::NextStateId = stateId;
    Scenes().NextScene(GAME::SceneNameOfState(stateId));
    Scenes().RotateSceneNames();
    return StartScenePass();
}

bool StateHarness::StartScenePass()
{
    // Marks where this pass's log lines begin, so SceneLoadFailed and LogCount ignore earlier
    // scenes.
    m_logStart = ENGINE::EngineLog.size();
    ENGINE::SceneManager& scenes = Scenes();
    bool loaded = true;
    if (scenes.IsRestart()) {
        scenes.RestartScene();
    } else {
        scenes._Update();
        loaded = scenes.m_curr && scenes.m_curr->GetName() == scenes.Name("Current") && !SceneLoadFailed();
    }

    if (GAME::CurrentStateId == GAME::GS_RESTART) {
        // A restart keeps the state's functions and skips Load, matching the Unload that
        // FollowRequest skipped. Restarting state 7 arrives with previous 7 and current
        // GS_RESTART; both current and next go back to 7 here.
        GAME::CurrentStateId = GAME::NextStateId = GAME::PreviousStateId;
    } else {
        GAME::SelectStateFunctions();
        State().Load();
    }
    scenes._InitScene();
    State().Init();
    m_enteredAt = Frame();
    return loaded;
}

// The request is checked before each frame, so one already pending gives 0, and one made during
// the third frame gives 3.
int StateHarness::RunState(int frames)
{
    int run = 0;
    for (; run < frames && !ChangeRequested(); ++run) {
        // Runs before Run moves the key tables, so it sees keys as the previous frame left them.
        PauseToggle();
        Run(
            1,
            [] {
                if (Scenes().PlayState == ENGINE::PLAYING) State().Update();
            },
            [] {
                // Checked again here, so an Update that pauses the game also stops this frame's
                // LateUpdate. Clock, keys and audio still advance while paused.
                if (Scenes().PlayState == ENGINE::PLAYING) State().LateUpdate();
            });
    }
    return run;
}

void StateHarness::PauseToggle()
{
    ENGINE::SceneManager& scenes = Scenes();
    if (!GAME::IsArenaScene(scenes.Name("Current"))) return;
    if (GAME::KeyReleased(ENGINE::VK::Escape) || GAME::KeyReleased(ENGINE::VK::Return)) {
        if (scenes.PlayState == ENGINE::PAUSED) {
            scenes.Resume();
            GAME::HidePauseMenu();
        } else if (scenes.PlayState == ENGINE::PLAYING) {
            GAME::ShowPauseMenu();
            scenes.Pause();
        }
    }
    // Tested after the toggle, so a menu just opened gets its first update in the same pass.
    if (scenes.PlayState == ENGINE::PAUSED) GAME::UpdatePauseMenu();
}

bool StateHarness::Paused() const { return Scenes().PlayState == ENGINE::PAUSED; }

int StateHarness::RequestedState() const { return GAME::NextStateId; }
std::string StateHarness::RequestedScene() const { return Scenes().Name("Next"); }
bool StateHarness::ChangeRequested() const { return Scenes().Name("Next") != Scenes().Name("Current"); }
int StateHarness::CurrentState() const { return GAME::CurrentStateId; }
std::string StateHarness::CurrentScene() const { return Scenes().Name("Current"); }

// Free and Unload must run before StartScenePass selects new functions, while State() still means
// the old state. False means the special scene was reached and no pass began; true does not
// promise that the scene loaded.
bool StateHarness::FollowRequest()
{
    ENGINE::SceneManager& scenes = Scenes();
    State().Free();
    if (GAME::NextStateId != GAME::GS_RESTART) State().Unload();
    GAME::PreviousStateId = GAME::CurrentStateId;
    GAME::CurrentStateId = GAME::NextStateId;
    scenes.EndScene();
    scenes.RotateSceneNames();
    if (scenes.Name("Current") == scenes.GetSpecialSceneName()) return false;
    StartScenePass();
    return true;
}

void StateHarness::Restart()
{
    GAME::RequestState(GAME::GS_RESTART);
    FollowRequest();
}

bool StateHarness::SceneLoadFailed() const
{
    // The clamp covers a log that has become shorter than the mark: with the mark at 40 and an
    // emptied log, the range is empty instead of starting past the end.
    const auto from = ENGINE::EngineLog.begin() + std::ptrdiff_t(std::min(m_logStart, ENGINE::EngineLog.size()));
    return std::any_of(from, ENGINE::EngineLog.end(), IsLoadFailure);
}

int StateHarness::LogCount(const std::string& line) const
{
    const auto from = ENGINE::EngineLog.begin() + std::ptrdiff_t(std::min(m_logStart, ENGINE::EngineLog.size()));
    return int(std::count(from, ENGINE::EngineLog.end(), line));
}

}  // namespace testsupport
