/*
 * Moves the pause menu's pieces into and out of view and turns key presses into menu actions. Each
 * paused frame, UpdatePauseMenu first finishes a restart chosen in the frame before, then lets
 * Navigate move the cursor or call Choose, flips the how-to-play pages and applies the highlight.
 * The cursor and the open flags in s_menu link these steps. Pieces move by relative shifts, so a
 * question or page must be closed just once for each time it was opened; the flags record what is
 * still open.
 */
#include "game/states/PauseMenu.h"

#include <array>
#include <string_view>

#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityQueries.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

using ENGINE::InputAction;

constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";

constexpr MenuScale kItemScale = {4.75f, 0.9f};
constexpr MenuScale kItemSelected = {4.85f, 1.0f};
// Ties each tag to the cursor value that highlights it. A new entry also needs its place in
// Navigate's ranges and a case in Choose.
constexpr std::array<MenuItem, 7> kItems = {{
    {"PButtonResume", P_RESUME, kItemScale, kItemSelected},
    {"PButtonRestart", P_RESTART, kItemScale, kItemSelected},
    {"PButtonHow", P_HOW, kItemScale, kItemSelected},
    {"PButtonQuit", P_QUIT, kItemScale, kItemSelected},
    {"PYes", P_YES, kItemScale, kItemSelected},
    {"PNo", P_NO, kItemScale, kItemSelected},
    {"PBack", P_BACK, kItemScale, kItemSelected},
}};

// The page 2 picture's z-index in front of page 1 and behind it.
constexpr int kPageFront = 6;
constexpr int kPageBehind = 4;

PauseMenuState s_menu;

// Each group as MoveGroup takes it; "+" hides (up by 10), "-" shows.
#define MG_BUTTONS "PButtonResume", "PButtonRestart", "PButtonHow", "PButtonQuit"

void PlayTock() { PlayMenuSound(kTock, true); }
void PlayClick() { PlayMenuSound(kClick, true); }

void SetPage2Z(int z)
{
    for (ENGINE::Entity* page : FindEntitiesByTag("PHowPage2"))
        if (ENGINE::ECSGraphics* graphics = page->GetGraphics()) graphics->SetZIndex(z);
}

void StepPhysics() { Physics()->Update(); }

// A question replaces the four buttons; each moved piece steps the paused scene.
void OpenQuestion(std::string_view question)
{
    // CloseQuestion applies these same two shifts with the signs turned, so the two functions must
    // keep the same groups.
    MoveGroup({MG_BUTTONS}, kMenuShift, true);
    MoveGroup({"PYes", "PNo", question}, -kMenuShift, true);
}
void CloseQuestion(std::string_view question)
{
    s_menu.cursor = P_RESUME;
    MoveGroup({MG_BUTTONS}, -kMenuShift, true);
    MoveGroup({"PYes", "PNo", question}, kMenuShift, true);
}
void CloseOpenQuestions()
{
    // Each flag is cleared with its move: after a No, a later HidePauseMenu finds it false and
    // doesn't shift the pieces a second time.
    if (s_menu.quitConfirmOpen) {
        CloseQuestion("PQuitConfirm");
        s_menu.quitConfirmOpen = false;
    }
    if (s_menu.restartConfirmOpen) {
        CloseQuestion("PRestartConfirm");
        s_menu.restartConfirmOpen = false;
    }
}

void OpenPages()
{
    s_menu.cursor = P_BACK;
    s_menu.howToPlayOpen = true;
    s_menu.page2InFront = 0;
    // Here the main page leaves by the minus side, as its place on the plus side is where the
    // how-to pages come from. A button shown at y 1 goes to -9, and ClosePages adds the 10 back.
    MoveGroup({MG_BUTTONS, "PPauseScreen"}, -kMenuShift, true);
    MoveGroup({"PHowPage1", "PHowPage2"}, -kMenuShift, true);
    SetPage2Z(kPageBehind);
}
void ClosePages()
{
    s_menu.cursor = P_RESUME;
    s_menu.page2InFront = 0;
    s_menu.howToPlayOpen = false;
    MoveGroup({MG_BUTTONS, "PPauseScreen"}, kMenuShift, true);
    MoveGroup({"PHowPage1", "PHowPage2"}, kMenuShift, true);
    SetPage2Z(kPageBehind);
}

void RequestRestart()
{
    // Cleared first, so that one Yes asks for one restart.
    s_menu.restartPending = false;
    RequestState(GS_RESTART);
}

// The shell's own pause switch: from the paused menu it resumes.
void TogglePlayState()
{
    ENGINE::SceneManager* scenes = ENGINE::SceneManager::GetSceneMgr();
    if (scenes->PlayState == ENGINE::PLAYING)
        scenes->Pause();
    else
        scenes->Resume();
}

