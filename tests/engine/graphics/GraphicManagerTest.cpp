// The frame as a whole: the main camera, the viewport, the game layout against
// the editor layout with its two off-screen targets, outlines and texts.
#include "engine/graphics/GraphicManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/OffscreenTarget.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResShader.h"
#include "engine/graphics/ResTexture.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/ResourceManager.h"
#include "support/GlScene.h"

using namespace ENGINE;
using namespace testsupport;

namespace {

const Rgba kTargetGrey{51, 51, 51, 255};  // (0.2, 0.2, 0.2)

// Only the read binding is moved, so the draw framebuffer stays as it was. The target's own height
// goes to ReadPixel because a target need not be as tall as the window. Framebuffer 0 is bound
// again at the end; otherwise a later read meant for the window would come from this target.
Rgba TargetPixel(const OffscreenTarget& target, int x, int y)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFramebuffer());
    const Rgba pixel = GlTestWindow::ReadPixel(x, y, target.GetHeight());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixel;
}

// Asks GL for the size of level 0 instead of using the target's own width and height, so a target
// that changed its numbers but not its storage is noticed. Texture 0 is bound afterwards on the
// active unit.
std::pair<int, int> TextureSize(GLuint texture)
{
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {width, height};
}

// The state is two tables of KeyCount bytes, one behind the other. Both are cleared, then each key
// gets 0x80 in both, so {'W'} sets entries 0x57 and 0x57 + KeyCount. An empty list releases
// everything. The tables belong to the InputSystem singleton, not to a scene, so keys left down
// would still be down in the next test.
void HoldKeys(std::initializer_list<int> keys)
{
    std::uint8_t* tables = InputSystem::GetInstance()->GetKeyState();
    std::fill(tables, tables + 2 * InputSystem::KeyCount, std::uint8_t(0));
    for (int vk : keys) tables[vk] = tables[vk + InputSystem::KeyCount] = 0x80;
}

}  // namespace

TEST(GraphicManager, InitBuildsTheProgramsTheRendererAndTheTargets)
{
    GlScene scene;
    ResourceManager* resources = ResourceManager::GetInstance();
    // The counts below only mean something because Peek hands out a resource without adding a
    // reference to it.
    for (const char* name : {"ANIMATION", "FONTSYSTEM", "BASICSHADER"}) {
        const Resource* program = resources->Peek(name);
        ASSERT_NE(program, nullptr) << name;
        EXPECT_EQ(static_cast<const ResShader*>(program)->GetStatus(), GL_TRUE) << name;
    }
    EXPECT_EQ(resources->Peek("ANIMATION")->GetReferenceCount(), 2);  // the renderer keeps one
    ASSERT_NE(scene.graphics.GetRenderer(), nullptr);
    ASSERT_NE(scene.graphics.GetSceneViewTarget(), nullptr);
    ASSERT_NE(scene.graphics.GetGameViewTarget(), nullptr);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // With GL_ALWAYS no fragment is rejected for its depth, so what is drawn later covers what was
    // drawn earlier.
    EXPECT_EQ(depthFunc, GL_ALWAYS);

    // Destroying the manager by hand, while the scene still lives, lets the count be seen falling
    // from 2 to 1: the renderer gives its reference back and the program itself stays registered.
    scene.graphics.Destroy();
    EXPECT_EQ(scene.graphics.GetRenderer(), nullptr);
    EXPECT_EQ(resources->Peek("ANIMATION")->GetReferenceCount(), 1);
}

TEST(GraphicManager, InitPreloadsTheIndicatorHatAndEffectFolders)
{
    // The generated art is part of the build; the start-up finds all of it.
    EngineLog.clear();
    // The start-up loads happen while the scene is built, so the log has to be emptied before this
    // line for the counts at the end to cover them.
    GlScene scene;
    ResourceManager* resources = ResourceManager::GetInstance();
    for (const char* name : {"Indicator_P1_0", "Indicator_P4_Hat_5", "Tipare", "BoundingBox", "BoundingCircle",
                             "Dodo_Animate_Idle_512x512"}) {
        const Resource* texture = resources->Peek(name);
        ASSERT_NE(texture, nullptr) << name;
        // One reference means that preloading registers a texture without keeping a further hold
        // on it.
        EXPECT_EQ(texture->GetReferenceCount(), 1) << name;
        EXPECT_TRUE(static_cast<const ResTexture*>(texture)->IsLoaded()) << name;
    }
    // std::count compares whole strings, so both texts must match the logged ones letter for
    // letter. Zero failures covers everything loaded at start-up, not just the names above.
    EXPECT_EQ(std::count(EngineLog.begin(), EngineLog.end(), "ResTexture: Failed to initalize texture."), 0);
    EXPECT_EQ(std::count(EngineLog.begin(), EngineLog.end(), "ResourceMAnager::PreGameShader Loaded!"), 1);
}

