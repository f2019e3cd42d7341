// The test driver against plain GUI widgets, headless: each of its actions does
// to a widget found by window and label what a user's would.
#include "support/gui/GuiDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "editor/GuiHooks.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;

namespace {

// Draws one window of five widgets and keeps in plain fields what the GUI reported about them, so
// that a test can act through the driver and then read the counters. A ProbeItem call after each
// widget hands its label to the driver, and Find and the click calls depend on that. The driver
// knows what the last drawn frame contained, so a test draws one frame before it acts. The last
// test gives the driver a scope of its own to see what is left behind when it ends.
struct Panel {
    int clicks = 0;
    int doubleClicks = 0;
    int rightClicks = 0;
    std::string text;
    int entered = 0;
    std::string dropped;

    void Draw()
    {
        ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
        ImGui::SetNextWindowSize(ImVec2(400.0f, 300.0f));
        ImGui::Begin("PANEL");
        if (ImGui::Button("Press")) ++clicks;
        ProbeItem("Press");
        ImGui::Selectable("Row", false, ImGuiSelectableFlags_AllowDoubleClick);
        // Both queries are about the item submitted last, so they have to stay between the
        // Selectable and the next widget.
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) ++doubleClicks;
        if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ++rightClicks;
        ProbeItem("Row");
        if (ImGui::InputText("###field", &text, ImGuiInputTextFlags_EnterReturnsTrue)) ++entered;
        ProbeItem("###field");
        ImGui::Button("Source");
        if (ImGui::BeginDragDropSource()) {
            // Six bytes are the five letters of "scene" and the terminating zero, which the target
            // needs because it reads the payload as a C string.
            ImGui::SetDragDropPayload("DRAGDROP_TEST", "scene", 6);
            ImGui::EndDragDropSource();
        }
        ProbeItem("Source");
        ImGui::Button("Target", ImVec2(120.0f, 40.0f));
        if (ImGui::BeginDragDropTarget()) {
            if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload("DRAGDROP_TEST"))
                dropped = static_cast<const char*>(payload->Data);
            ImGui::EndDragDropTarget();
        }
        ProbeItem("Target");
        ImGui::End();
    }
};

class Driver : public ::testing::Test {
protected:
    testsupport::HeadlessGui gui;
    Panel panel;
    // Declared last, hence destroyed first: the frame callback uses gui and panel.
    testsupport::GuiDriver driver{[this] { gui.Frame([this] { panel.Draw(); }); }};
};

}  // namespace

TEST_F(Driver, FindsWhatTheLastFrameDrewByWindowAndLabel)
{
    EXPECT_EQ(driver.Find("PANEL", "Press"), nullptr) << "nothing before a frame";
    driver.Frame();
    const testsupport::GuiItem* press = driver.Find("PANEL", "Press");
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->window, "PANEL");
    EXPECT_NE(press->id, 0u);
    EXPECT_GT(press->Width(), 0.0f);
    EXPECT_EQ(driver.Find("OTHER", "Press"), nullptr);
    // An empty window name matches the label in whatever window it was drawn.
    EXPECT_NE(driver.Find("", "Press"), nullptr);
    EXPECT_EQ(driver.ItemsIn("PANEL").size(), 5u);
    EXPECT_FALSE(driver.Click("PANEL", "Missing"));
}

TEST_F(Driver, ClicksDoubleClicksAndRightClicks)
{
    driver.Frame();
    ASSERT_TRUE(driver.Click("PANEL", "Press"));
    EXPECT_EQ(panel.clicks, 1);
    ASSERT_TRUE(driver.DoubleClick("PANEL", "Row"));
    EXPECT_EQ(panel.doubleClicks, 1);
    ASSERT_TRUE(driver.RightClick("PANEL", "Row"));
    EXPECT_EQ(panel.rightClicks, 1);
    EXPECT_EQ(panel.clicks, 1);
}

TEST_F(Driver, TypesIntoAFieldAndPressesKeys)
{
    driver.Frame();
    ASSERT_TRUE(driver.Type("PANEL", "###field", "Forest4P"));
    EXPECT_EQ(panel.text, "Forest4P");
    // The field still has the focus with the caret at the end, so Backspace takes the "P".
    driver.PressKey(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(panel.text, "Forest4");
    driver.PressKey(SDL_SCANCODE_A, KMOD_CTRL);  // select all
    driver.TypeText("Cave");
    EXPECT_EQ(panel.text, "Cave");
    driver.PressKey(SDL_SCANCODE_RETURN);
    EXPECT_EQ(panel.entered, 1);
}

TEST_F(Driver, DragsOneItemOntoAnother)
{
    driver.Frame();
    ASSERT_TRUE(driver.Drag("PANEL", "Source", "PANEL", "Target"));
    EXPECT_EQ(panel.dropped, "scene");
}

TEST(DriverLifetime, EndingTurnsTheProbeAndTheSeamOff)
{
    testsupport::HeadlessGui gui;
    Panel panel;
    {
        testsupport::GuiDriver driver([&] { gui.Frame([&] { panel.Draw(); }); });
        driver.Frame();
        EXPECT_EQ(driver.Items().size(), 5u);
        EXPECT_TRUE(ENGINE::detail::g_itemProbe);
    }
    EXPECT_FALSE(ENGINE::detail::g_itemProbe) << "the docks' probe calls reach no one";
    // Panel::Draw makes its five ProbeItem calls again, now with the driver destroyed, and the
    // frame must still complete.
    gui.Frame([&] { panel.Draw(); });
}
