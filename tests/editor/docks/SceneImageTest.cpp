// How the scene view and the game view fit their picture into a dock.
#include "editor/docks/SceneImage.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"

using namespace ENGINE;

TEST(SceneImage, FitsTheScreensShapeAcrossTheSpareWidthOrHeight)
{
    constexpr float A = 16.0f / 9.0f;
    const struct {
        const char* what;
        float cursorX, cursorY, width, height;
        SceneImageRect expected;
    } cases[] = {
        // H = 400 - 45 = 355; 1000 / 355 > A: centred across the width.
        {"wider than the screen",
         10.0f,
         40.0f,
         1000.0f,
         400.0f,
         {(1000.0f - A * 355.0f) / 2.0f + 15.0f + 8.0f, 45.0f, (355.0f - 16.0f) * A, 345.0f}},
        // H = 800 - 25 = 775; 500 / 775 < A: centred down the height.
        {"narrower than the screen",
         0.0f,
         20.0f,
         500.0f,
         800.0f,
         {5.0f, (775.0f - 500.0f / A) / 2.0f + 25.0f + 5.0f, 484.0f, 490.0f / A}},
        // H = 3: wide, and smaller than the margins.
        {"too small for the margins", 0.0f, 0.0f, 8.0f, 8.0f, {(8.0f - A * 3.0f) / 2.0f + 13.0f, 5.0f, 0.0f, 0.0f}},
        // H = 0 counts as infinitely wide.
        {"no height left", 0.0f, 95.0f, 300.0f, 100.0f, {(300.0f) / 2.0f + 13.0f, 100.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneImageRect image = FitSceneImage(c.cursorX, c.cursorY, c.width, c.height, A);
        EXPECT_FLOAT_EQ(image.x, c.expected.x);
        EXPECT_FLOAT_EQ(image.y, c.expected.y);
        EXPECT_FLOAT_EQ(image.width, c.expected.width);
        EXPECT_FLOAT_EQ(image.height, c.expected.height);
        EXPECT_GE(image.width, 0.0f);
        EXPECT_GE(image.height, 0.0f);
    }
}

TEST(SceneImage, AspectIsTheScreensOnceKnown)
{
    const int width = WindowWidth, height = WindowHeight;
    WindowWidth = 1280;
    WindowHeight = 1024;
    EXPECT_FLOAT_EQ(ScreenAspect(), 1.25f);
    WindowWidth = 0;
    WindowHeight = 0;
    EXPECT_FLOAT_EQ(ScreenAspect(), 1.7777778f);
    WindowWidth = width;
    WindowHeight = height;
}
