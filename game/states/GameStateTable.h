#pragma once
// The numbered game states, the three id variables the shell moves along at every
// scene change, and the table of each state's six callbacks.
#include <string>

#include "engine/core/GameHooks.h"

namespace GAME {

enum GameStateId : int {
    GS_MAINMENU = 0,
    GS_FOREST = 1,
    GS_CAVE = 2,
    GS_VOLCANO = 3,
    GS_ROCK = 4,
    GS_WATERFALL = 5,
    GS_HOWTOPLAY = 6,
    GS_CREDIT = 7,
    GS_WINSCREEN = 8,
    GS_POSTWINSELECTION = 9,
    GS_OPTIONS = 10,
    GS_SPLASHSCREEN = 11,
    GS_CHARACTERSELECTION = 12,
    GS_MAPSELECTION = 13,
    GS_CONTROLSELECTION = 14,
    GS_CUTSCENE = 15,
    GS_RESTART = 16,
    GS_QUIT = 17,
};

// The six callbacks of a state, called by the engine's shell in this order:
// Load, Init, then Update and LateUpdate each frame, then Free and Unload.
using StateCallback = ENGINE::StateCallback;
using GameStateCallbacks = ENGINE::StateCallbacks;

extern int NextStateId;
extern int CurrentStateId;
extern int PreviousStateId;
extern GameStateCallbacks CurrentCallbacks;

// The one shared empty callback.
void NoOp();

// The scene name that goes with a state id ("Forest4P" for 1, "RESTART" for 16,
// "QUIT" for 17); empty for an id outside 0-17.
std::string SceneNameOfState(int id);

// Whether the scene is one of the five arenas (the scenes of states 1-5).
bool IsArenaScene(const std::string& scene);

// Requests a state change: NextStateId := id and the scene manager's "Next" :=
// the state's scene (17 goes through SceneManager::Quit). Both writes are needed.
void RequestState(int id);

// Sets CurrentCallbacks from CurrentStateId. 16 and 17 keep the callbacks; any
// other id outside 0-15 logs "invalid state!!" and keeps them.
void SelectStateFunctions();

// Preloads the three shared texture folders and makes the splash state current.
void StartStateFlow();

// Program start again: every id 11, no callbacks, and none of the channels the
// screens keep for the whole run.
void ResetStateFlow();

// The table of entry points the engine's shell calls the game through.
ENGINE::GameHooks EngineHooks();

// Shows the shared loading picture from the next draw on (camera to the origin,
// one free entity named and tagged "LoadingScreen" with the texture "TempLoad").
void ShowLoadingScreen();
// Deletes every loading picture ShowLoadingScreen made: for a screen that
// showed it and then stays.
void HideLoadingScreen();

}  // namespace GAME
