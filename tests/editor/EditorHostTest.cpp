// The editor's host, headless: which windows a frame begins, in what order,
// with what flags and where the dock space puts them, the layout file, and
// what every frame does whatever is shown.
#include "editor/Editor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "editor/docks/Framebuffer.h"
#include "editor/docks/GameScreenBuffer.h"
#include "editor/inspector/Inspector.h"
#include "editor/NameTable.h"
#include "editor/docks/SceneImage.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/GraphicManager.h"
#include "support/GlTestWindow.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/GuiQueries.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using testsupport::FindGuiWindow;
using testsupport::WindowBegun;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are on disk, so comparing a file before and after a run
// is exact. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An editor drawn headless in a GUI context of its own, its layout file in a
// scratch folder ("" for none).
struct HeadlessEditor {
    // Clears the full-screen flag on the shared graphics manager, so the docks show by default. A
    // test that wants the game alone has to set the flag after making this object, or it is
    // overwritten here.
    explicit HeadlessEditor(float width, float height, const std::string& layout = "") : gui(width, height)
    {
        editor.layoutFile = layout;
        editor.CreateDocks();
        CoreEngine::GetEngine()->m_graphicManager->m_gameFullscreen = false;
    }
    // Shutdown runs before the members are destroyed, while the GUI context still exists. Tests
    // that check the saved layout let the editor go out of scope first and read the file after
    // that.
    ~HeadlessEditor() { editor.Shutdown(); }

    // Declared before the editor, so the GUI context is made first and destroyed last.
    testsupport::HeadlessGui gui;
    Editor editor;
};

// Gives each test a new engine, an empty log and a 1920 x 1080 window size. The log is global and
// searched by Logged, so lines left by an earlier test could decide a later one.
class EditorHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoreEngine::DestroyEngine();
        EngineLog.clear();
        graphics = CoreEngine::GetEngine()->m_graphicManager.get();
        // The window size lives in globals that outlast the test, so the old values are kept here
        // for TearDown to put back.
        screenWidth = WindowWidth;
        screenHeight = WindowHeight;
        WindowWidth = 1920;
        WindowHeight = 1080;
    }
    void TearDown() override
    {
        CoreEngine::DestroyEngine();
        EngineLog.clear();
        WindowWidth = screenWidth;
        WindowHeight = screenHeight;
    }

    // Points into the engine made in SetUp and is not owned; it is good until TearDown destroys
    // that engine.
    GraphicManager* graphics = nullptr;
    // Has to stay above layoutPath, whose initialiser calls OsPath on it: members are built in the
    // order they are declared.
    testsupport::GlScratchDir scratch{"layout"};
    const std::string layoutPath = scratch.OsPath() + "/imgui.ini";

private:
    int screenWidth = 0;
    int screenHeight = 0;
};

// Matches a whole log line, not a part of one.
bool Logged(const std::string& line) { return std::find(EngineLog.begin(), EngineLog.end(), line) != EngineLog.end(); }

// Has to equal the editor's message character for character. If the two drift apart, the tests
// that expect this line fail, but those that expect its absence go on passing without checking
// anything.
constexpr const char* kLaidOutAfresh =
    "The editor layout left a dock too small to use: the docks are back in their first places.";

// ImVec2 has no comparison of its own.
std::pair<float, float> XY(const ImVec2& v) { return {v.x, v.y}; }

// Null means either that there is no such window or that it is not docked. Check for null before
// comparing two nodes, since two nulls would count as the same node.
ImGuiDockNode* NodeOf(const char* title)
{
    const ImGuiWindow* window = FindGuiWindow(title);
    return window ? window->DockNode : nullptr;
}