TEST(GraphicManager, ViewportAndTargetsAreTheScreenOrEightyPercentOfIt)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    scene.graphics.m_gameFullscreen = false;
    struct Case {
        bool fullscreen;
        int width, height;
    };
    WindowWidth = 1920;
    WindowHeight = 1080;
    // 80% of 1920 x 1080 is 1536 x 864. Both cases run in one scene, so the second frame also has
    // to enlarge targets that already exist.
    for (const Case c : {Case{false, 1536, 864}, Case{true, 1920, 1080}}) {
        scene.graphics.m_windowFullscreen = c.fullscreen;
        scene.Frame();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width);
        EXPECT_EQ(viewport[3], c.height);
        EXPECT_EQ(TextureSize(scene.graphics.GetSceneViewTarget()->GetColourTexture()),
                  std::make_pair(c.width, c.height));
        EXPECT_EQ(TextureSize(scene.graphics.GetGameViewTarget()->GetColourTexture()),
                  std::make_pair(c.width, c.height));
    }
}

TEST(GraphicManager, EachTargetIsDrawnAtItsPictureSizeWithinSixteenPixelsAndTheWindow)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    scene.graphics.m_gameFullscreen = false;
    HoldKeys({});
    struct Case {
        int pictureWidth, pictureHeight;  // asked for
        int width, height;                // drawn at
    };
    const int w = scene.Width(), h = scene.Height();
    // Each side is limited on its own to the range from 16 to the window: 3 becomes 16, 9000
    // becomes h and w + 1 becomes w, while 40 stays. Zero is not raised to 16; it stands for no
    // picture size and gives the full window. The first case lies inside the limits and passes
    // unchanged.
    for (const Case c :
         {Case{w / 2, h / 3, w / 2, h / 3}, Case{3, 9000, 16, h}, Case{0, 0, w, h}, Case{w + 1, 40, w, 40}}) {
        scene.graphics.SetSceneViewPicture(c.pictureWidth, c.pictureHeight);
        scene.graphics.SetGameViewPicture(c.pictureWidth, c.pictureHeight);
        scene.Frame();
        for (const OffscreenTarget* target :
             {scene.graphics.GetSceneViewTarget(), scene.graphics.GetGameViewTarget()}) {
            EXPECT_EQ(TextureSize(target->GetColourTexture()), std::make_pair(c.width, c.height)) << c.pictureWidth;
            // The cameras do not depend on the size: the sprite is still in the middle.
            EXPECT_TRUE(Near(TargetPixel(*target, c.width / 2, c.height / 2), kRed, 0)) << c.pictureWidth;
        }
        // The window keeps its own viewport for what follows the draw.
        GLint viewport[4] = {};
        // The targets were drawn at their own sizes, so the frame must set the viewport back to
        // the window's before it returns.
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], w);
        EXPECT_EQ(viewport[3], h);
    }
    scene.graphics.SetSceneViewPicture(0, 0);
    scene.graphics.SetGameViewPicture(0, 0);
}

