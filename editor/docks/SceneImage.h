#pragma once
// How the scene view and the game view fit their off-screen picture into a
// dock: the screen's shape, centred across the spare width or height.
namespace ENGINE {

struct SceneImageRect {
    float x = 0.0f;  // window-relative top-left, as the GUI cursor takes it
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// cursorX, cursorY: the window-relative cursor where the picture goes (each
// moved in by 5 pixels); windowWidth, windowHeight: the dock window's size;
// aspect: screen width / height. Wider than the screen's shape: centred across
// the width, (H - 16) A by H - 10; otherwise centred down the height, W - 16 by
// (W - 10) / A, where H is the height left below the cursor. A dock too small
// for the margins gets an empty picture, never a negative one.
SceneImageRect FitSceneImage(float cursorX, float cursorY, float windowWidth, float windowHeight, float aspect);

// The screen's width / height as the shell keeps it, or 16:9 before it is known.
float ScreenAspect();

// Draws the colour texture (GL name, 0 for none) on the fitted rectangle: flipped
// upright (GL's rows go up), white, no border. Returns the rectangle used.
SceneImageRect DrawSceneImage(unsigned texture);

}  // namespace ENGINE
