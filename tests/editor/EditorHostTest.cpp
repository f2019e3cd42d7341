// The editor's host, headless: which windows a frame begins, in what order,
// with what flags and where, and what every frame does whatever is shown.
#include "editor/Editor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "editor/Framebuffer.h"
#include "editor/Inspector.h"
#include "editor/NameTable.h"
#include "editor/SceneImage.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/GraphicManager.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/GuiQueries.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using testsupport::FindGuiWindow;
using testsupport::WindowBegun;

namespace {

// Runs the editor's whole frame against a headless GUI and a fresh engine for each test. The
// graphics pointer is borrowed from the engine and holds only until TearDown destroys it.
class EditorHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops whatever engine an earlier test in this process left, so that its state cannot
        // reach this one.
        CoreEngine::DestroyEngine();
        graphics = CoreEngine::GetEngine()->m_graphicManager.get();
        editor.CreateDocks();
    }
    void TearDown() override
    {
        // The editor goes first, while the engine and the GUI context still exist.
        editor.Shutdown();
        CoreEngine::DestroyEngine();
    }

    // Declared before the editor, so it is also destroyed after it.
    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    Editor editor;
    GraphicManager* graphics = nullptr;
};

// ImVec2 has no comparison of its own.
std::pair<float, float> XY(const ImVec2& v) { return {v.x, v.y}; }

// Flags that every dock must carry on top of its own, since the layout and not the user places
// them.
constexpr ImGuiWindowFlags kTiled = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;

}  // namespace

TEST_F(EditorHost, WithTheEditorShownBeginsTheHostAndTheSevenDocksInOrderOnTheirTiles)
{
    // This flag decides what a frame shows: false brings the editor's windows, true leaves the
    // game alone.
    graphics->m_gameFullscreen = false;
    editor.Update();

    const ImGuiWindow* host = FindGuiWindow("##Editor");
    // ImGui keeps a window's object after it is no longer begun, so finding it is not enough;
    // Active tells that this frame began it.
    ASSERT_TRUE(host && host->Active);
    EXPECT_EQ(host->Flags & (ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoBringToFrontOnFocus),
              ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                  ImGuiWindowFlags_NoBringToFrontOnFocus);

    // Listed in dock index order, because the loop uses one index for the names, the flags and the
    // tiles.
    const struct {
        const char* title;
        ImGuiWindowFlags flags;
    } docks[] = {
        {"INSPECTOR", ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysVerticalScrollbar},
        {"HIERARCHY", 0},
        {"PROFILER", 0},
        {"CONSOLE", ImGuiWindowFlags_MenuBar},
        {"FRAMEBUFFER", ImGuiWindowFlags_MenuBar},
        {"FILEMANAGER", 0},
        {"GAMESCREEN", 0},
    };
    const auto tiles = EditorLayout(1920, 1080);
    // Starting from the host's place makes the first dock prove that it comes after the host; each
    // later dock must then come after the one before.
    int previousOrder = host->BeginOrderWithinContext;
    for (int i = 0; i < DockIndex::Count; ++i) {
        SCOPED_TRACE(docks[i].title);
        EXPECT_STREQ(Editor::DockName(i), docks[i].title);
        const ImGuiWindow* window = FindGuiWindow(docks[i].title);
        ASSERT_TRUE(window && window->Active);
        EXPECT_GT(window->BeginOrderWithinContext, previousOrder);
        previousOrder = window->BeginOrderWithinContext;
        const ImGuiWindowFlags wanted = docks[i].flags | kTiled;
        // The mask holds the menu bar and scrollbar flags even when they are not wanted, so a dock
        // that gains one by mistake fails too. HIERARCHY with a menu bar would show one flag more
        // than wanted.
        EXPECT_EQ(window->Flags & (wanted | ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_AlwaysVerticalScrollbar),
                  wanted);
        // No close button: the window has none to hit.
        EXPECT_FALSE(window->HasCloseButton);
        // Exact comparison of floats works here because tile edges are whole pixels.
        EXPECT_EQ(window->Pos.x, float(tiles[i].x0));
        EXPECT_EQ(window->Pos.y, float(tiles[i].y0));
        EXPECT_EQ(window->Size.x, float(tiles[i].Width()));
        EXPECT_EQ(window->Size.y, float(tiles[i].Height()));
    }
    EXPECT_TRUE(ImGui::GetIO().MouseDrawCursor) << "the GUI draws its own pointer over its windows";
}