void Choose()
{
    PlayClick();
    switch (s_menu.cursor) {
    case P_RESUME:
        TogglePlayState();
        HidePauseMenu();
        break;
    case P_RESTART:
        s_menu.cursor = P_YES;
        s_menu.restartConfirmOpen = true;
        OpenQuestion("PRestartConfirm");
        break;
    case P_HOW: OpenPages(); break;
    case P_QUIT:
        s_menu.cursor = P_YES;
        s_menu.quitConfirmOpen = true;
        OpenQuestion("PQuitConfirm");
        break;
    case P_YES:
        // Both questions share the Yes entry; the open flag tells which one is being answered.
        if (s_menu.quitConfirmOpen) {
            s_menu.quitConfirmOpen = false;
            RequestState(GS_QUIT);
        } else if (s_menu.restartConfirmOpen) {
            // Drawn for one frame; the restart is asked for in the next.
            ShowLoadingScreen();
            // restartConfirmOpen stays set, so that HidePauseMenu still puts the question away in
            // the next frame.
            s_menu.restartPending = true;
        }
        break;
    case P_NO: CloseOpenQuestions(); break;
    case P_BACK: ClosePages(); break;
    default: break;
    }
}

void Navigate()
{
    if (KeyPressed(PlayerKey(kPlayer1, InputAction::Up))) {
        PlayTock();
        // The cursor stops at the ends instead of wrapping: Up takes Quit (3) to How (2) but
        // leaves Resume (0) where it is. Yes and No form a pair of their own, and Back has no
        // neighbours.
        if (s_menu.cursor >= P_RESTART && s_menu.cursor <= P_QUIT)
            --s_menu.cursor;
        else if (s_menu.cursor == P_NO)
            s_menu.cursor = P_YES;
    } else if (KeyPressed(PlayerKey(kPlayer1, InputAction::Down))) {
        PlayTock();
        if (s_menu.cursor >= P_RESUME && s_menu.cursor <= P_HOW)
            ++s_menu.cursor;
        else if (s_menu.cursor == P_YES)
            s_menu.cursor = P_NO;
    } else if (KeyPressed(PlayerKey(kPlayer1, InputAction::Attack))) {
        Choose();
    }
}

bool AnyPlayerHolds(InputAction action)
{
    for (int player = 0; player < ENGINE::ControllerSystem::PadCount; ++player)
        if (KeyHeld(PlayerKey(player, action))) return true;
    return false;
}

// Works out of view too; the flag makes it once per switch.
void FlipPages()
{
    // Right is tested first, so it wins when both directions are held.
    if (AnyPlayerHolds(InputAction::Right)) {
        if (GameViewShown() && s_menu.page2InFront == 0) {
            SetPage2Z(kPageFront);
            PlayTock();
        }
        s_menu.page2InFront = 1;
    } else if (AnyPlayerHolds(InputAction::Left)) {
        if (GameViewShown() && s_menu.page2InFront == 1) {
            SetPage2Z(kPageBehind);
            PlayTock();
        }
        s_menu.page2InFront = 0;
    }
}

}  // namespace

void ShowPauseMenu()
{
    UseMenuPadMapping();
    if (GameViewShown()) MoveGroup({MG_BUTTONS, "PPauseScreen"}, -kMenuShift);
    // The move above doesn't ask for a step per piece, so the physics is updated once after it.
    StepPhysics();
    s_menu.page2InFront = 0;
}

void HidePauseMenu()
{
    // Questions and pages close first: that brings the buttons back to their shown place, from
    // which the main page's own shift hides them.
    CloseOpenQuestions();
    if (s_menu.howToPlayOpen) ClosePages();
    if (GameViewShown()) MoveGroup({MG_BUTTONS, "PPauseScreen"}, kMenuShift);
    s_menu.page2InFront = 0;
    ENGINE::InputSystem::GetInstance()->GetControllerSystem()->SetMode(ENGINE::PadMode::Match);
    // A Yes on the restart question followed at once by the resume key: the
    // restart still happens, and takes the loading screen with the match.
    if (s_menu.restartPending) RequestRestart();
}

void UpdatePauseMenu()
{
    if (s_menu.restartPending) {
        s_menu.cursor = P_YES;
        HidePauseMenu();  // asks for the restart
    }
    Navigate();
    FlipPages();
    // Comes after Navigate, so a cursor moved in this frame is highlighted in the same frame.
    ApplyHighlight(kItems, s_menu.cursor, true);
}

const PauseMenuState& PauseMenu() { return s_menu; }
// Resets the state alone; no entity is moved back.
void ResetPauseMenu() { s_menu = {}; }

#undef MG_BUTTONS

}  // namespace GAME
