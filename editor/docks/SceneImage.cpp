/*
 * Fits a texture to the current dock at the screen's aspect ratio and draws it. FitSceneImage is
 * pure arithmetic; DrawSceneImage feeds it ImGui's cursor and window size.
 */
#include "editor/docks/SceneImage.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/graphics/Camera.h"

namespace ENGINE {

SceneImageRect FitSceneImage(float cursorX, float cursorY, float windowWidth, float windowHeight, float aspect)
{
    const float x0 = cursorX + 5.0f;
    const float y0 = cursorY + 5.0f;
    const float W = windowWidth;
    const float H = windowHeight - y0;
    // W / H > aspect, without dividing by a height of 0 (an infinitely wide dock).
    const bool wide = H > 0.0f ? W > aspect * H : (H == 0.0f && W > 0.0f);
    SceneImageRect image;
    // With aspect 2, x0 13, y0 32, W 1000 and H 450, the image is 868 by 440 at (71, 32).
    if (wide) {
        image.x = (W - aspect * H) / 2.0f + x0 + 8.0f;
        image.y = y0;
        image.width = (H - 16.0f) * aspect;
        image.height = H - 10.0f;
    } else {
        image.x = x0;
        image.y = (H - W / aspect) / 2.0f + y0 + 5.0f;
        image.width = W - 16.0f;
        image.height = (W - 10.0f) / aspect;
    }
    // A dock smaller than the margins would give negative sizes.
    image.width = std::max(image.width, 0.0f);
    image.height = std::max(image.height, 0.0f);
    return image;
}

float ScreenAspect()
{
    // A zero size would make the aspect zero or undefined, and FitSceneImage divides by it.
    if (WindowWidth <= 0 || WindowHeight <= 0) return kAspectRatio;
    return float(WindowWidth) / float(WindowHeight);
}

SceneImageRect DrawSceneImage(unsigned texture)
{
    const ImVec2 cursor = ImGui::GetCursorPos();
    const ImVec2 window = ImGui::GetWindowSize();
    const SceneImageRect image = FitSceneImage(cursor.x, cursor.y, window.x, window.y, ScreenAspect());
    ImGui::SetCursorPos(ImVec2(image.x, image.y));
    // V runs from 1 to 0 because the texture's first row is the picture's bottom.
    ImGui::Image(ImTextureID(texture), ImVec2(image.width, image.height), ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f));
    return image;
}

}  // namespace ENGINE