TEST_F(EditorHost, HostReturnsToTheWholeDisplayEveryFrameAndTilesFollowTheDisplay)
{
    graphics->m_gameFullscreen = false;
    editor.Update();
    // Moves and resizes the windows behind the editor's back; the next Update has to undo all of
    // it.
    ImGui::SetWindowPos("##Editor", ImVec2(200.0f, 100.0f));
    ImGui::SetWindowSize("##Editor", ImVec2(300.0f, 300.0f));
    ImGui::SetWindowPos("CONSOLE", ImVec2(5.0f, 5.0f));
    editor.Update();
    const ImGuiWindow* host = FindGuiWindow("##Editor");
    EXPECT_EQ(XY(host->Pos), XY(ImVec2(0.0f, 0.0f)));
    EXPECT_EQ(XY(host->Size), XY(ImVec2(1920.0f, 1080.0f)));
    const DockRect console = EditorLayout(1920, 1080)[DockIndex::Console];
    EXPECT_EQ(XY(FindGuiWindow("CONSOLE")->Pos), XY(ImVec2(float(console.x0), float(console.y0))));

    // A window at 80 % of the screen: the host and tiles follow the display,
    // so the edge tiles stay inside it.
    gui.SetDisplaySize(1536.0f, 864.0f);
    editor.Update();
    // The host pointer from before the resize is still good, since ImGui keeps the same window
    // object from frame to frame.
    EXPECT_EQ(XY(host->Size), XY(ImVec2(1536.0f, 864.0f)));
    const ImGuiWindow* inspector = FindGuiWindow("INSPECTOR");
    // The inspector's right edge must land on the new display width; its Full HD tile would end at
    // 1920, far outside.
    EXPECT_EQ(inspector->Pos.x + inspector->Size.x, 1536.0f);
    EXPECT_EQ(inspector->Size.y, 864.0f);
}

TEST_F(EditorHost, WithTheGameAloneNoWindowIsBegunButEveryFrameRendersAndIsTimed)
{
    graphics->m_gameFullscreen = true;
    EngineTime* time = EngineTime::GetInstance();
    for (int frame = 0; frame < 3; ++frame) {
        // No measured time is negative, so a value of 0 or more afterwards shows that this Update
        // stored one.
        time->Timing("Editor") = -1;
        const int frames = ImGui::GetFrameCount();
        editor.Update();
        EXPECT_GE(time->Timing("Editor"), 0) << "the editor's time is stored every frame";
        // One Update makes exactly one GUI frame, even with nothing to show.
        EXPECT_EQ(ImGui::GetFrameCount(), frames + 1);
        ASSERT_NE(ImGui::GetDrawData(), nullptr);
        // Draw data becomes valid only through a render call, so this shows that the frame was
        // finished and not just begun.
        EXPECT_TRUE(ImGui::GetDrawData()->Valid);
        EXPECT_EQ(ImGui::GetDrawData()->CmdListsCount, 0);
        EXPECT_FALSE(WindowBegun("##Editor"));
        for (int i = 0; i < DockIndex::Count; ++i) EXPECT_FALSE(WindowBegun(Editor::DockName(i))) << i;
        EXPECT_FALSE(ImGui::GetIO().MouseDrawCursor);
    }

    graphics->m_gameFullscreen = false;
    time->Timing("Editor") = -1;
    editor.Update();
    EXPECT_GE(time->Timing("Editor"), 0);
    EXPECT_TRUE(WindowBegun("CONSOLE"));
}

TEST_F(EditorHost, DocksAreMadeInIndexOrderAndTheFileManagerStartsInAssets)
{
    // Moves away from the starting folder first, so that finding "Assets" again can only come from
    // CreateDocks. The docks from SetUp are replaced by the same call.
    FileSystem::GetInstance()->SetCurrentFolder("Assets\\Scene");
    ASSERT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), "Assets\\Scene");
    editor.CreateDocks();
    EXPECT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), "Assets");
    for (int i = 0; i < DockIndex::Count; ++i) {
        ASSERT_NE(editor.GetDock(i), nullptr) << i;
        EXPECT_TRUE(editor.GetDock(i)->open) << i;
    }
    // Checks the real type at this index, which the static_cast on the next line takes for
    // granted.
    EXPECT_NE(dynamic_cast<Inspector*>(editor.GetDock(DockIndex::Inspector)), nullptr);
    EXPECT_TRUE(static_cast<Inspector*>(editor.GetDock(DockIndex::Inspector))->demoWindowOpen);
    EXPECT_TRUE(editor.enabled);
    // Count is one past the last dock, and the lookup answers with null there.
    EXPECT_EQ(editor.GetDock(DockIndex::Count), nullptr);

    // TearDown calls Shutdown again after this, so a second call on an editor without docks must
    // do no harm.
    editor.Shutdown();
    for (int i = 0; i < DockIndex::Count; ++i) EXPECT_EQ(editor.GetDock(i), nullptr) << i;
}

