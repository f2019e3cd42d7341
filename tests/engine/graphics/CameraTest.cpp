/*
 * Checks the orthographic camera's matrices and the keyboard-driven camera controller without
 * opening a window. World points are sent through the view-projection matrix and compared with the
 * edges of normalised device coordinates, where y = 1 is the upper edge although world y grows
 * downwards. The controller is fed hand-made key tables, one update at a time, and its position,
 * zoom and resulting camera are read back.
 */
#include "engine/graphics/Camera.h"

#include <gtest/gtest.h>

#include <array>
#include <glm/vec4.hpp>

using namespace ENGINE;

namespace {

// Where a world point lands in normalised device coordinates.
glm::vec4 Ndc(const OrthographicCamera& camera, float x, float y)
{
    const glm::vec4 clip = camera.GetViewProjection() * glm::vec4(x, y, 0.0f, 1.0f);
    return clip / clip.w;
}

constexpr float kTol = 1e-5f;

// Key tables as the InputSystem keeps them: this frame's 256 bytes, then the previous frame's.
std::array<std::uint8_t, 512> Held(std::initializer_list<int> keys)
{
    // The braces zero the whole array, so unlisted keys read as up. Setting both halves makes a
    // key count as held: 'W' is 87, so bytes 87 and 343 get the high bit.
    std::array<std::uint8_t, 512> tables{};
    for (int vk : keys) tables[std::size_t(vk)] = tables[std::size_t(vk + 256)] = 0x80;
    return tables;
}

}  // namespace

TEST(OrthographicCamera, ProjectionMapsTopToTheUpperEdgeWithTheStatedElements)
{
    const glm::mat4 p = OrthographicCamera::Projection(-16.0f, 16.0f, -9.0f, 9.0f);
    EXPECT_NEAR(p[0][0], 2.0f / 32.0f, kTol);
    // The arguments run left, right, top, bottom, so the divisor is top - bottom = -9 - 9 = -18.
    EXPECT_NEAR(p[1][1], 2.0f / -18.0f, kTol);  // top smaller than bottom: negative
    EXPECT_NEAR(p[2][2], -1.0f, kTol);
    EXPECT_NEAR(p[3][0], 0.0f, kTol);
    EXPECT_NEAR(p[3][1], 0.0f, kTol);
    EXPECT_NEAR(p[3][2], 0.0f, kTol);
    EXPECT_NEAR(p[3][3], 1.0f, kTol);
    EXPECT_NEAR(p[0][1] + p[0][2] + p[0][3] + p[1][0] + p[1][2] + p[1][3] + p[2][0] + p[2][1] + p[2][3], 0.0f, kTol);
    // Bounds that are not centred on zero exercise the translation: x gives -(4 + 0) / (4 - 0) =
    // -1 and y gives -(1 + 3) / (1 - 3) = 2.
    const glm::mat4 q = OrthographicCamera::Projection(0.0f, 4.0f, 1.0f, 3.0f);
    EXPECT_NEAR(q[3][0], -1.0f, kTol);
    EXPECT_NEAR(q[3][1], 2.0f, kTol);  // -(top + bottom) / (top - bottom)
}

TEST(OrthographicCamera, GameZoomShowsItsHalfHeightAroundThePosition)
{
    for (const float zoom : {1.0f, 5.0f, 9.0f}) {
        OrthographicCamera camera(-16.0f, 16.0f, -9.0f, 9.0f);
        // SetProjection comes first because it resets the view; the position takes effect when
        // RecalculateViewMatrix runs. At zoom 5 the visible half-size is about 8.89 by 5.
        camera.SetProjection(-zoom * kAspectRatio, zoom * kAspectRatio, -zoom, zoom);
        camera.SetPosition(3.0f, -2.0f, 0.0f);
        camera.RecalculateViewMatrix();
        const glm::vec4 upperLeft = Ndc(camera, 3.0f - 1.7777778f * zoom, -2.0f - zoom);
        const glm::vec4 lowerRight = Ndc(camera, 3.0f + 1.7777778f * zoom, -2.0f + zoom);
        EXPECT_NEAR(upperLeft.x, -1.0f, kTol) << zoom;
        EXPECT_NEAR(upperLeft.y, 1.0f, kTol) << zoom;  // y = -zoom is the upper edge
        EXPECT_NEAR(lowerRight.x, 1.0f, kTol) << zoom;
        EXPECT_NEAR(lowerRight.y, -1.0f, kTol) << zoom;
        // Construction bounds are kept.
        EXPECT_EQ(camera.GetLeft(), -16.0f);
        EXPECT_EQ(camera.GetBottom(), 9.0f);
    }
    // Zoom 9: x from -16 to 16 (within float rounding of 1.7777778 x 9).
    OrthographicCamera nine(-9.0f * kAspectRatio, 9.0f * kAspectRatio, -9.0f, 9.0f);
    EXPECT_NEAR(Ndc(nine, 16.0f, 9.0f).x, 1.0f, 1e-5f);
}

