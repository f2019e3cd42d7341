// The scene view in the game started with a real window and GL under Xvfb: the
// gizmo sits on the selected sprite whatever the camera does, and its drags
// move, turn and scale the entity's transform one frame late; FULLSCREEN
// leaves the game alone in the window.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor/Editor.h"
#include "editor/docks/Framebuffer.h"
#include "editor/docks/GameScreenBuffer.h"
#include "editor/docks/Gizmo.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OffscreenTarget.h"
#include "engine/graphics/ResTexture.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/Json.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "support/GlTestWindow.h"
#include "support/gui/GameSession.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/GuiQueries.h"
#include "support/gui/RedSpriteScene.h"
#include "support/InputDriver.h"

using namespace ENGINE;
using testsupport::GameSession;
using testsupport::GuiDriver;
using testsupport::GuiItem;

namespace {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

class SceneViewRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        session = std::make_unique<GameSession>(std::vector<std::string>{"--editor"});
        ASSERT_TRUE(session->Started());
        gui = std::make_unique<GuiDriver>([this] { session->Frame(); }, GuiDriver::Input::Window);
        PlaceRedSprite();
        GizmoMode = 0;
        gui->Frame(4);
        dock = static_cast<Framebuffer*>(session->Editor()->GetDock(DockIndex::Framebuffer));
        // Whatever the display (down to 1024 x 768): the game view goes into
        // a tab beside the hierarchy, leaving the scene view the upper row for
        // its play row and picture, and the scene view looks at the sprite, so
        // the gizmo's handles (60 pixels long) lie inside the picture.
        const ImGuiWindow* hierarchy = testsupport::FindGuiWindow("HIERARCHY");
        ASSERT_TRUE(hierarchy && hierarchy->DockNode);
        ImGui::DockBuilderDockWindow("GAMESCREEN", hierarchy->DockNode->ID);
        session->Engine()->m_graphicManager->GetCameraController()->SetPosition(1.0f, 0.5f, 0.0f);
        gui->Frame(3);
    }
    void TearDown() override
    {
        GizmoMode = 0;
        SelectedEntityId = 0;
        gui.reset();
        session.reset();
    }

    // A red sprite at (1, 0.5), selected; the game camera on entity 0 at the
    // origin, black.
    void PlaceRedSprite()
    {
        sprite = testsupport::PlaceRedSprite(*session, 1.0f, 0.5f, 0.4f);
        ASSERT_NE(sprite, nullptr);
        SelectedEntityId = sprite->GetId();
    }

    const glm::mat4& ViewProjection() const
    {
        return session->Engine()->m_graphicManager->GetCameraController()->GetCamera().GetViewProjection();
    }
    GizmoRect ImageRect() const
    {
        const GuiItem* image = gui->Find("FRAMEBUFFER", "Image");
        if (!image) return {};
        return {image->x0, image->y0, image->Width(), image->Height()};
    }
    // Where the world point is drawn on the display.
    void OnScreen(float x, float y, float& sx, float& sy) const
    {
        Gizmo::WorldToScreen(ViewProjection(), ImageRect(), x, y, sx, sy);
    }
    // The display pixels of one world unit along x.
    float PixelsPerUnitX() const { return ViewProjection()[0][0] * ImageRect().width / 2.0f; }

    // Presses at (x, y), moves by (dx, dy) in steps, lets go.
    void DragFrom(float x, float y, float dx, float dy)
    {
        gui->MoveMouse(x, y);
        gui->Frame();
        gui->SetButton(0, true);
        gui->Frame();
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            gui->MoveMouse(x + dx * float(step) / kSteps, y + dy * float(step) / kSteps);
            gui->Frame();
        }
        gui->SetButton(0, false);
        gui->Frame(2);
    }

    std::unique_ptr<GameSession> session;
    std::unique_ptr<GuiDriver> gui;
    Framebuffer* dock = nullptr;
    Entity* sprite = nullptr;
};

}  // namespace