// Presses at from, moves in steps to to, rests there and lets go.
void DragAcross(testsupport::GuiDriver& driver, ImVec2 from, ImVec2 to)
{
    // One frame with the pointer at rest comes before the press, so the GUI already knows what is
    // hovered when the button goes down.
    driver.MoveMouse(from.x, from.y);
    driver.Frame();
    driver.SetButton(0, true);
    driver.Frame();
    // Dragging from x = 100 to x = 900 visits 200, 300 and so on, and the last step has t = 1,
    // which lands on the target. A single jump would give the GUI no frames in which to follow the
    // drag.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const float t = float(step) / float(kSteps);
        driver.MoveMouse(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        driver.Frame();
    }
    // The pointer rests on the target before the release, and the frames after it let the new
    // docking take effect before the caller looks.
    driver.Frame(2);
    driver.SetButton(0, false);
    driver.Frame(2);
}

// Each dock's window covers its first-layout tile, give or take the dock
// space's splitters (2 pixels) and rounding.
void ExpectTheFirstLayout(int width, int height)
{
    const auto tiles = EditorLayout(width, height);
    for (int i = 0; i < DockIndex::Count; ++i) {
        SCOPED_TRACE(Editor::DockName(i));
        const ImGuiWindow* window = FindGuiWindow(Editor::DockName(i));
        // A failed ASSERT here leaves only this helper; the test that called it carries on.
        ASSERT_NE(window, nullptr);
        EXPECT_NEAR(window->Pos.x, float(tiles[i].x0), 3.0f);
        EXPECT_NEAR(window->Pos.y, float(tiles[i].y0), 3.0f);
        EXPECT_NEAR(window->Pos.x + window->Size.x, float(tiles[i].x1), 3.0f);
        EXPECT_NEAR(window->Pos.y + window->Size.y, float(tiles[i].y1), 3.0f);
    }
}

}  // namespace

TEST(EditorInit, TurnsDockingOnAndLeavesViewportsAndTheLibrarysOwnLayoutFileOff)
{
    {
        // Uses Init, unlike the fixture's tests, which call CreateDocks in a GUI context made by
        // HeadlessGui.
        Editor editor;
        editor.Init();
        ASSERT_NE(ImGui::GetCurrentContext(), nullptr);
        const ImGuiIO& io = ImGui::GetIO();
        EXPECT_TRUE(io.ConfigFlags & ImGuiConfigFlags_DockingEnable);
        EXPECT_FALSE(io.ConfigFlags & ImGuiConfigFlags_ViewportsEnable);
        // With a null IniFilename, ImGui neither loads nor saves settings by itself.
        EXPECT_EQ(io.IniFilename, nullptr) << "the editor reads and writes the layout itself";
        EXPECT_EQ(editor.layoutFile, "imgui.ini");
        editor.Shutdown();
    }
    // The current context is global, and the test of an editor without a GUI asserts that there is
    // none.
    ImGui::SetCurrentContext(nullptr);
    CoreEngine::DestroyEngine();
}

TEST_F(EditorHost, BeginsTheHostItsDockSpaceAndTheSevenDocksInOrderWithTheirFlags)
{
    HeadlessEditor e(1920.0f, 1080.0f);
    e.editor.Update();

    ImGuiWindow* host = FindGuiWindow("##Editor");
    ASSERT_TRUE(host && host->Active);
    // Masked before comparing, so these four flags must all be set while others may be present as
    // well.
    constexpr ImGuiWindowFlags kHost = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus;
    EXPECT_EQ(host->Flags & kHost, kHost);

    // The dock space is "Dockspace" inside the host.
    const ImGuiID dockspace = host->GetID("Dockspace");
    // ImGui hashes a label with the id of the window it is used in, so the same text outside the
    // host would give another id.
    EXPECT_EQ(Editor::DockspaceId(), dockspace);
    const ImGuiDockNode* root = ImGui::DockBuilderGetNode(dockspace);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsDockSpace());

    // Rows follow DockIndex order. The loop below runs to DockIndex::Count, so a new dock needs a
    // row here, or the loop reads past the end of the table.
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
    // ImGui numbers windows as they are begun in a frame. A strict rise from the host through each
    // dock therefore proves the order, and not just that all of them were begun.
    int previousOrder = host->BeginOrderWithinContext;
    for (int i = 0; i < DockIndex::Count; ++i) {
        SCOPED_TRACE(docks[i].title);
        EXPECT_STREQ(Editor::DockName(i), docks[i].title);
        EXPECT_EQ(Editor::DockFlags(i), docks[i].flags);
        const ImGuiWindow* window = FindGuiWindow(docks[i].title);
        ASSERT_TRUE(window && window->Active);
        EXPECT_GT(window->BeginOrderWithinContext, previousOrder);
        previousOrder = window->BeginOrderWithinContext;
        EXPECT_EQ(window->Flags & docks[i].flags, docks[i].flags);
        // Nothing pins it: the user moves, folds and docks it where they like.
        EXPECT_FALSE(window->Flags & (ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                      ImGuiWindowFlags_NoDocking | ImGuiWindowFlags_NoSavedSettings));
        EXPECT_FALSE(window->HasCloseButton) << "no close button";
        ASSERT_NE(window->DockNode, nullptr) << "docked";
        // The docks sit in different nodes, so it is the root of each node that must be the
        // editor's dock space.
        EXPECT_EQ(ImGui::DockNodeGetRootNode(window->DockNode), root);
    }
    EXPECT_TRUE(ImGui::GetIO().MouseDrawCursor) << "the GUI draws its own pointer over its windows";
}