TEST(OrthographicCamera, SetProjectionDropsThePositionUntilTheViewIsRebuilt)
{
    OrthographicCamera camera(-1.0f, 1.0f, -1.0f, 1.0f);
    camera.SetPosition(0.5f, 0.0f, 0.0f);
    camera.SetRotation(90.0f);
    camera.RecalculateViewMatrix();
    EXPECT_NEAR(Ndc(camera, 0.5f, 0.0f).x, 0.0f, kTol);
    // Turned by 90 degrees: a point right of the camera shows below it (y down).
    const glm::vec4 turned = Ndc(camera, 1.0f, 0.0f);
    // The point lies 0.5 to the right of the camera and the half-height is 1, so after the quarter
    // turn it sits 0.5 off centre vertically and 0 horizontally.
    EXPECT_NEAR(turned.x, 0.0f, kTol);
    EXPECT_NEAR(std::abs(turned.y), 0.5f, kTol);

    camera.SetProjection(-2.0f, 2.0f, -2.0f, 2.0f);
    // With the camera offset gone, 0.5 over the new half-width of 2 gives 0.25.
    EXPECT_NEAR(Ndc(camera, 0.5f, 0.0f).x, 0.25f, kTol);  // view is the identity again
    camera.SetRotation(0.0f);
    // The stored position of 0.5 outlived SetProjection, so rebuilding the view is enough to
    // centre that point again.
    camera.RecalculateViewMatrix();
    EXPECT_NEAR(Ndc(camera, 0.5f, 0.0f).x, 0.0f, kTol);
}

TEST(CameraController, MovesAndZoomsOnlyWhileCtrlIsHeld)
{
    struct Case {
        const char* what;
        std::initializer_list<int> keys;
        float startZoom;
        float x, y, zoom;
    };
    // 0x11 is the virtual-key code of Ctrl. One update moves by 0.1 or changes the zoom by 0.5,
    // and 0.5 is the lowest zoom. Where opposite keys are down, the expected values fix which one
    // wins.
    const Case cases[] = {
        {"no Ctrl: nothing", {'W', 'D', 'Q'}, 1.0f, 0.0f, 0.0f, 1.0f},
        {"W moves up", {0x11, 'W'}, 1.0f, 0.0f, -0.1f, 1.0f},
        {"W and S together move up only", {0x11, 'W', 'S'}, 1.0f, 0.0f, -0.1f, 1.0f},
        {"S moves down", {0x11, 'S'}, 1.0f, 0.0f, 0.1f, 1.0f},
        {"A and D together move left only", {0x11, 'A', 'D'}, 1.0f, -0.1f, 0.0f, 1.0f},
        {"E at 0.5 stays at 0.5", {0x11, 'E'}, 0.5f, 0.0f, 0.0f, 0.5f},
        {"E from 1.5 gives 1.0", {0x11, 'E'}, 1.5f, 0.0f, 0.0f, 1.0f},
        {"Q from 0.5 gives 1.0", {0x11, 'Q'}, 0.5f, 0.0f, 0.0f, 1.0f},
        {"E wins over Q", {0x11, 'E', 'Q'}, 1.0f, 0.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // A new controller for each row keeps one row's step from adding to the next.
        CameraController controller;
        controller.SetZoom(c.startZoom);
        const auto keys = Held(c.keys);
        controller.Update(keys.data());
        EXPECT_NEAR(controller.GetPositionX(), c.x, kTol) << c.what;
        EXPECT_NEAR(controller.GetPositionY(), c.y, kTol) << c.what;
        EXPECT_NEAR(controller.GetZoom(), c.zoom, kTol) << c.what;
    }

    // Pressed this frame only (not yet held): no move.
    CameraController controller;
    std::array<std::uint8_t, 512> pressed{};
    // Ctrl is set in both halves and W in the current one alone, so the missing previous-frame
    // byte is what stops the move.
    pressed[0x11] = pressed[0x11 + 256] = 0x80;
    pressed['W'] = 0x80;
    controller.Update(pressed.data());
    EXPECT_EQ(controller.GetPositionY(), 0.0f);

    // The camera follows: zoom 1.5 after Q shows y in +-1.5.
    const auto q = Held({0x11, 'Q'});
    // The update before this one changed nothing, so the controller is still at the origin with
    // zoom 1, and Q takes it to 1.5.
    controller.Update(q.data());
    EXPECT_NEAR(Ndc(controller.GetCamera(), 0.0f, -1.5f).y, 1.0f, kTol);
    EXPECT_NEAR(Ndc(controller.GetCamera(), 1.5f * kAspectRatio, 0.0f).x, 1.0f, kTol);
}
