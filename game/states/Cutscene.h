#pragma once
// The opening film: 34 seconds of the camera flying along the scene's keyframe
// entities (tags "KF..." in slot order) over its pictures, with a skip button
// that follows the camera. Then, or on a skip, the main menu.

namespace GAME {

void CutsceneInit();
void CutsceneUpdate();
void CutsceneFree();
void CutsceneUnload();

// The skip button: a new UI entity in the camera's corner.
void CreateSkipButton();
// Places the skip button on the camera and leaves for the main menu on
// player 1's Attack, Enter or Escape.
void CheckSkip();

}  // namespace GAME
