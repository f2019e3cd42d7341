// The game started in this process with a real window and GL under Xvfb, as
// main starts it: which command lines bring the editor, F12, the views'
// pictures, the scene view's camera keys and the OS pointer.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/docks/Hierarchy.h"
#include "editor/inspector/Inspector.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/ResTexture.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/Json.h"
#include "engine/scene/ResourceManager.h"
#include "support/GlTestWindow.h"
#include "support/gui/GameSession.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/GuiQueries.h"
#include "support/gui/RedSpriteScene.h"
#include "support/InputDriver.h"

using namespace ENGINE;
using testsupport::GameSession;
using testsupport::GuiItem;

namespace {

bool HasDisplay()
{
    // An unset variable and an empty one both count as no display, so each test can skip before it
    // tries to open a window.
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// True as soon as one of the editor's windows was begun. It is not the opposite of AllDocksBegun:
// with half the docks up this gives true and that gives false. A plain run must therefore be
// checked with this one, an editor run with the other.
bool AnyDockBegun()
{
    if (testsupport::WindowBegun("##Editor")) return true;
    for (int i = 0; i < DockIndex::Count; ++i)
        if (testsupport::WindowBegun(Editor::DockName(i))) return true;
    return false;
}

// One missing dock, or a missing host window, makes this false. A false result alone does not show
// that the editor is hidden.
bool AllDocksBegun()
{
    for (int i = 0; i < DockIndex::Count; ++i)
        if (!testsupport::WindowBegun(Editor::DockName(i))) return false;
    return testsupport::WindowBegun("##Editor");
}

// A file that cannot be opened gives an empty text and no failure, which the layout test relies on
// when a plain run leaves no file behind. Binary mode keeps the line ends as they are on disk, so
// the result can be compared byte for byte.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the screen at a position found earlier. The item may be from a former frame, so two calls
// around a change compare the same screen point.
testsupport::Rgba CentreOf(const GameSession& session, const GuiItem& image)
{
    return session.ScreenPixel(int(image.CentreX()), int(image.CentreY()));
}

}  // namespace

TEST(EditorRun, OnlyTheEditorOptionShowsTheEditorAndOnlyThenDoesF12BringItBack)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const struct {
        std::vector<std::string> arguments;
        bool editor;
    } cases[] = {
        {{}, false},
        {{"--other"}, false},
        {{"--editor"}, true},
        {{"--other", "--editor"}, true},
    };
    // The session lives inside the loop body, so each command line gets a game of its own that has
    // ended before the next one starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string("no arguments") : c.arguments.back());
        GameSession session(c.arguments);
        ASSERT_TRUE(session.Started());
        // A plain pointer into the engine, usable as long as this case's session lives.
        GraphicManager* graphics = session.Engine()->m_graphicManager.get();
        session.Frame(3);
        EXPECT_EQ(graphics->m_gameFullscreen, !c.editor);
        // Both helpers are compared with the same flag. In an editor run the first demands every
        // window, in a plain run the second demands that there is none.
        EXPECT_EQ(AllDocksBegun(), c.editor);
        EXPECT_EQ(AnyDockBegun(), c.editor);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the OS pointer stays hidden";

        // As a tick of FULLSCREEN leaves it: the game alone.
        graphics->m_gameFullscreen = true;
        // With the flag forced on, all four cases reach the F12 step from the same state: no
        // editor window, whatever the command line was.
        session.Frame();
        EXPECT_FALSE(AnyDockBegun());

        // The key is down for one whole frame and up for the next, so the game sees a full tap.
        // The results are read after both frames, which also shows that the release does not undo
        // what the press did.
        testsupport::PressKey(VK::F12);
        session.Frame();
        testsupport::ReleaseKey(VK::F12);
        session.Frame();
        EXPECT_EQ(graphics->m_gameFullscreen, !c.editor) << "F12 brings the editor back in an --editor run only";
        EXPECT_EQ(AllDocksBegun(), c.editor);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    }
}