TEST_F(EditorHost, TheFirstLayoutSplitsTheScreenAsTheTilesWithTheSceneViewInTheCentre)
{
    // Two 16:9 displays and one 4:3, so the tiles are checked at another shape as well as at
    // another size.
    for (const ImVec2 display : {ImVec2(1920.0f, 1080.0f), ImVec2(1280.0f, 720.0f), ImVec2(1024.0f, 768.0f)}) {
        SCOPED_TRACE(std::to_string(int(display.x)) + " x " + std::to_string(int(display.y)));
        HeadlessEditor e(display.x, display.y);
        testsupport::GuiDriver driver([&] { e.editor.Update(); });
        driver.Frame(2);
        ExpectTheFirstLayout(int(display.x), int(display.y));
        ASSERT_NE(NodeOf("FRAMEBUFFER"), nullptr);
        EXPECT_TRUE(NodeOf("FRAMEBUFFER")->IsCentralNode());

        // The demonstration window waits as a tab behind the inspector.
        ASSERT_NE(NodeOf(kDemoWindowTitle), nullptr);
        // Sharing a node makes the two windows tabs of one dock; the visibility checks then tell
        // which of them is in front.
        EXPECT_EQ(NodeOf(kDemoWindowTitle), NodeOf("INSPECTOR"));
        EXPECT_TRUE(FindGuiWindow("INSPECTOR")->DockTabIsVisible);
        EXPECT_FALSE(FindGuiWindow(kDemoWindowTitle)->DockTabIsVisible);
    }
}

TEST_F(EditorHost, TheHostCoversTheDisplayEveryFrameAndTheDocksFollowIt)
{
    HeadlessEditor e(1920.0f, 1080.0f);
    e.editor.Update();
    // Moves and shrinks the host behind the editor's back. A single Update has to undo both, which
    // shows that the place is set every frame and not only on the first.
    ImGui::SetWindowPos("##Editor", ImVec2(200.0f, 100.0f));
    ImGui::SetWindowSize("##Editor", ImVec2(300.0f, 300.0f));
    e.editor.Update();
    const ImGuiWindow* host = FindGuiWindow("##Editor");
    EXPECT_EQ(XY(host->Pos), XY(ImVec2(0.0f, 0.0f)));
    EXPECT_EQ(XY(host->Size), XY(ImVec2(1920.0f, 1080.0f)));

    // A window at 80 % of the screen: the host and the docks follow the
    // display in the same proportions, so the edge docks stay inside it.
    e.gui.SetDisplaySize(1536.0f, 864.0f);
    e.editor.Update();
    e.editor.Update();
    EXPECT_EQ(XY(host->Size), XY(ImVec2(1536.0f, 864.0f)));
    const ImGuiWindow* inspector = FindGuiWindow("INSPECTOR");
    // The inspector ends at the display's own lower right corner, with no splitter beyond it, so
    // the tolerance is 1 pixel where the tile check allows 3.
    EXPECT_NEAR(inspector->Pos.x + inspector->Size.x, 1536.0f, 1.0f);
    EXPECT_NEAR(inspector->Pos.y + inspector->Size.y, 864.0f, 1.0f);
    ExpectTheFirstLayout(1536, 864);
}