TEST_F(EditorHost, BothViewsFitTheirPictureToTheScreensShapeAsTheirDockChanges)
{
    graphics->m_gameFullscreen = false;
    // The screen size is global, so the old values are kept here and put back at the end for the
    // tests that follow.
    const int screenWidth = WindowWidth, screenHeight = WindowHeight;
    WindowWidth = 1920;
    WindowHeight = 1080;
    testsupport::GuiDriver driver([this] { editor.Update(); });
    // One display of the screen's own shape, one closer to square at 5:4 and one taller than wide,
    // so that both width and height get to limit the picture.
    for (const ImVec2 display : {ImVec2(1920.0f, 1080.0f), ImVec2(1280.0f, 1024.0f), ImVec2(800.0f, 1000.0f)}) {
        gui.SetDisplaySize(display.x, display.y);
        driver.Frame(2);
        for (const char* view : {"FRAMEBUFFER", "GAMESCREEN"}) {
            SCOPED_TRACE(std::string(view) + " at " + std::to_string(int(display.x)));
            const ImGuiWindow* window = FindGuiWindow(view);
            const testsupport::GuiItem* image = driver.Find(view, "Image");
            ASSERT_TRUE(window && image);
            // The game view's picture is its window's first item: it starts at the
            // window's cursor start. The scene view's comes below its menu and play
            // row, where the dock says it fitted it.
            const SceneImageRect fit =
                std::string(view) == "FRAMEBUFFER"
                    ? static_cast<const Framebuffer*>(editor.GetDock(DockIndex::Framebuffer))->ImageRect()
                    : FitSceneImage(window->DC.CursorStartPos.x - window->Pos.x,
                                    window->DC.CursorStartPos.y - window->Pos.y, window->Size.x, window->Size.y,
                                    16.0f / 9.0f);
            EXPECT_FLOAT_EQ(image->x0, window->Pos.x + fit.x);
            EXPECT_FLOAT_EQ(image->y0, window->Pos.y + fit.y);
            EXPECT_FLOAT_EQ(image->Width(), fit.width);
            EXPECT_FLOAT_EQ(image->Height(), fit.height);
            // Rules out a picture that matches its expected rectangle only because both have
            // shrunk to almost nothing.
            EXPECT_GT(image->Width(), 100.0f);
        }
    }
    WindowWidth = screenWidth;
    WindowHeight = screenHeight;
}

TEST(EditorNames, DockNameIsSplitOnceAndHeldForTheRun)
{
    const char* first = Editor::DockName(3);
    EXPECT_STREQ(first, "CONSOLE");
    // EXPECT_EQ on two char pointers compares addresses, not text, so this shows that no call
    // builds the name anew.
    for (int call = 0; call < 3; ++call) EXPECT_EQ(Editor::DockName(3), first) << "the same held text";
    EXPECT_STREQ(Editor::DockName(0), "INSPECTOR");
    EXPECT_STREQ(Editor::DockName(6), "GAMESCREEN");
}

TEST(EditorNames, NameTablesSplitACommaSeparatedLiteral)
{
    // Three commas make four names: empty ones keep their place, including the one after the last
    // comma.
    const NameTable table("a,,bc,");
    ASSERT_EQ(table.Size(), 4);
    EXPECT_STREQ(table[0], "a");
    EXPECT_STREQ(table[1], "");
    EXPECT_STREQ(table[2], "bc");
    EXPECT_STREQ(table[3], "");
    EXPECT_STREQ(table[4], "") << "outside the table";
    // An index past the end or below zero gives an empty text instead of null, so the result can
    // always be read as a string.
    EXPECT_STREQ(table[-1], "");
}

TEST(EditorWithoutGui, AnEditorThatWasNeverInitialisedTouchesNoGuiState)
{
    // What a script's Editor.new() would get if it made one of these.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    {
        Editor editor;
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
        EXPECT_FALSE(editor.TextFieldHasKeyboard());
        editor.Update();  // only timed
        editor.Shutdown();
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    }
    // Checked again outside the block, because the editor's destructor must not touch the GUI
    // either.
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    // Leaves no engine behind for the tests that run after this one.
    CoreEngine::DestroyEngine();
}