TEST(EditorRun, BothViewsShowTheSceneAndCtrlDMovesTheSceneViewOnly)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameSession session({"--editor"});
    ASSERT_TRUE(session.Started());
    // A red square at the world's centre.
    ASSERT_NE(testsupport::PlaceRedSprite(session, 0.0f, 0.0f, 0.6f), nullptr);
    // The driver runs the session's frames through a lambda that refers to the session. The
    // session must be declared first, so that it is destroyed last. With Input::Window the
    // driver's input goes through the window and not straight into the GUI.
    testsupport::GuiDriver gui([&] { session.Frame(); }, testsupport::GuiDriver::Input::Window);
    gui.Frame(4);

    const GuiItem* sceneView = gui.Find("FRAMEBUFFER", "Image");
    const GuiItem* gameView = gui.Find("GAMESCREEN", "Image");
    ASSERT_TRUE(sceneView && gameView);
    // Copies hold the two rectangles as they are now. They are needed again after further frames,
    // when what Find pointed at may have changed.
    const GuiItem scene = *sceneView;
    const GuiItem game = *gameView;
    EXPECT_TRUE(testsupport::Near(CentreOf(session, scene), testsupport::kRed, 8)) << "scene view";
    EXPECT_TRUE(testsupport::Near(CentreOf(session, game), testsupport::kRed, 8)) << "game view";
    // Around the square both show the black of the camera and the scene view's grey.
    EXPECT_FALSE(testsupport::Near(session.ScreenPixel(int(game.x0) + 3, int(game.y0) + 3), testsupport::kRed, 8));

    // Ctrl+D held: the scene view's camera moves right, 0.1 world units a frame.
    testsupport::PressKey(0xA2);  // left Ctrl
    testsupport::PressKey('D');
    gui.Frame(12);
    // Both keys go up before the last two frames, so the camera stands still when the pixels are
    // read.
    testsupport::ReleaseKey('D');
    testsupport::ReleaseKey(0xA2);
    gui.Frame(2);
    // Twelve frames of 0.1 would come to 1.2 units. The bound of 0.9 leaves room for a few frames
    // in which the keys had not yet taken effect.
    EXPECT_GT(session.Engine()->m_graphicManager->GetCameraController()->GetPositionX(), 0.9f);
    // The screen point is the one that was red before. A camera moving right shifts the square to
    // the left in its view, so the centre must now show something else.
    EXPECT_FALSE(testsupport::Near(CentreOf(session, scene), testsupport::kRed, 8))
        << "the square left the scene view's centre";
    EXPECT_TRUE(testsupport::Near(CentreOf(session, game), testsupport::kRed, 8)) << "the game view did not move";
}

TEST(EditorRun, TheDriversPointerReachesTheDocksThroughTheRealBackEnd)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameSession session({"--editor"});
    ASSERT_TRUE(session.Started());
    testsupport::GuiDriver gui([&] { session.Frame(); }, testsupport::GuiDriver::Input::Window);
    gui.Frame(2);
    ASSERT_TRUE(gui.Click("CONSOLE", "Error"));
    // Calling back() on an empty vector is undefined, so the test has to stop here if the click
    // added no entry.
    ASSERT_FALSE(EngineLog.empty());
    EXPECT_EQ(EngineLog.back(), "[Error 0] Default Error Message.");
    // The entry was added by a click inside a frame, and the dock needs later frames to draw it.
    gui.Frame(2);
    EXPECT_NE(gui.Find("CONSOLE", "[Error 0] Default Error Message."), nullptr);
}