TEST_F(EditorHost, WithTheGameAloneNoWindowIsBegunButEveryFrameRendersAndIsTimed)
{
    HeadlessEditor e(1920.0f, 1080.0f);
    graphics->m_gameFullscreen = true;
    EngineTime* time = EngineTime::GetInstance();
    for (int frame = 0; frame < 3; ++frame) {
        // No measured time is negative, so a value of 0 or more afterwards shows that this Update
        // stored one, even if the frame was too short to measure.
        time->Timing("Editor") = -1;
        const int frames = ImGui::GetFrameCount();
        e.editor.Update();
        EXPECT_GE(time->Timing("Editor"), 0) << "the editor's time is stored every frame";
        EXPECT_EQ(ImGui::GetFrameCount(), frames + 1);
        ASSERT_NE(ImGui::GetDrawData(), nullptr);
        // Valid draw data with no command lists means the frame was rendered but held nothing to
        // draw.
        EXPECT_TRUE(ImGui::GetDrawData()->Valid);
        EXPECT_EQ(ImGui::GetDrawData()->CmdListsCount, 0);
        EXPECT_FALSE(WindowBegun("##Editor"));
        for (int i = 0; i < DockIndex::Count; ++i) EXPECT_FALSE(WindowBegun(Editor::DockName(i))) << i;
        EXPECT_FALSE(ImGui::GetIO().MouseDrawCursor);
    }

    // The same editor goes on, so this also shows that the docks return on the next frame after
    // the game leaves full screen.
    graphics->m_gameFullscreen = false;
    time->Timing("Editor") = -1;
    e.editor.Update();
    EXPECT_GE(time->Timing("Editor"), 0);
    EXPECT_TRUE(WindowBegun("CONSOLE"));
}

TEST_F(EditorHost, TheLayoutFileIsReadAndWrittenOnlyOnceTheDocksHaveShown)
{
    // A file that is no layout at all: reading it would dock nothing, but a
    // write would replace it.
    {
        std::ofstream(layoutPath) << "[Window][Elsewhere]\nPos=1,2\nSize=30,40\n";
    }
    {
        HeadlessEditor e(1920.0f, 1080.0f, layoutPath);
        graphics->m_gameFullscreen = true;
        // ImGui waits for IniSavingRate, 5 seconds by default, before it asks for changed settings
        // to be saved. At 60 frames a second, 400 frames would be about 6.7 seconds.
        for (int frame = 0; frame < 400; ++frame) e.editor.Update();  // past the library's saving delay
        // ImGui keeps an entry for each window section it has read, even if no such window is ever
        // begun. Finding the entry, or not, thus tells whether the file was loaded.
        EXPECT_EQ(ImGui::FindWindowSettingsByID(ImHashStr("Elsewhere")), nullptr) << "not read";
    }
    EXPECT_EQ(ReadAll(layoutPath), "[Window][Elsewhere]\nPos=1,2\nSize=30,40\n") << "not written";

    {
        HeadlessEditor e(1920.0f, 1080.0f, layoutPath);
        e.editor.Update();
        EXPECT_NE(ImGui::FindWindowSettingsByID(ImHashStr("Elsewhere")), nullptr) << "read before the first frame";
    }
    // Read after the block, once the editor has shut down. The foreign section must survive next
    // to the new ones, so saving adds to what was read and does not start from nothing.
    const std::string written = ReadAll(layoutPath);
    EXPECT_NE(written.find("[Window][Elsewhere]"), std::string::npos) << "what the library keeps stays";
    EXPECT_NE(written.find("[Window][CONSOLE]"), std::string::npos);
    EXPECT_NE(written.find("[Docking][Data]"), std::string::npos);
    EXPECT_FALSE(fs::exists(layoutPath + ".tmp"));
}

