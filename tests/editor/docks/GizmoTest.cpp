// The gizmo alone, headless, over a picture of known place and camera: its
// handles follow the entity's own axes, pointer motion comes back in world
// units through the camera, and a camera that flattens the plane moves nothing.
#include "editor/docks/Gizmo.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "support/gui/GuiDriver.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using testsupport::GuiDriver;

namespace {

class GizmoAlone : public ::testing::Test {
protected:
    // The scene view's camera: x from -16/9 z to 16/9 z, y from -z (top) to z.
    static glm::mat4 Camera(float zoom, float x = 0.0f)
    {
        const float a = 1.7777778f * zoom;
        const glm::mat4 projection = glm::ortho(-a, a, zoom, -zoom, -1.0f, 1.0f);
        return projection * glm::translate(glm::mat4(1.0f), glm::vec3(-x, 0.0f, 0.0f));
    }

    void Frame()
    {
        gui.Frame([this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1000, 700));
            ImGui::Begin("View");
            gizmo.Manipulate(camera, rect, operation, value, ImGui::GetWindowDrawList(), ImGui::IsWindowHovered());
            ImGui::End();
        });
    }
    void Centre(float& x, float& y) const { Gizmo::WorldToScreen(camera, rect, value.x, value.y, x, y); }
    void Drag(float x, float y, float dx, float dy)
    {
        driver.MoveMouse(x, y);
        driver.Frame();
        driver.SetButton(0, true);
        driver.Frame();
        for (int step = 1; step <= 4; ++step) {
            driver.MoveMouse(x + dx * float(step) / 4.0f, y + dy * float(step) / 4.0f);
            driver.Frame();
        }
        driver.SetButton(0, false);
        driver.Frame();
    }

    testsupport::HeadlessGui gui{1000.0f, 700.0f};
    Gizmo gizmo;
    glm::mat4 camera = Camera(1.0f);
    GizmoRect rect{100.0f, 60.0f, 640.0f, 360.0f};
    GizmoOperation operation = GizmoOperation::Translate;
    GizmoValue value{0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    GuiDriver driver{[this] { Frame(); }};
};

}  // namespace

TEST_F(GizmoAlone, TheCentreIsTheWorldPointOnThePicture)
{
    float x = 0.0f, y = 0.0f;
    Centre(x, y);
    EXPECT_FLOAT_EQ(x, 420.0f);
    EXPECT_FLOAT_EQ(y, 240.0f);
    value.x = 1.7777778f;
    value.y = 1.0f;  // the lower right corner: world y points down the picture
    Centre(x, y);
    EXPECT_NEAR(x, 740.0f, 1e-3f);
    EXPECT_NEAR(y, 420.0f, 1e-3f);
}

TEST_F(GizmoAlone, PointerMotionComesBackInWorldUnitsThroughZoomAndPan)
{
    const struct {
        float zoom;
        float panX;
    } cases[] = {{1.0f, 0.0f}, {2.0f, 0.0f}, {0.5f, 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        camera = Camera(c.zoom, c.panX);
        value = {0.25f, -0.25f, 0.0f, 1.0f, 1.0f};
        float x = 0.0f, y = 0.0f;
        Centre(x, y);
        // 40 pixels on a picture 640 pixels wide showing 2 x 16/9 x zoom units.
        const float perPixel = 2.0f * 1.7777778f * c.zoom / 640.0f;
        Drag(std::floor(x) + 30.0f, std::floor(y), 40.0f, 0.0f);
        EXPECT_NEAR(value.x, 0.25f + 40.0f * perPixel, 1e-4f);
        EXPECT_FLOAT_EQ(value.y, -0.25f);
        EXPECT_FALSE(gizmo.IsDragging());
    }
}

TEST_F(GizmoAlone, ArrowsFollowTheEntitysOwnAxes)
{
    // Turned a quarter, the entity's x axis points down the picture: its arrow
    // lies below the centre and moves y alone.
    value.rotation = 90.0f;
    driver.Frame();
    float x = 0.0f, y = 0.0f;
    Centre(x, y);
    driver.MoveMouse(x, y + 30.0f);
    driver.Frame();
    EXPECT_EQ(gizmo.Hovered(), GizmoHandle::AxisX);
    Drag(x, y + 30.0f, 0.0f, 36.0f);
    EXPECT_NEAR(value.x, 0.0f, 1e-5f);
    EXPECT_NEAR(value.y, 36.0f / 180.0f, 1e-4f);  // 180 pixels a unit down the picture
    EXPECT_FLOAT_EQ(value.rotation, 90.0f);

    // Away from every handle a press starts nothing.
    const GizmoValue before = value;
    Centre(x, y);
    Drag(x + 200.0f, y + 100.0f, 40.0f, 0.0f);
    EXPECT_FLOAT_EQ(value.x, before.x);
    EXPECT_FLOAT_EQ(value.y, before.y);
}

TEST_F(GizmoAlone, ACameraThatFlattensThePlaneMovesAndTurnsNothingAndStaysFinite)
{
    for (const GizmoOperation op : {GizmoOperation::Translate, GizmoOperation::Rotate, GizmoOperation::Scale}) {
        operation = op;
        camera = glm::mat4(0.0f);
        value = {0.5f, 0.5f, 10.0f, -2.0f, 1.0f};
        float x = 0.0f, y = 0.0f;
        Centre(x, y);
        Drag(x, y, 30.0f, 20.0f);
        EXPECT_TRUE(std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.rotation) &&
                    std::isfinite(value.scaleX) && std::isfinite(value.scaleY));
        EXPECT_LT(value.scaleX, 0.0f) << "the mirror stays";
        if (op != GizmoOperation::Scale) {  // scaling counts pixels, not world units
            EXPECT_EQ(value.x, 0.5f);
            EXPECT_EQ(value.y, 0.5f);
            EXPECT_EQ(value.rotation, 10.0f);
        }
    }
}