TEST(EditorRun, TheEditorsPointerIsDrawnByTheGuiOnlyWhileItsWindowsShow)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameSession session({"--editor"});
    ASSERT_TRUE(session.Started());
    session.Frame(2);
    EXPECT_TRUE(ImGui::GetIO().MouseDrawCursor);
    // This flag keeps ImGui's SDL back end from changing the OS pointer. Without it the back end
    // would show the OS pointer again once MouseDrawCursor turns false, and the last check of this
    // test would fail.
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
    session.Engine()->m_graphicManager->m_gameFullscreen = true;
    session.Frame();
    EXPECT_FALSE(ImGui::GetIO().MouseDrawCursor);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST(EditorRun, OnlyARunWithTheEditorReadsAndWritesTheLayoutFile)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // A settings entry for a window that the editor does not have. Finding it in ImGui's memory
    // proves that the file was read, and finding it in the file afterwards proves that it was
    // carried over.
    const std::string marker = "[Window][Marker]\nPos=1,2\nSize=30,40\n\n";
    for (const bool editor : {false, true}) {
        for (const bool present : {false, true}) {
            SCOPED_TRACE(std::string(editor ? "--editor" : "plain") + (present ? ", a layout file" : ", none"));
            GameSession session(editor ? std::vector<std::string>{"--editor"} : std::vector<std::string>{});
            ASSERT_TRUE(session.Started());
            // In the session's working folder, where the game looks for it.
            if (present) std::ofstream("imgui.ini", std::ios::binary) << marker;
            // ImGui loads its layout file at the first new frame, so the file has to be in place
            // before this line. The temporary stream above is closed at the end of its statement,
            // which puts all bytes on disk in time.
            session.Frame(5);
            // Of the four combinations one may know the marker: an editor run with a file. A plain
            // run with a file must not, which shows that it did not read it.
            EXPECT_EQ(ImGui::FindWindowSettingsByID(ImHashStr("Marker")) != nullptr, editor && present);
            // ImGui saves the layout at shutdown at the latest, so the session is ended by hand
            // before the file is examined.
            session.End();
            // The file exists if the test put it there or the editor wrote it. A plain run that
            // started without one must not leave one.
            EXPECT_EQ(std::filesystem::exists("imgui.ini"), editor || present);
            const std::string written = ReadAll("imgui.ini");
            if (!editor && present) {
                EXPECT_EQ(written, marker) << "untouched";
            }
            if (editor) {
                EXPECT_NE(written.find("[Docking][Data]"), std::string::npos);
                // ImGui writes back the entries it read for windows that never appeared, so the
                // marker survives a run. Where no file was present it must be missing, so nothing
                // leaks in from the combination before.
                EXPECT_EQ(written.find("[Window][Marker]") != std::string::npos, present);
            }
        }
    }
}

TEST(EditorRun, TheDemoWindowWaitsBesideTheInspectorAndItsTabsCloseButtonClosesIt)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameSession session({"--editor"});
    ASSERT_TRUE(session.Started());
    testsupport::GuiDriver gui([&] { session.Frame(); }, testsupport::GuiDriver::Input::Window);
    gui.Frame(3);
    // The cast has no check at run time. It holds as long as this slot of the editor has an
    // Inspector in it.
    auto* inspector = static_cast<Inspector*>(session.Editor()->GetDock(DockIndex::Inspector));
    ASSERT_TRUE(inspector->demoWindowOpen);
    GuiItem tab;
    ASSERT_TRUE(testsupport::DockTabOf(kDemoWindowTitle, tab));
    EXPECT_FALSE(testsupport::FindGuiWindow(kDemoWindowTitle)->DockTabIsVisible) << "behind the inspector";

    // Its tab brings it to the front; the tab's close button closes it.
    gui.ClickAt(tab.CentreX(), tab.CentreY());
    gui.Frame();
    EXPECT_TRUE(testsupport::FindGuiWindow(kDemoWindowTitle)->DockTabIsVisible);
    EXPECT_FALSE(testsupport::FindGuiWindow("INSPECTOR")->DockTabIsVisible);
    // The tab is measured again because coming to the front may change its rectangle, and the
    // close button's position is worked out from it.
    ASSERT_TRUE(testsupport::DockTabOf(kDemoWindowTitle, tab));
    float x = 0.0f, y = 0.0f;
    testsupport::TabCloseButton(tab, x, y);
    gui.ClickAt(x, y);
    gui.Frame(2);
    EXPECT_FALSE(inspector->demoWindowOpen);
    EXPECT_FALSE(testsupport::WindowBegun(kDemoWindowTitle));
    EXPECT_TRUE(testsupport::FindGuiWindow("INSPECTOR")->DockTabIsVisible) << "the inspector is in front again";
    // Ten more frames show that nothing opens the window again after the close.
    gui.Frame(10);
    EXPECT_FALSE(testsupport::WindowBegun(kDemoWindowTitle)) << "closed for the rest of the run";
}