TEST_F(EditorHost, ADockDraggedOntoAnotherBecomesATabThereAndTheLayoutFileKeepsIt)
{
    {
        HeadlessEditor e(1920.0f, 1080.0f, layoutPath);
        testsupport::GuiDriver driver([&] { e.editor.Update(); });
        driver.Frame(3);
        // The two docks have to start apart, or the check after the drag would hold without any
        // drag.
        ASSERT_NE(NodeOf("CONSOLE"), NodeOf("HIERARCHY"));
        testsupport::GuiItem tab;
        ASSERT_TRUE(testsupport::DockTabOf("CONSOLE", tab));
        const ImGuiDockNode* target = NodeOf("HIERARCHY");
        // Onto the middle of the hierarchy, where the dock-as-a-tab target shows.
        DragAcross(driver, ImVec2(tab.CentreX(), tab.CentreY()),
                   ImVec2(target->Pos.x + target->Size.x / 2, target->Pos.y + target->Size.y / 2));
        ASSERT_NE(NodeOf("CONSOLE"), nullptr);
        EXPECT_EQ(NodeOf("CONSOLE"), NodeOf("HIERARCHY")) << "docked as a tab beside the hierarchy";
        EXPECT_TRUE(FindGuiWindow("CONSOLE")->DockTabIsVisible) << "the dropped tab shows";
    }

    // The next run reads it back.
    HeadlessEditor e(1920.0f, 1080.0f, layoutPath);
    // The first editor is gone by now, so a shared node here can only come from the file.
    testsupport::GuiDriver driver([&] { e.editor.Update(); });
    driver.Frame(3);
    ASSERT_NE(NodeOf("CONSOLE"), nullptr);
    EXPECT_EQ(NodeOf("CONSOLE"), NodeOf("HIERARCHY"));
    // Two docks sharing one node is a usable layout, and must not be mistaken for one with a dock
    // that is too small.
    EXPECT_FALSE(Logged(kLaidOutAfresh));
}

TEST_F(EditorHost, ALayoutSavedAtOneDisplaySizeKeepsItsProportionsAtAnother)
{
    {
        HeadlessEditor saved(1920.0f, 1080.0f, layoutPath);
        saved.editor.Update();
    }
    ASSERT_TRUE(fs::exists(layoutPath));
    const std::string layout = ReadAll(layoutPath);
    // One larger and three smaller displays, in shapes from 5:4 to 16:9, so width and height are
    // scaled by different factors in some passes.
    for (const ImVec2 display :
         {ImVec2(1280.0f, 1024.0f), ImVec2(1024.0f, 768.0f), ImVec2(800.0f, 600.0f), ImVec2(2560.0f, 1440.0f)}) {
        SCOPED_TRACE(std::to_string(int(display.x)) + " x " + std::to_string(int(display.y)));
        {
            // Puts the 1920 x 1080 layout back before each pass. The editor of the pass before may
            // have saved its own, and the next would then start from an already scaled file.
            std::ofstream(layoutPath, std::ios::binary) << layout;
        }
        HeadlessEditor e(display.x, display.y, layoutPath);
        testsupport::GuiDriver driver([&] { e.editor.Update(); });
        driver.Frame(3);
        ExpectTheFirstLayout(int(display.x), int(display.y));
        EXPECT_FALSE(Logged(kLaidOutAfresh)) << "scaled, not laid out afresh";
        EXPECT_NE(driver.Find("FRAMEBUFFER", "Image"), nullptr);
    }
}

