// The game started in this process with a real window and GL under Xvfb, as
// main starts it: which command lines bring the editor, F12, the views'
// pictures, the scene view's camera keys and the OS pointer.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/RedSpriteScene.h"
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
#include "support/InputDriver.h"

using namespace ENGINE;
using testsupport::GameSession;
using testsupport::GuiItem;

namespace {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool AnyDockBegun()
{
    if (testsupport::WindowBegun("##Editor")) return true;
    for (int i = 0; i < DockIndex::Count; ++i)
        if (testsupport::WindowBegun(Editor::DockName(i))) return true;
    return false;
}

bool AllDocksBegun()
{
    for (int i = 0; i < DockIndex::Count; ++i)
        if (!testsupport::WindowBegun(Editor::DockName(i))) return false;
    return testsupport::WindowBegun("##Editor");
}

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string("no arguments") : c.arguments.back());
        GameSession session(c.arguments);
        ASSERT_TRUE(session.Started());
        GraphicManager* graphics = session.Engine()->m_graphicManager.get();
        session.Frame(3);
        EXPECT_EQ(graphics->m_gameFullscreen, !c.editor);
        EXPECT_EQ(AllDocksBegun(), c.editor);
        EXPECT_EQ(AnyDockBegun(), c.editor);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the OS pointer stays hidden";

        // As a tick of FULLSCREEN leaves it: the game alone.
        graphics->m_gameFullscreen = true;
        session.Frame();
        EXPECT_FALSE(AnyDockBegun());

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
    testsupport::GuiDriver gui([&] { session.Frame(); }, testsupport::GuiDriver::Input::Window);
    gui.Frame(4);

    const GuiItem* sceneView = gui.Find("FRAMEBUFFER", "Image");
    const GuiItem* gameView = gui.Find("GAMESCREEN", "Image");
    ASSERT_TRUE(sceneView && gameView);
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
    testsupport::ReleaseKey('D');
    testsupport::ReleaseKey(0xA2);
    gui.Frame(2);
    EXPECT_GT(session.Engine()->m_graphicManager->GetCameraController()->GetPositionX(), 0.9f);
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
    ASSERT_FALSE(EngineLog.empty());
    EXPECT_EQ(EngineLog.back(), "[Error 0] Default Error Message.");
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
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
    session.Engine()->m_graphicManager->m_gameFullscreen = true;
    session.Frame();
    EXPECT_FALSE(ImGui::GetIO().MouseDrawCursor);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}
