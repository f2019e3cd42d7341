#pragma once
// The arenas' pause menu, run by the engine's shell while an arena is paused.
// Its pieces are entities of the arena scene found by tag, out of view until
// shown: each is shown and hidden by moving it 10 units in y. The menu's own
// state (cursor, which page is open) lasts the whole run.
namespace GAME {

// The shell pauses an arena: pads to the menus, the main page in view.
void ShowPauseMenu();
// The shell resumes, or Resume or the restart closes the menu: whatever page
// is open goes away with the main page, and the pads drive the birds again.
void HidePauseMenu();
// Once each paused frame, the first one included.
void UpdatePauseMenu();

// Cursor values: the four buttons, Yes and No of either question, Back on the
// how-to-play pages.
enum PauseCursor : int { P_RESUME = 0, P_RESTART, P_HOW, P_QUIT, P_YES, P_NO, P_BACK };

// For tests and start-up: where the menu stands.
struct PauseMenuState {
    int cursor = P_RESUME;
    bool restartConfirmOpen = false;
    bool quitConfirmOpen = false;
    bool howToPlayOpen = false;
    int page2InFront = 0;
    bool restartPending = false;
};
const PauseMenuState& PauseMenu();
void ResetPauseMenu();

}  // namespace GAME