TEST_F(EditorHost, ALayoutThatLeavesADockTooSmallToUseIsLaidOutAfresh)
{
    {
        HeadlessEditor saved(1920.0f, 1080.0f, layoutPath);
        saved.editor.Update();
        // The game view takes nearly all the upper row: the scene view, the
        // central node, keeps only what the library leaves it.
        ImGuiDockNode* game = NodeOf("GAMESCREEN");
        ASSERT_NE(game, nullptr);
        // Widens the game view to 1000 pixels at the cost of its neighbour. The two updates apply
        // this, and the assertion after them confirms that the scene view really is under 60
        // pixels wide before the second editor relies on it.
        ImGui::DockBuilderSetNodeSize(game->ID, ImVec2(1000.0f, game->Size.y));
        saved.editor.Update();
        saved.editor.Update();
        ASSERT_LT(FindGuiWindow("FRAMEBUFFER")->Size.x, 60.0f);
    }
    // Scaled to a smaller display it would be narrower still.
    HeadlessEditor e(1280.0f, 1024.0f, layoutPath);
    testsupport::GuiDriver driver([&] { e.editor.Update(); });
    // Leaves the editor some frames to load the file, find the cramped dock and lay everything out
    // again.
    driver.Frame(4);
    ExpectTheFirstLayout(1280, 1024);
    EXPECT_TRUE(Logged(kLaidOutAfresh));
}

TEST_F(EditorHost, AnAbsurdlyLargeLayoutFileIsNeitherReadNorWritten)
{
    // Far more window entries than any layout has; the library's reader would
    // take seconds over it.
    {
        std::ofstream out(layoutPath, std::ios::binary);
        // tellp gives the bytes written so far, so the loop ends with the first entry that crosses
        // the limit. The file is too large by less than one entry, which tests close to the
        // boundary.
        for (int i = 0; out.tellp() <= std::streamoff(Editor::kLayoutFileLimit); ++i)
            out << "[Window][W" << i << "]\nPos=1,1\nSize=9,9\n\n";
    }
    // Taken from the disk because the log message below quotes the exact byte count.
    const auto size = fs::file_size(layoutPath);
    const std::string before = ReadAll(layoutPath);
    {
        HeadlessEditor e(1920.0f, 1080.0f, layoutPath);
        for (int frame = 0; frame < 3; ++frame) e.editor.Update();
        // W0 is the first entry in the file, so even a reader that gave up early would have left
        // it behind.
        EXPECT_EQ(ImGui::FindWindowSettingsByID(ImHashStr("W0")), nullptr);
        ExpectTheFirstLayout(1920, 1080);
        EXPECT_TRUE(Logged("The editor layout " + layoutPath + " is " + std::to_string(size) +
                           " bytes, too large to be a layout: it is neither read nor written this run; "
                           "delete it to keep a layout again."));
    }
    EXPECT_EQ(ReadAll(layoutPath), before);
}

TEST_F(EditorHost, DocksAreMadeInIndexOrderAndTheFileManagerStartsInAssets)
{
    Editor editor;
    // Starts in another folder, so that finding Assets afterwards shows CreateDocks moved there.
    FileSystem::GetInstance()->SetCurrentFolder("Assets\\Scene");
    ASSERT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), "Assets\\Scene");
    editor.CreateDocks();
    EXPECT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), "Assets");
    for (int i = 0; i < DockIndex::Count; ++i) {
        ASSERT_NE(editor.GetDock(i), nullptr) << i;
        EXPECT_TRUE(editor.GetDock(i)->open) << i;
    }
    EXPECT_NE(dynamic_cast<Inspector*>(editor.GetDock(DockIndex::Inspector)), nullptr);
    EXPECT_TRUE(static_cast<Inspector*>(editor.GetDock(DockIndex::Inspector))->demoWindowOpen);
    EXPECT_TRUE(editor.enabled);
    // Count is one past the last dock, and asking for it gives null.
    EXPECT_EQ(editor.GetDock(DockIndex::Count), nullptr);

    editor.Shutdown();
    for (int i = 0; i < DockIndex::Count; ++i) EXPECT_EQ(editor.GetDock(i), nullptr) << i;
}

