#pragma once
// The options screen. The settings side has three rows, each changed at once
// and copied into the GameSettings: full screen on or off, the effects volume
// and the music volume (0 to 1 in steps of 0.2, then round to 0). The controls
// side is the seat editor of the control selection; its confirm reassigns the
// controls without leaving. Left shows the settings, Right the controls;
// Special or Escape goes back to the main menu.
#include <memory>

#include "game/states/SeatEditor.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

struct OptionsScreen {
    bool m_onSettings = true;
    std::unique_ptr<ControlSelectionScreen> m_controls;
    int m_row = 0;  // 0 full screen, 1 effects volume, 2 music volume
    ENGINE::Entity* m_fullScreenToggle = nullptr;
    ENGINE::Entity* m_sfxBird = nullptr;
    ENGINE::Entity* m_bgmBird = nullptr;
    ENGINE::Entity* m_greenBorder = nullptr;  // the frame around the current row
};

// The screen from Init to Free.
extern std::unique_ptr<OptionsScreen> CurrentOptionsScreen;

void OptionsLoad();
void OptionsInit();
void OptionsUpdate();
void OptionsFree();
void OptionsUnload();

// The four settings pieces by tag; back to row 0.
void OptionsFindEntities(OptionsScreen& screen);
// Shows one row's value: "YES_FS" or "NO_FS", or the volume's picture "VOL_0"
// to "VOL_5" (a volume between the steps leaves the picture as it is).
void OptionsShowValues(OptionsScreen& screen, int row, bool fullscreen, float sfxVolume, float musicVolume);
// Back to the settings side: the seat editor out of view and emptied; the
// controls assigned by an earlier confirm stay in force.
void OptionsShowSettings(OptionsScreen& screen);
// The settings side's keys: change the row's value, move between rows.
void OptionsChangeValue(OptionsScreen& screen);

}  // namespace GAME