TEST(GraphicManager, EditorLayoutDrawsBothTargetsAndLeavesTheWindowWhite)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    scene.graphics.m_gameFullscreen = false;
    HoldKeys({});
    scene.Frame();

    const int cx = scene.Width() / 2, cy = scene.Height() / 2;
    const OffscreenTarget& sceneView = *scene.graphics.GetSceneViewTarget();
    const OffscreenTarget& gameView = *scene.graphics.GetGameViewTarget();
    // Both cameras sit at the origin with zoom 1 here: the sprite is in the middle of each.
    EXPECT_TRUE(Near(TargetPixel(sceneView, cx, cy), kRed, 0));
    // The corner lies outside the sprite, so it shows what each target was cleared with. The two
    // views differ there, which also proves that they are not the same image.
    EXPECT_TRUE(Near(TargetPixel(sceneView, 2, 2), kTargetGrey, 1));  // the scene view's own clear
    EXPECT_TRUE(Near(TargetPixel(gameView, cx, cy), kRed, 0));
    EXPECT_TRUE(Near(TargetPixel(gameView, 2, 2), kBlack, 0));  // the main camera's colour
    // The centre is where the sprite would appear if the editor layout also drew it to the window;
    // the other two points are near opposite corners.
    for (const auto& [x, y] : {std::pair{cx, cy}, {2, 2}, {scene.Width() - 3, scene.Height() - 3}})
        EXPECT_TRUE(Near(GlTestWindow::Get().ReadPixel(x, y), kWhite, 0)) << x << "," << y;
}

TEST(GraphicManager, SceneViewCameraMovesOnlyInTheEditorLayout)
{
    GlScene scene;
    // The keys are held through both frames, so the layout is the only thing that changes between
    // them.
    HoldKeys({0x11, 'W'});
    scene.Frame();  // game layout: the targets and the scene-view camera are left alone
    EXPECT_EQ(scene.graphics.GetCameraController()->GetPositionY(), 0.0f);
    scene.graphics.m_gameFullscreen = false;
    scene.Frame();
    // A single step of 0.1, towards the upper edge since y decreases upwards. If the game-layout
    // frame had moved the camera too, its step would show here as well.
    EXPECT_NEAR(scene.graphics.GetCameraController()->GetPositionY(), -0.1f, 1e-6f);
    HoldKeys({});
}

TEST(GraphicManager, GameLayoutLeavesTheTargetsUntouched)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    // Mark both targets, then draw a game-layout frame.
    for (const OffscreenTarget* target : {scene.graphics.GetSceneViewTarget(), scene.graphics.GetGameViewTarget()}) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->GetFramebuffer());
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // GL_FRAMEBUFFER sets the read binding as well as the draw binding; the window is read below,
    // so the marked target must not stay bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    scene.Frame();
    EXPECT_TRUE(Near(GlTestWindow::Get().ReadPixel(scene.Width() / 2, scene.Height() / 2), kRed, 0));
    // Blue is neither target's clear colour nor the sprite's, so a clear or a redraw of the target
    // would show at the corner.
    const Rgba blue{0, 0, 255, 255};
    EXPECT_TRUE(Near(TargetPixel(*scene.graphics.GetSceneViewTarget(), 5, 5), blue, 0));
    EXPECT_TRUE(Near(TargetPixel(*scene.graphics.GetGameViewTarget(), 5, 5), blue, 0));
}

TEST(GraphicManager, InactiveEntityZeroComesBackAsTheMainCamera)
{
    GlScene scene;
    Entity& zero = scene.entities.GetEntities()[0];
    // Position and zoom get values that can be recognised later, before the components are
    // removed; finding them again after the frame shows that the old records were used.
    zero.GetTransform()->SetPosition(4.0f, 2.0f, 0.0f);
    zero.GetCamera()->SetZoom(9.0f);
    zero.SetName("Old");
    zero.GetCamera()->SetMain(false);
    zero.SetActive(false);
    zero.RemoveComponent(ComponentType::CAMERA);
    zero.RemoveComponent(ComponentType::TRANSFORM);

    scene.Frame();
    EXPECT_TRUE(zero.IsActive());
    EXPECT_EQ(zero.GetName(), "Main Camera");
    ASSERT_NE(zero.GetCamera(), nullptr);
    ASSERT_NE(zero.GetTransform(), nullptr);
    // Unlike the zoom, the Main flag is not kept: it was set to false above and the frame turns it
    // on again.
    EXPECT_TRUE(zero.GetCamera()->IsMain());
    EXPECT_EQ(zero.GetCamera()->GetZoom(), 9.0f);  // the records keep their values
    // The position arrives in the same frame, so the entity is restored before the camera pass
    // reads it.
    EXPECT_EQ(scene.graphics.GetGameCamera()->GetPositionX(), 4.0f);
}