TEST_F(EditorHost, BothViewsFitTheirPictureToTheScreensShapeAsTheirDockChanges)
{
    HeadlessEditor e(1920.0f, 1080.0f);
    testsupport::GuiDriver driver([&] { e.editor.Update(); });
    // The shapes run from wide, 16:9, through 5:4 to upright, 4:5, so the picture has to be fitted
    // both by height and by width.
    for (const ImVec2 display : {ImVec2(1920.0f, 1080.0f), ImVec2(1280.0f, 1024.0f), ImVec2(800.0f, 1000.0f)}) {
        e.gui.SetDisplaySize(display.x, display.y);
        driver.Frame(2);
        for (const char* view : {"FRAMEBUFFER", "GAMESCREEN"}) {
            SCOPED_TRACE(std::string(view) + " at " + std::to_string(int(display.x)));
            const ImGuiWindow* window = FindGuiWindow(view);
            const testsupport::GuiItem* image = driver.Find(view, "Image");
            ASSERT_TRUE(window && image);
            // Each view says where it fitted its picture; the game view's is its
            // window's first item, at the window's cursor start.
            const SceneImageRect fit =
                std::string(view) == "FRAMEBUFFER"
                    ? static_cast<const Framebuffer*>(e.editor.GetDock(DockIndex::Framebuffer))->ImageRect()
                    : static_cast<const GameScreenBuffer*>(e.editor.GetDock(DockIndex::GameScreen))->ImageRect();
            if (std::string(view) == "GAMESCREEN") {
                // FitSceneImage works in coordinates relative to the window, so the window's
                // position is taken off the cursor start. The 16:9 shape is that of the 1920 x
                // 1080 set by the fixture.
                const SceneImageRect expected = FitSceneImage(window->DC.CursorStartPos.x - window->Pos.x,
                                                              window->DC.CursorStartPos.y - window->Pos.y,
                                                              window->Size.x, window->Size.y, 16.0f / 9.0f);
                EXPECT_FLOAT_EQ(fit.x, expected.x);
                EXPECT_FLOAT_EQ(fit.width, expected.width);
            }
            // The driver reports items in screen coordinates and the view reports its picture
            // relative to the window, hence the added position.
            EXPECT_FLOAT_EQ(image->x0, window->Pos.x + fit.x);
            EXPECT_FLOAT_EQ(image->y0, window->Pos.y + fit.y);
            EXPECT_FLOAT_EQ(image->Width(), fit.width);
            EXPECT_FLOAT_EQ(image->Height(), fit.height);
            // Two empty rectangles would pass the comparisons above, so the picture must also have
            // a real width.
            EXPECT_GT(image->Width(), 100.0f);
        }
    }
}

TEST(EditorNames, DockNameIsSplitOnceAndHeldForTheRun)
{
    const char* first = Editor::DockName(3);
    EXPECT_STREQ(first, "CONSOLE");
    // EXPECT_EQ on two char pointers compares addresses, not text. Equal addresses show that the
    // name is not built anew on each call.
    for (int call = 0; call < 3; ++call) EXPECT_EQ(Editor::DockName(3), first) << "the same held text";
    EXPECT_STREQ(Editor::DockName(0), "INSPECTOR");
    EXPECT_STREQ(Editor::DockName(6), "GAMESCREEN");
}

TEST(EditorNames, NameTablesSplitACommaSeparatedLiteral)
{
    // Three commas make four names: the doubled comma gives an empty one in the middle, and the
    // last comma an empty one at the end.
    const NameTable table("a,,bc,");
    ASSERT_EQ(table.Size(), 4);
    EXPECT_STREQ(table[0], "a");
    EXPECT_STREQ(table[1], "");
    EXPECT_STREQ(table[2], "bc");
    EXPECT_STREQ(table[3], "");
    // An index past either end gives an empty string and not null, so the result can be used as
    // text without a check.
    EXPECT_STREQ(table[4], "") << "outside the table";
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
        // Update and Shutdown must both cope with an editor that has neither docks nor a GUI
        // context.
        editor.Update();  // only timed
        editor.Shutdown();
        EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    }
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    CoreEngine::DestroyEngine();
}
