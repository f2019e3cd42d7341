#pragma once
// The main menu: Start, How to play, Options, Credits and Quit (with a Yes or
// No question), and the menu music that runs on across the front-end screens.

namespace GAME {

void MainMenuLoad();
void MainMenuInit();
void MainMenuUpdate();
void MainMenuFree();
void MainMenuUnload();

// Starts the menu music into MenuMusicChannel unless that channel still plays
// (the main menu and the character selection both keep it going).
void KeepMenuMusicPlaying();

}  // namespace GAME