TEST(GraphicManager, CameraPassUsesTheLastActiveMainCameraElseEntityZero)
{
    GlScene scene;
    OrthographicCamera& game = *scene.graphics.GetGameCamera();
    // The returned reference, like zero below, is used after more entities have been created, so
    // the test relies on the entity storage not moving its elements.
    auto addCamera = [&](float x, bool main) -> Entity& {
        Entity* e = scene.entities.CreateEntity();
        scene.entities._CreateComponent(e, ComponentType::TRANSFORM);
        scene.entities._CreateComponent(e, ComponentType::CAMERA);
        e->GetTransform()->SetPosition(x, 0.0f, 0.0f);
        e->GetCamera()->SetMain(main);
        return *e;
    };
    Entity& zero = scene.entities.GetEntities()[0];
    zero.GetTransform()->SetPosition(-1.0f, 0.0f, 0.0f);
    zero.GetCamera()->SetMain(false);
    addCamera(10.0f, true);
    Entity& later = addCamera(20.0f, true);
    addCamera(30.0f, false);

    scene.Frame();
    EXPECT_EQ(game.GetPositionX(), 20.0f);  // the higher id of the two Main cameras
    later.SetActive(false);
    scene.Frame();
    // The camera at 20 is still Main but its entity is inactive, so the choice falls back to the
    // one at 10.
    EXPECT_EQ(game.GetPositionX(), 10.0f);
    // Entity 0 is passed over because its flag was cleared at the start. The null check is for
    // entities without a camera.
    for (Entity& e : scene.entities.GetEntities())
        if (e.GetId() != 0 && e.GetCamera()) e.GetCamera()->SetMain(false);
    scene.Frame();
    EXPECT_EQ(game.GetPositionX(), -1.0f);  // none is Main: entity 0, Main or not

    // Entity 0 without a camera of its own: camera record 0 stands in.
    scene.components.Pool<ECSCamera>()[0].SetZoom(2.0f);
    zero.RemoveComponent(ComponentType::CAMERA);
    scene.Frame();
    // With zoom 2 and the camera at y = 0, the world point y = -2 lands on clip y = 1. A zoom of 1
    // would put it at 2, so the result tells which record was used.
    const glm::vec4 clip = game.GetViewProjection() * glm::vec4(-1.0f, -2.0f, 0.0f, 1.0f);
    EXPECT_NEAR(clip.y, 1.0f, 1e-5f);  // y = -zoom is the upper edge
}