TEST_F(SceneViewRun, TheGizmoSitsOnTheSpriteAlsoAfterZoomAndPan)
{
    ASSERT_TRUE(dock->GizmoShown());
    const GuiItem* image = gui->Find("FRAMEBUFFER", "Image");
    const GuiItem* region = gui->Find("FRAMEBUFFER", "Guimo###ImGuizmo");
    ASSERT_TRUE(image && region);
    // The GUI sizes child windows in whole pixels.
    EXPECT_FLOAT_EQ(region->x0, image->x0);
    EXPECT_FLOAT_EQ(region->y0, image->y0);
    EXPECT_NEAR(region->Width(), image->Width(), 1.0f);
    EXPECT_NEAR(region->Height(), image->Height(), 1.0f);

    const auto centreIsRed = [&] {
        float sx = 0.0f, sy = 0.0f;
        OnScreen(dock->GetGizmoValue().x, dock->GetGizmoValue().y, sx, sy);
        return testsupport::Near(session->ScreenPixel(int(sx), int(sy)), testsupport::kRed, 8);
    };
    EXPECT_TRUE(centreIsRed());

    const auto holdCtrl = [&](int key, int frames) {
        testsupport::PressKey(0xA2);  // left Ctrl
        testsupport::PressKey(key);
        gui->Frame(frames);
        testsupport::ReleaseKey(key);
        testsupport::ReleaseKey(0xA2);
        gui->Frame(2);
    };
    holdCtrl('Q', 2);
    EXPECT_GT(session->Engine()->m_graphicManager->GetCameraController()->GetZoom(), 1.0f);
    EXPECT_TRUE(centreIsRed()) << "after Ctrl+Q";
    holdCtrl('D', 5);
    EXPECT_GT(session->Engine()->m_graphicManager->GetCameraController()->GetPositionX(), 0.0f);
    EXPECT_TRUE(centreIsRed()) << "after Ctrl+D";
}

TEST_F(SceneViewRun, DraggingTheXArrowMovesXOneFrameLateAndKeepsY)
{
    ECSTransform* transform = sprite->GetTransform();
    float sx = 0.0f, sy = 0.0f;
    OnScreen(1.0f, 0.5f, sx, sy);
    const float perUnit = PixelsPerUnitX();

    gui->MoveMouse(sx + 30.0f, sy);
    gui->Frame();
    EXPECT_EQ(dock->GetGizmo().Hovered(), GizmoHandle::AxisX);
    gui->SetButton(0, true);
    gui->Frame();
    ASSERT_TRUE(dock->GetGizmo().IsDragging());
    gui->MoveMouse(sx + 70.0f, sy);
    gui->Frame();
    const float moved = 1.0f + 40.0f / perUnit;
    EXPECT_NEAR(dock->GetGizmoValue().x, moved, 1e-4f);
    EXPECT_FLOAT_EQ(transform->GetPosX(), 1.0f) << "the transform follows a frame later";
    gui->Frame();
    EXPECT_NEAR(transform->GetPosX(), moved, 1e-4f);

    // The movement of the frame the button is let go still arrives.
    gui->MoveMouse(sx + 90.0f, sy);
    gui->SetButton(0, false);
    gui->Frame(3);
    EXPECT_FALSE(dock->GetGizmo().IsDragging());
    EXPECT_NEAR(transform->GetPosX(), 1.0f + 60.0f / perUnit, 1e-4f);
    EXPECT_FLOAT_EQ(transform->GetPosX(), dock->GetGizmoValue().x) << "where the gizmo was last drawn";
    EXPECT_FLOAT_EQ(transform->GetPosY(), 0.5f);
    EXPECT_EQ(transform->GetPosZ(), 0.0f);

    // With no drag on, edits made elsewhere show in the gizmo at once.
    transform->SetPosition(-1.0f, 0.25f, 0.0f);
    gui->Frame();
    EXPECT_FLOAT_EQ(dock->GetGizmoValue().x, -1.0f);
    EXPECT_FLOAT_EQ(dock->GetGizmoValue().y, 0.25f);
}