TEST(EditorRun, KeysTappedWithinOneFrameAllArrive)
{
    if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GameSession session({"--editor"});
    ASSERT_TRUE(session.Started());
    EntityManager* entities = session.Engine()->m_entityManager.get();
    entities->CreateEntity();  // entity 0, which Delete keeps, may be free
    Entity* target = entities->CreateEntity();
    // The test needs an entity that Delete may remove, and id 0 is kept. The entity created just
    // before takes that id if it is still free.
    ASSERT_NE(target->GetId(), 0);
    target->SetName("Tapped");
    // The selection is a global that outlives this test, hence the reset to 0 in the last line.
    SelectedEntityId = target->GetId();
    testsupport::GuiDriver gui([&] { session.Frame(); }, testsupport::GuiDriver::Input::Window);
    gui.Frame(3);
    auto* inspector = static_cast<Inspector*>(session.Editor()->GetDock(DockIndex::Inspector));

    // Twenty letters, each pressed, typed and released between two frames, as
    // a quick typist's taps reach the window.
    ASSERT_TRUE(gui.Click("INSPECTOR", "##tagInput "));
    const std::string letters = "abcdefghijklmnopqrst";
    for (const char letter : letters) {
        // SDL numbers the letter scancodes in alphabetical order without gaps, so the offset from
        // 'a' gives the key: 't' is SDL_SCANCODE_A + 19.
        const auto key = SDL_Scancode(SDL_SCANCODE_A + (letter - 'a'));
        testsupport::PushKeyEvent(key, true);
        testsupport::PushTextEvent(std::string(1, letter));
        testsupport::PushKeyEvent(key, false);
        gui.Frame();
    }
    // ImGui may spread queued input over several frames, so the last letters need some frames more
    // before the buffer is compared.
    gui.Frame(2);
    EXPECT_STREQ(inspector->tagBuffer, letters.c_str());
    // Twenty Backspace taps, one a frame: the GUI takes each press and release
    // in turn, none is lost.
    for (std::size_t tap = 0; tap < letters.size(); ++tap) {
        testsupport::PushKeyEvent(SDL_SCANCODE_BACKSPACE, true);
        testsupport::PushKeyEvent(SDL_SCANCODE_BACKSPACE, false);
        gui.Frame();
    }
    // A press and a release of one key queued together are taken in separate frames, so twenty
    // taps need about forty. The loop ran twenty and these are twenty-five more, which makes
    // forty-five.
    gui.Frame(int(letters.size()) + 5);
    EXPECT_STREQ(inspector->tagBuffer, "");

    // A Delete tap in one frame deletes the highlighted entity.
    ASSERT_TRUE(gui.Click("HIERARCHY", "Tapped"));
    auto* hierarchy = static_cast<Hierarchy*>(session.Editor()->GetDock(DockIndex::Hierarchy));
    // Comparing with a whole vector demands that this entity is the sole selection, so the Delete
    // below cannot hit another one.
    ASSERT_EQ(hierarchy->Selection(), std::vector<int>{target->GetId()});
    testsupport::PushKeyEvent(SDL_SCANCODE_DELETE, true);
    testsupport::PushKeyEvent(SDL_SCANCODE_DELETE, false);
    gui.Frame(3);
    // Read through the old pointer, so the check relies on the entity object still existing after
    // its deletion, merely inactive.
    EXPECT_FALSE(target->IsActive());
    SelectedEntityId = 0;
}