TEST(GraphicManager, ColliderOutlinesShowInTheSceneViewOnly)
{
    GlScene scene;
    // Plain colours in place of the outline textures the start-up loaded.
    ResourceManager::GetInstance()->_Erase("BoundingBox");
    ResourceManager::GetInstance()->_Erase("BoundingCircle");
    scene.AddSolidTexture("BoundingBox", 0, 255, 0);
    scene.AddSolidTexture("BoundingCircle", 0, 0, 255);
    Entity* box = scene.entities.CreateEntity();
    scene.entities._CreateComponent(box, ComponentType::TRANSFORM);
    scene.entities._CreateComponent(box, ComponentType::COLLIDER);
    ECSCollider& collider = *box->GetCollider();
    collider.SetGlobalPosition(-1.0f, 0.0f, 0.0f);
    collider.SetWidth(0.5f);
    collider.SetHeight(0.5f);
    collider.SetColliderType(ColliderType::AABB);
    Entity* ball = scene.entities.CreateEntity();
    scene.entities._CreateComponent(ball, ComponentType::TRANSFORM);
    scene.entities._CreateComponent(ball, ComponentType::COLLIDER);
    ball->GetCollider()->SetGlobalPosition(1.0f, 0.0f, 0.0f);
    // A name the frame has to replace. The ball's collider type is left at its default, and the
    // outline texture follows from the type: circle here, box for AABB.
    ball->GetCollider()->SetDebugTexName("Whatever");

    scene.graphics.m_gameFullscreen = false;
    HoldKeys({});
    scene.Frame();
    EXPECT_EQ(collider.GetDebugTexName(), "BoundingBox");
    EXPECT_EQ(ball->GetCollider()->GetDebugTexName(), "BoundingCircle");
    const OffscreenTarget& sceneView = *scene.graphics.GetSceneViewTarget();
    const OffscreenTarget& gameView = *scene.graphics.GetGameViewTarget();
    // PixelX and PixelY work in window pixels. They fit the targets here because no picture size
    // is set and both are as large as the window.
    EXPECT_TRUE(Near(TargetPixel(sceneView, scene.PixelX(-1.0f), scene.PixelY(0.0f)), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(TargetPixel(sceneView, scene.PixelX(1.0f), scene.PixelY(0.0f)), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(Near(TargetPixel(gameView, scene.PixelX(-1.0f), scene.PixelY(0.0f)), kBlack, 0));
    EXPECT_TRUE(Near(TargetPixel(gameView, scene.PixelX(1.0f), scene.PixelY(0.0f)), kBlack, 0));

    // Outlines take the tint the last sprite drawn left behind.
    scene.AddSolidTexture("White", 255, 255, 255);
    scene.AddSprite("White", 0.0f, -0.8f, 0.2f, 0.2f).GetGraphics()->SetRGB(0.5f, 0.5f, 0.5f);
    scene.Frame();
    // The outline's green of 255 times the tint 0.5 is 127.5, hence 128 with a tolerance of 1. The
    // white sprite sits at y = -0.8, clear of the outlines, and serves only to leave its tint
    // behind.
    EXPECT_TRUE(Near(TargetPixel(sceneView, scene.PixelX(-1.0f), scene.PixelY(0.0f)), {0, 128, 0, 255}, 1));
}

TEST(GraphicManager, TextsAreDrawnOverSpritesEvenWithoutGraphics)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    Entity& backdrop = scene.AddSprite("Red", 0.0f, 0.0f, 3.0f, 1.8f);
    backdrop.GetGraphics()->SetLayerType(LayerType::UI);
    Entity* label = scene.entities.CreateEntity();
    scene.entities._CreateComponent(label, ComponentType::TRANSFORM);
    scene.entities._CreateComponent(label, ComponentType::TEXTING);
    label->GetTransform()->SetPosition(-0.3f, 0.2f, 0.0f);
    label->GetText()->SetInput("IIII");
    label->GetText()->SetSize(2.0f);
    label->GetText()->SetColor({0.0f, 1.0f, 0.0f});

    scene.Frame();
    int green = 0;
    for (int y = 0; y < scene.Height(); ++y)
        for (int x = 0; x < scene.Width(); ++x) {
            const Rgba p = GlTestWindow::Get().ReadPixel(x, y);
            // Strong green with little red leaves out the backdrop and blended glyph edges.
            // Counting such pixels avoids depending on where exactly the font places its strokes.
            if (p[1] > 200 && p[0] < 60) ++green;
        }
    EXPECT_GT(green, 50);

    // A fresh text record holds one NUL: nothing is drawn for it.
    label->GetText()->SetInput(std::string(1, '\0'));
    // The counter is reset so that it holds the draw calls of the next frame alone.
    scene.graphics.GetRenderer()->ResetDrawCalls();
    scene.Frame();
    EXPECT_EQ(scene.graphics.GetRenderer()->GetDrawCalls(), 1);  // the backdrop only
}

TEST(GraphicManager, FramesLeaveEveryReferenceCountAsTheyFoundIt)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    Entity& sprite = scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    // No texture has this name, so the frames also take the path where a lookup fails, which must
    // not disturb the counts either.
    scene.AddSprite("Unregistered", 1.0f, 0.0f, 1.0f, 1.0f);
    // With a collider and a text on the sprite, the outline and text passes have something to
    // fetch too.
    scene.entities._CreateComponent(&sprite, ComponentType::COLLIDER);
    scene.entities._CreateComponent(&sprite, ComponentType::TEXTING);
    sprite.GetText()->SetInput("A");
    // PrintReferences writes to the log, so the log is emptied first and holds nothing else. The
    // lambda returns a copy, which the next call's clear cannot touch.
    const auto counts = [] {
        EngineLog.clear();
        ResourceManager::GetInstance()->PrintReferences();
        return EngineLog;
    };
    const std::vector<std::string> before = counts();

    // Each layout and program fetches its programs and textures by name.
    scene.Frame();
    // Three frames cover the game layout, the same layout with the basic shader, and the editor
    // layout.
    scene.graphics.m_basicShader = true;
    scene.Frame();
    scene.graphics.m_basicShader = false;
    scene.graphics.m_gameFullscreen = false;
    scene.Frame();
    // The whole listing is compared, so a resource that was added or lost fails the test just as a
    // changed count does.
    EXPECT_EQ(counts(), before);
}