TEST_F(SceneViewRun, RingTurnsAndScaleHandlesScaleTheirAxisOnly)
{
    ECSTransform* transform = sprite->GetTransform();
    float sx = 0.0f, sy = 0.0f;
    OnScreen(1.0f, 0.5f, sx, sy);

    // A quarter turn, from the ring right of the centre round to below it, in
    // steps. The GUI takes the pointer in whole pixels: the turn is measured
    // from where the press really was, and ends far out, where a pixel is a
    // small angle.
    GizmoMode = 1;
    gui->Frame();
    const float pressX = std::floor(sx + kGizmoRingRadius), pressY = std::floor(sy);
    gui->MoveMouse(pressX, pressY);
    gui->Frame();
    EXPECT_EQ(dock->GetGizmo().Hovered(), GizmoHandle::Ring);
    gui->SetButton(0, true);
    gui->Frame();
    const float start = std::atan2(pressY - sy, pressX - sx);
    for (int step = 1; step <= 6; ++step) {
        const float angle = start + 1.5707963f * float(step) / 6.0f;
        const float radius = kGizmoRingRadius + 50.0f * float(step);
        gui->MoveMouse(sx + radius * std::cos(angle), sy + radius * std::sin(angle));
        gui->Frame();
    }
    gui->SetButton(0, false);
    gui->Frame(2);
    EXPECT_NEAR(transform->GetRotZ(), 90.0f, 0.5f);
    EXPECT_FLOAT_EQ(transform->GetPosX(), 1.0f);

    // Scale: the x handle by half its distance again scales x by 1.5, y stays.
    transform->SetRotation(0.0f, 0.0f, 0.0f);
    GizmoMode = 2;
    gui->Frame();
    DragFrom(sx + kGizmoArrowLength, sy, kGizmoArrowLength / 2.0f, 0.0f);
    // (Within a pixel's share of the handle's distance: the pointer is whole pixels.)
    EXPECT_NEAR(transform->GetScaleX(), 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(transform->GetScaleY(), 0.4f);
    // The y handle lies below the centre (world y points down the screen).
    DragFrom(sx, sy + kGizmoArrowLength, 0.0f, -kGizmoArrowLength / 2.0f);
    EXPECT_NEAR(transform->GetScaleY(), 0.2f, 0.01f);
    EXPECT_NEAR(transform->GetScaleX(), 0.6f, 0.01f);
    EXPECT_EQ(transform->GetScaleZ(), 0.0f);
}

TEST_F(SceneViewRun, TheScaleGizmosCentreSquareScalesBothAxesTogether)
{
    ECSTransform* transform = sprite->GetTransform();
    transform->SetScale(0.4f, 0.2f, 0.0f);
    GizmoMode = 2;
    gui->Frame();
    float sx = 0.0f, sy = 0.0f;
    OnScreen(1.0f, 0.5f, sx, sy);
    gui->MoveMouse(sx, sy);
    gui->Frame();
    EXPECT_EQ(dock->GetGizmo().Hovered(), GizmoHandle::Centre);

    // Right and up grows, 100 pixels of the two together doubling the size;
    // the press lands on whole pixels, so the factor comes from where it was.
    const float pressX = std::floor(sx), pressY = std::floor(sy);
    DragFrom(pressX, pressY, 30.0f, -20.0f);
    EXPECT_NEAR(transform->GetScaleX(), 0.4f * 1.5f, 0.01f);
    EXPECT_NEAR(transform->GetScaleY(), 0.2f * 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(transform->GetPosX(), 1.0f) << "it does not move";
    EXPECT_FLOAT_EQ(transform->GetPosY(), 0.5f);

    // Left and down shrinks, in the same proportion on both axes.
    OnScreen(1.0f, 0.5f, sx, sy);
    DragFrom(std::floor(sx), std::floor(sy), -15.0f, 10.0f);
    EXPECT_NEAR(transform->GetScaleX(), 0.6f * 0.75f, 0.01f);
    EXPECT_NEAR(transform->GetScaleY(), 0.3f * 0.75f, 0.01f);
    EXPECT_NEAR(transform->GetScaleX() / transform->GetScaleY(), 2.0f, 1e-3f);
}

TEST_F(SceneViewRun, AMirroredSpriteKeepsItsNegativeScaleThroughAMove)
{
    ECSTransform* transform = sprite->GetTransform();
    transform->SetScale(-2.0f, 0.4f, 1.0f);
    transform->SetRotation(3.0f, 4.0f, 0.0f);
    gui->Frame();
    float sx = 0.0f, sy = 0.0f;
    OnScreen(1.0f, 0.5f, sx, sy);
    DragFrom(sx, sy, 20.0f, 10.0f);  // the centre square: a free move
    EXPECT_GT(transform->GetPosX(), 1.0f);
    EXPECT_GT(transform->GetPosY(), 0.5f);
    EXPECT_EQ(transform->GetScaleX(), -2.0f);
    EXPECT_FLOAT_EQ(transform->GetScaleY(), 0.4f);
    // A drag writes the whole transform: z scale 0, no x or y rotation.
    EXPECT_EQ(transform->GetScaleZ(), 0.0f);
    EXPECT_EQ(transform->GetRotX(), 0.0f);
    EXPECT_EQ(transform->GetRotY(), 0.0f);
    EXPECT_EQ(transform->GetRotZ(), 0.0f);
    EXPECT_TRUE(std::isfinite(transform->GetPosX()) && std::isfinite(transform->GetPosY()));
}

TEST_F(SceneViewRun, NoGizmoForAnInactiveEntityAndATransformIsBackBeforeTheViewDraws)
{
    sprite->SetActive(false);
    gui->Frame(2);
    EXPECT_FALSE(dock->GizmoShown());
    EXPECT_EQ(gui->Find("FRAMEBUFFER", "Guimo###ImGuizmo"), nullptr);
    EXPECT_NE(gui->Find("FRAMEBUFFER", "Image"), nullptr);

    // The hierarchy, drawn before the scene view, gives every active entity
    // without a transform its own record back: the gizmo then works on that.
    sprite->SetActive(true);
    sprite->RemoveComponent(ComponentType::TRANSFORM);
    ASSERT_EQ(sprite->GetTransform(), nullptr);
    gui->Frame(1);
    ASSERT_NE(sprite->GetTransform(), nullptr);
    EXPECT_TRUE(dock->GizmoShown());
    EXPECT_TRUE(std::isfinite(sprite->GetTransform()->GetPosX()));
}

TEST_F(SceneViewRun, EachViewIsDrawnAtTheSizeOfItsPictureAndFollowsItsDock)
{
    const GraphicManager& graphics = *session->Engine()->m_graphicManager;
    const auto* gameDock = static_cast<GameScreenBuffer*>(session->Editor()->GetDock(DockIndex::GameScreen));
    const auto pixels = [](const SceneImageRect& image) {
        return std::make_pair(int(std::lround(image.width)), int(std::lround(image.height)));
    };
    const auto size = [](const OffscreenTarget* target) {
        return std::make_pair(target->GetWidth(), target->GetHeight());
    };
    ASSERT_TRUE(dock->ImageShown());
    EXPECT_EQ(size(graphics.GetSceneViewTarget()), pixels(dock->ImageRect()));
    EXPECT_LT(graphics.GetSceneViewTarget()->GetWidth(), session->Width());
    // The sprite under the scene camera is still red in the middle of the picture.
    float sx = 0.0f, sy = 0.0f;
    OnScreen(1.0f, 0.5f, sx, sy);
    EXPECT_TRUE(testsupport::Near(session->ScreenPixel(int(sx), int(sy)), testsupport::kRed, 8));

    // The game view moves into the scene view's place, a larger dock: its
    // target follows within a frame or two.
    const std::pair<int, int> before = size(graphics.GetGameViewTarget());
    EXPECT_EQ(before, pixels(gameDock->ImageRect()));
    const ImGuiWindow* sceneWindow = testsupport::FindGuiWindow("FRAMEBUFFER");
    ASSERT_TRUE(sceneWindow && sceneWindow->DockNode);
    ImGui::DockBuilderDockWindow("GAMESCREEN", sceneWindow->DockNode->ID);
    gui->Frame(3);
    EXPECT_NE(size(graphics.GetGameViewTarget()), before);
    EXPECT_EQ(size(graphics.GetGameViewTarget()), pixels(gameDock->ImageRect()));
    const GuiItem* image = gui->Find("GAMESCREEN", "Image");
    ASSERT_NE(image, nullptr);
    // The game camera at the origin, the sprite at (1, 0.5) with zoom 1: a
    // sixteenth of the picture's width right of its middle, a quarter of its
    // height below.
    const float x = image->x0 + image->Width() * (0.5f + 1.0f / (2.0f * 16.0f / 9.0f));
    const float y = image->y0 + image->Height() * 0.75f;
    EXPECT_TRUE(testsupport::Near(session->ScreenPixel(int(x), int(y)), testsupport::kRed, 8));
}

TEST_F(SceneViewRun, FullscreenLeavesTheGameAloneInTheWindowFromTheNextFrame)
{
    ASSERT_TRUE(gui->Click("FRAMEBUFFER", "FULLSCREEN"));
    GraphicManager* graphics = session->Engine()->m_graphicManager.get();
    EXPECT_TRUE(graphics->m_gameFullscreen);
    gui->Frame();
    EXPECT_FALSE(testsupport::WindowBegun("FRAMEBUFFER"));
    EXPECT_FALSE(testsupport::WindowBegun("##Editor"));
    // The game camera shows x from -16/9 to 16/9 and y from -1 (top) to 1.
    const int x = int((1.0f + 1.7777778f) / (2.0f * 1.7777778f) * float(session->Width()));
    const int y = int((0.5f + 1.0f) / 2.0f * float(session->Height()));
    EXPECT_TRUE(testsupport::Near(session->ScreenPixel(x, y), testsupport::kRed, 8));
    EXPECT_TRUE(testsupport::Near(session->ScreenPixel(5, 5), testsupport::Rgba{0, 0, 0, 255}, 8));
}

TEST_F(SceneViewRun, TextFieldsKeepCtrlLettersFromTheSceneCamera)
{
    CameraController* camera = session->Engine()->m_graphicManager->GetCameraController();
    const float startX = camera->GetPositionX();
    ASSERT_TRUE(gui->Click("FRAMEBUFFER", "File###Scene"));
    const GuiItem* saveAs = gui->Find("", "Save as..");
    ASSERT_NE(saveAs, nullptr);
    gui->MoveMouse(saveAs->CentreX(), saveAs->CentreY());
    gui->Frame(3);
    ASSERT_TRUE(gui->Click("", "###buffersceneSave"));
    gui->Frame();
    ASSERT_TRUE(session->Editor()->TextFieldHasKeyboard());
    testsupport::PressKey(0xA2);  // left Ctrl
    testsupport::PressKey('D');
    gui->Frame(6);
    testsupport::ReleaseKey('D');
    testsupport::ReleaseKey(0xA2);
    gui->Frame(2);
    EXPECT_EQ(camera->GetPositionX(), startX) << "Ctrl+D went to the text field";

    // With the field let go the same keys pan.
    gui->MoveMouse(5.0f, float(session->Height() - 5));
    gui->SetButton(0, true);
    gui->Frame();
    gui->SetButton(0, false);
    gui->Frame(2);
    ASSERT_FALSE(session->Editor()->TextFieldHasKeyboard());
    testsupport::PressKey(0xA2);
    testsupport::PressKey('D');
    gui->Frame(6);
    testsupport::ReleaseKey('D');
    testsupport::ReleaseKey(0xA2);
    gui->Frame(2);
    EXPECT_GT(camera->GetPositionX(), startX);
}

TEST_F(SceneViewRun, AScenePutTogetherInTheEditorSurvivesSaveLoadAndSaveAs)
{
    // A scene folder holding only what the test saves.
    std::filesystem::remove_all("Assets/Scene");
    std::filesystem::create_directory("Assets/Scene");
    {
        std::ofstream start("Assets/Scene/Start.json");
        start << R"({"SCENE_NAME": "Start", "ENTITY": []})";
    }
    FileSystem::GetInstance()->ScanDirectory("Assets");
    SceneManager* scenes = SceneManager::GetSceneMgr();
    const auto changeScene = [&] {
        // As the shell's outer loop changes scene.
        scenes->_UnloadScene();
        scenes->RotateSceneNames();
        scenes->_Update();
        scenes->_InitScene();
        gui->Frame(3);
    };
    scenes->Name("Next") = "Start";
    changeScene();
    ASSERT_NE(scenes->m_curr, nullptr);

    PlaceRedSprite();  // the scene change unloaded the fixture's
    sprite->SetName("Hat");
    EntityManager* entities = session->Engine()->m_entityManager.get();
    Entity* rock = entities->CreateEntity();
    rock->SetName("Rock");
    entities->_CreateComponent(rock, ComponentType::TRANSFORM);
    entities->_CreateComponent(rock, ComponentType::RIGID_BODY);
    rock->GetTransform()->SetPosition(-0.5f, 0.25f, 0.0f);
    rock->GetRigidBody()->SetMass(2.5f);
    scenes->PlayState = STOPPED;  // nothing moves while the scene is put together
    gui->Frame(2);
    float sx = 0.0f, sy = 0.0f;
    OnScreen(1.0f, 0.5f, sx, sy);
    DragFrom(sx + 30.0f, sy, 25.0f, 0.0f);
    ASSERT_GT(sprite->GetTransform()->GetPosX(), 1.0f);

    const auto saveAs = [&](const char* name) {
        if (!gui->Find("", "###buffersceneSave")) {  // the sub-menu is not open yet
            if (!gui->Find("", "Save as..")) {
                ASSERT_TRUE(gui->Click("FRAMEBUFFER", "File###Scene"));
            }
            const GuiItem* item = gui->Find("", "Save as..");
            ASSERT_NE(item, nullptr);
            gui->MoveMouse(item->CentreX(), item->CentreY());
            gui->Frame(3);
        }
        ASSERT_TRUE(gui->Type("", "###buffersceneSave", name));
        ASSERT_TRUE(gui->Click("", "Save###sceneSave"));
        EXPECT_EQ(scenes->Name("Next"), name);
    };
    saveAs("RoundA");
    changeScene();
    ASSERT_EQ(scenes->m_curr->GetName(), "RoundA");
    scenes->PlayState = STOPPED;
    saveAs("RoundB");

    const auto entityArray = [](const char* file) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find("\"ENTITY\"");
        return at == std::string::npos ? std::string() : text.substr(at);
    };
    const std::string first = entityArray("Assets/Scene/RoundA.json");
    EXPECT_NE(first.find("\"Hat\""), std::string::npos);
    EXPECT_NE(first.find("\"Rock\""), std::string::npos);
    EXPECT_EQ(first, entityArray("Assets/Scene/RoundB.json"));
}
