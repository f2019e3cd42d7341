// Sprites as the game shows them, read back from the window: placement,
// flips, tint, draw order, missing textures and the batched draw.
#include "engine/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Application.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ResShader.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"
#include "support/GlScene.h"

using namespace ENGINE;
using namespace testsupport;

namespace {

// red, green / blue, white
const std::vector<std::uint8_t> kQuadrants = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Returns the window as RGBA bytes, bottom row first as GL delivers it. It reads what the last
// frame left behind, so call it after Frame() and before the next one. The row order does not
// matter to its caller, which only compares two such reads byte by byte.
std::vector<std::uint8_t> ReadWindow(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width * height * 4));
    // Rows must be packed without gaps to fit the vector of width * height * 4 bytes. With an
    // alignment of 8, an odd width would pad each row and glReadPixels would write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

// A 1 x 1 sprite at the origin spans -0.5 to 0.5 on both axes, and y grows downwards, so -0.25 is
// the upper half. Each of the 2 x 2 texels covers half a unit. Sampling at texel centres keeps
// blending between neighbouring texels out of the result.
TEST(Renderer, TextureAtTheOriginCoversItsRectangleRowZeroOnTop)
{
    GlScene scene;
    scene.AddTexture("Quad", 2, 2, 4, kQuadrants);
    scene.AddSprite("Quad", 0.0f, 0.0f, 1.0f, 1.0f);
    scene.Frame();

    // The quadrants' centres are the texels' centres.
    EXPECT_TRUE(Near(scene.WorldPixel(-0.25f, -0.25f), kRed, 4));   // upper left
    EXPECT_TRUE(Near(scene.WorldPixel(0.25f, -0.25f), kGreen, 4));  // upper right
    EXPECT_TRUE(Near(scene.WorldPixel(-0.25f, 0.25f), kBlue, 4));   // lower left
    EXPECT_TRUE(Near(scene.WorldPixel(0.25f, 0.25f), kWhite, 4));   // lower right
    // Just outside each edge: the camera's clear colour.
    for (const auto& [x, y] : {std::pair{-0.52f, 0.0f}, {0.52f, 0.0f}, {0.0f, -0.52f}, {0.0f, 0.52f}})
        EXPECT_TRUE(Near(scene.WorldPixel(x, y), kBlack, 0)) << x << "," << y;
    // Just inside: the sprite.
    for (const auto& [x, y] : {std::pair{-0.48f, 0.0f}, {0.48f, 0.0f}, {0.0f, -0.48f}, {0.0f, 0.48f}})
        EXPECT_FALSE(Near(scene.WorldPixel(x, y), kBlack, 0)) << x << "," << y;
}

// Samples each quadrant of a sprite centred at (1, -0.3), so the points are 0.25 away from it: x
// 0.75 and 1.25, y -0.55 and -0.05. The tint multiplies each channel: red 255 * 0.5 gives 128,
// blue 255 * 0.25 gives 64, and white becomes 128, 255, 64.
TEST(Renderer, FlipsMirrorAboutThePositionAndTintMultiplies)
{
    struct Case {
        bool flipX, flipY;
        float r, g, b;
        Rgba upperLeft, upperRight, lowerLeft, lowerRight;
    };
    const Case cases[] = {
        {true, false, 1, 1, 1, kGreen, kRed, kWhite, kBlue},
        {false, true, 1, 1, 1, kBlue, kWhite, kRed, kGreen},
        {true, true, 1, 1, 1, kWhite, kBlue, kGreen, kRed},  // half a turn
        {false, false, 0.5f, 1.0f, 0.25f, {128, 0, 0, 255}, kGreen, {0, 0, 64, 255}, {128, 255, 64, 255}},
    };
    for (const Case& c : cases) {
        GlScene scene;
        scene.AddTexture("Quad", 2, 2, 4, kQuadrants);
        // The position is off the origin on purpose of the check: a flip that mirrored about the
        // world's origin would carry the sprite away from the sampled points.
        Entity& sprite = scene.AddSprite("Quad", 1.0f, -0.3f, 1.0f, 1.0f);
        sprite.GetGraphics()->SetFlipX(c.flipX);
        sprite.GetGraphics()->SetFlipY(c.flipY);
        sprite.GetGraphics()->SetRGB(c.r, c.g, c.b);
        scene.Frame();
        EXPECT_TRUE(Near(scene.WorldPixel(0.75f, -0.55f), c.upperLeft, 4)) << c.flipX << c.flipY;
        EXPECT_TRUE(Near(scene.WorldPixel(1.25f, -0.55f), c.upperRight, 4)) << c.flipX << c.flipY;
        EXPECT_TRUE(Near(scene.WorldPixel(0.75f, -0.05f), c.lowerLeft, 4)) << c.flipX << c.flipY;
        EXPECT_TRUE(Near(scene.WorldPixel(1.25f, -0.05f), c.lowerRight, 4)) << c.flipX << c.flipY;
    }
}

// The sprite's inner corner lies exactly on the camera position, which must land on the window's
// centre. Probing two pixels to either side of that centre catches a wrong scale, a wrong offset
// or a swapped axis.
TEST(Renderer, CameraZoomAndPositionPlaceTheView)
{
    // Zoom z shows x in +-1.7777778 z and y in +-z around the camera, -z at the top.
    for (const float zoom : {1.0f, 5.0f, 9.0f}) {
        GlScene scene;
        scene.SetCamera(zoom, 2.0f, -1.0f);
        scene.AddSolidTexture("Red", 255, 0, 0);
        // A sprite filling the upper-left quarter of the view exactly.
        const float w = kAspectRatio * zoom;
        // At zoom 5, w is 8.89: the centre is (-2.44, -3.5) and the sprite spans x -6.89 to 2 and
        // y -6 to -1. That is the view's upper-left corner up to the camera at (2, -1).
        scene.AddSprite("Red", 2.0f - w / 2.0f, -1.0f - zoom / 2.0f, w, zoom);
        scene.Frame();
        EXPECT_TRUE(Near(GlTestWindow::Get().ReadPixel(1, 1), kRed, 0)) << zoom;
        EXPECT_TRUE(Near(GlTestWindow::Get().ReadPixel(scene.Width() / 2 - 2, scene.Height() / 2 - 2), kRed, 0))
            << zoom;
        // Right of the centre and then below it nothing is drawn, so the clear colour must show.
        // Window pixels count y from the top here, as the red probes at small y require.
        EXPECT_TRUE(Near(GlTestWindow::Get().ReadPixel(scene.Width() / 2 + 2, scene.Height() / 2 - 2), kBlack, 0))
            << zoom;
        EXPECT_TRUE(Near(GlTestWindow::Get().ReadPixel(scene.Width() / 2 - 2, scene.Height() / 2 + 2), kBlack, 0))
            << zoom;
    }
}

// The layer decides first and z only breaks ties within a layer. Layers 7 and -1 are treated as
// layer 1: {7, 0} goes under {1, 1} because 0 < 1, while {-1, 50} goes under {2, -50} because
// layer 1 < 2, whatever the z. No case has both layer and z equal, so the order of full ties is
// not pinned down here.
TEST(Renderer, DrawOrderIsLayerThenSignedZIndexAndUnknownLayersCountAsDefault)
{
    struct Sprite {
        int layer, z;
    };
    struct Case {
        const char* what;
        Sprite first, second;  // created in this order (first gets the lower id)
        bool secondOnTop;
    };
    const Case cases[] = {
        {"UI over BACKGROUND whatever the z", {4, -5}, {0, 100}, false},
        {"DEFAULT over BACKGROUND", {1, 0}, {0, 9}, false},
        {"higher z on top within a layer", {2, 0}, {2, -3}, false},
        {"negative z comes first", {2, -3}, {2, 0}, true},
        {"layer 7 sorts as DEFAULT: under z 1", {7, 0}, {1, 1}, true},
        {"layer 7 sorts as DEFAULT: over z -1", {7, 0}, {1, -1}, false},
        {"layer -1 sorts as DEFAULT: under GAMEOBJECTS", {-1, 50}, {2, -50}, true},
        {"FOREGROUND over GAMEOBJECTS", {3, -10}, {2, 10}, false},
    };
    for (const Case& c : cases) {
        GlScene scene;
        scene.AddSolidTexture("Red", 255, 0, 0);
        scene.AddSolidTexture("Green", 0, 255, 0);
        Entity& a = scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
        Entity& b = scene.AddSprite("Green", 0.2f, 0.0f, 1.0f, 1.0f);
        // The cast lets the out-of-range layers 7 and -1 reach the component unchanged by the
        // test.
        a.GetGraphics()->SetLayerType(static_cast<LayerType>(c.first.layer));
        a.GetGraphics()->SetZIndex(c.first.z);
        b.GetGraphics()->SetLayerType(static_cast<LayerType>(c.second.layer));
        b.GetGraphics()->SetZIndex(c.second.z);
        scene.Frame();
        // Red spans x -0.5 to 0.5 and green -0.3 to 0.7, so 0.1 is the middle of the overlap and
        // shows whichever was drawn last.
        EXPECT_TRUE(Near(scene.WorldPixel(0.1f, 0.0f), c.secondOnTop ? kGreen : kRed, 0)) << c.what;
    }
}

TEST(Renderer, IdsWrittenByScriptsChangeNeitherWhatIsDrawnNorItsOrder)
{
    // Scripts may write an entity's id; the draw pass goes by the record's slot.
    struct Case {
        int idOfFirst, idOfSecond;
    };
    // The pairs cover equal ids, negative ones, ids far above the few records in the scene, and 0,
    // which is the camera's slot.
    const Case cases[] = {{2500, 2500}, {4000, -1}, {-1, 8000}, {8000, 4000}, {1, 0}, {2, 2}};
    for (const Case& c : cases) {
        GlScene scene;
        scene.AddSolidTexture("Red", 255, 0, 0);
        scene.AddSolidTexture("Green", 0, 255, 0);
        Entity& under = scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
        Entity& over = scene.AddSprite("Green", 0.2f, 0.0f, 1.0f, 1.0f);
        under.GetGraphics()->SetZIndex(1);
        over.GetGraphics()->SetZIndex(2);
        // The ids are overwritten last, just before the frame, so sorting and drawing both meet
        // the changed values.
        under.SetId(c.idOfFirst);
        over.SetId(c.idOfSecond);
        scene.Frame();
        EXPECT_TRUE(Near(scene.WorldPixel(0.1f, 0.0f), kGreen, 0)) << c.idOfFirst << ", " << c.idOfSecond;
        // Only red covers x -0.4, as green starts at -0.3. This shows that the lower sprite was
        // really drawn and not merely hidden or skipped.
        EXPECT_TRUE(Near(scene.WorldPixel(-0.4f, 0.0f), kRed, 0)) << c.idOfFirst << ", " << c.idOfSecond;
    }
}

// Calls the predicate directly, without drawing a frame. By z alone the order would be standard,
// ui, background, so the expected results can only come from comparing layers first.
TEST(Renderer, OrderOfThreeLayersAndZIndicesMatchesTheSortPredicate)
{
    // Layers 4, 0, 1 with z 5, 7, -3: drawn layer 0, layer 1, layer 4.
    GlScene scene;
    Entity& ui = scene.AddSprite("x", 0, 0, 1, 1);
    Entity& background = scene.AddSprite("x", 0, 0, 1, 1);
    Entity& standard = scene.AddSprite("x", 0, 0, 1, 1);
    ui.GetGraphics()->SetLayerType(LayerType::UI);
    ui.GetGraphics()->SetZIndex(5);
    background.GetGraphics()->SetLayerType(LayerType::BACKGROUND);
    background.GetGraphics()->SetZIndex(7);
    // No layer is set on this one. With z -3 it would sort before the background's 7 if both
    // shared a layer, so the first expectation also shows that a new sprite starts above
    // BACKGROUND.
    standard.GetGraphics()->SetZIndex(-3);
    // The predicate takes the start of the entity array and two slots in it. GetId() serves as the
    // slot because this test leaves the ids as they were assigned.
    Entity* all = scene.entities.GetEntities().data();
    EXPECT_TRUE(RenderOrderLess(all, background.GetId(), standard.GetId()));
    EXPECT_TRUE(RenderOrderLess(all, standard.GetId(), ui.GetId()));
    EXPECT_FALSE(RenderOrderLess(all, ui.GetId(), background.GetId()));
    // Inactive or without graphics: never before anything.
    standard.SetActive(false);
    // The same comparison was true a moment ago; only the active flag has changed.
    EXPECT_FALSE(RenderOrderLess(all, standard.GetId(), ui.GetId()));
    EXPECT_FALSE(RenderOrderLess(all, 0, ui.GetId()));  // the camera has no graphics
}

// The z indices make the red sprite draw first, leaving its texture bound. The two sprites do not
// overlap (x -1.1 to -0.1 and 0.1 to 1.1), so red at 0.6 can only come from the sprite without a
// texture.
TEST(Renderer, MissingTextureDrawsWithTheTextureBoundBeforeAndNeverCrashes)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    Entity& known = scene.AddSprite("Red", -0.6f, 0.0f, 1.0f, 1.0f);
    Entity& unknown = scene.AddSprite("NoSuchTexture", 0.6f, 0.0f, 1.0f, 1.0f);
    known.GetGraphics()->SetZIndex(0);
    unknown.GetGraphics()->SetZIndex(1);
    EXPECT_EQ(unknown.GetGraphics()->GetTexture(), nullptr);
    scene.Frame();
    EXPECT_TRUE(Near(scene.WorldPixel(0.6f, 0.0f), kRed, 0));

    // No window size at all, and no transform on a sprite: still no crash.
    unknown.RemoveComponent(ComponentType::TRANSFORM);
    WindowWidth = 0;
    WindowHeight = 0;
    scene.Frame();
    scene.graphics.m_gameFullscreen = false;
    scene.Frame();
    // GL holds an error until it is read, so this one check at the end also covers the earlier
    // frames.
    EXPECT_EQ(GlTestWindow::TakeGlError(), GLenum(GL_NO_ERROR));
}

// Unlike a missing texture, this one exists as a resource but has no image, and its sprite must
// leave the picture untouched in both drawing modes.
TEST(Renderer, TextureWhoseImageCouldNotBeDecodedDrawsNothing)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    // Register a texture whose file is not an image.
    testsupport::GlScratchDir dir("broken");
    testsupport::WriteFile(dir.OsPath() + "/Bad.png", "not a picture");
    ResourceManager::GetInstance()->_Add(std::make_unique<ResTexture>(dir.EnginePath() + "\\Bad.png", true, "Bad"));
    // Keeps the test honest: if the texture were not registered, the sprite would draw with the
    // red one bound before it, and the checks below would pass for the wrong reason.
    ASSERT_NE(ResourceManager::GetInstance()->Peek("Bad"), nullptr);

    Entity& below = scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    Entity& broken = scene.AddSprite("Bad", 0.0f, 0.0f, 1.0f, 1.0f);
    below.GetGraphics()->SetZIndex(0);
    broken.GetGraphics()->SetZIndex(1);
    for (const bool batched : {true, false}) {
        scene.graphics.GetRenderer()->SetBatching(batched);
        scene.Frame();
        EXPECT_TRUE(Near(scene.WorldPixel(0.0f, 0.0f), kRed, 0)) << batched;  // the red one shows through
    }
}

// Draws each animation step twice from the same state, once per sprite and once batched, and
// demands identical bytes. Blending, rotation, flips, tints and animation are mixed so that a
// sprite merged out of order or with the wrong texture changes some pixel.
TEST(Renderer, BatchedDrawGivesTheSamePixelsAsOneDrawPerSprite)
{
    GlScene scene;
    scene.SetCamera(5.0f, 0.3f, -0.2f);
    scene.AddTexture("Quad", 2, 2, 4, kQuadrants);
    scene.AddSolidTexture("Glass", 40, 120, 220, 100);  // half transparent: order shows in the blend
    scene.AddSolidTexture("Gold", 230, 190, 40);
    std::vector<std::uint8_t> sheet;  // 4 x 2 cells of distinct colours
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            sheet.insert(sheet.end(), {std::uint8_t(60 * col), std::uint8_t(200 * row), 90, 255});
    scene.AddTexture("Sheet", 4, 2, 4, sheet);

    const char* textures[] = {"Quad", "Glass", "Gold", "Sheet", "Missing"};
    // Everything derives from i, so each run builds the same scene. The strides mix the
    // properties: (i * 7) % 5 picks each texture 60 times, x runs from -8 to 7.9 and y from -4.5
    // to 4.4, which keeps all centres inside the view at zoom 5.
    for (int i = 0; i < 300; ++i) {
        Entity& e = scene.AddSprite(textures[(i * 7) % 5], -8.0f + float((i * 37) % 160) / 10.0f,
                                    -4.5f + float((i * 53) % 90) / 10.0f, 0.5f + float(i % 5) * 0.4f,
                                    0.4f + float(i % 3) * 0.6f);
        ECSGraphics* g = e.GetGraphics();
        g->SetLayerType(static_cast<LayerType>(i % 6));
        // z runs from -6 to 6. Sprites i and i + 78 share both layer and z (78 = 6 * 13), so both
        // drawing modes must also settle ties in the same order.
        g->SetZIndex((i * 11) % 13 - 6);
        g->SetFlipX(i % 4 == 1);
        g->SetFlipY(i % 5 == 2);
        g->SetRGB(1.0f - float(i % 3) * 0.3f, 1.0f, 0.5f + float(i % 2) * 0.5f);
        e.GetTransform()->SetRotZ(float((i * 29) % 360));
        if (i % 3 == 0) {
            scene.entities._CreateComponent(&e, ComponentType::ANIMATION);
            ECSAnimator* a = e.GetAnimator();
            a->SetWidth(4);
            a->SetHeight(2);
            a->SetLoop(true);
            a->SetTime(0.02f + float(i % 4) * 0.01f);
        }
    }
    // Two copies of the same scene state: the animators must step alike.
    std::vector<ECSAnimator> saved;
    auto& animators = scene.components.Pool<ECSAnimator>();
    Renderer* renderer = scene.graphics.GetRenderer();

    // Frame() advances the animators, so their state is saved, the reference is drawn, the state
    // is put back and the batched frame is drawn. Each round therefore moves the animation on by
    // one step, not two.
    for (int frame = 0; frame < 12; ++frame) {
        std::vector<std::array<float, 8>> coords;
        std::vector<float> timers;
        std::vector<int> counters;
        for (const ECSAnimator& a : animators) {
            coords.push_back(a.GetTexCoords());
            timers.push_back(a.GetTimer());
            counters.push_back(a.GetFrameCounter());
        }
        renderer->SetBatching(false);
        renderer->ResetDrawCalls();
        scene.Frame();
        const int oneByOne = renderer->GetDrawCalls();
        const std::vector<std::uint8_t> reference = ReadWindow(scene.Width(), scene.Height());

        // Restoring by index relies on the pool keeping its size and order between the two frames;
        // nothing is added or removed here.
        for (std::size_t i = 0; i < animators.size(); ++i) {
            animators[i].GetTexCoords() = coords[i];
            animators[i].SetTimer(timers[i]);
            animators[i].SetFrameCounter(counters[i]);
        }
        renderer->SetBatching(true);
        renderer->ResetDrawCalls();
        scene.Frame();
        const int batched = renderer->GetDrawCalls();
        const std::vector<std::uint8_t> pixels = ReadWindow(scene.Width(), scene.Height());

        // One draw for each sprite, including the 60 whose texture is missing.
        EXPECT_EQ(oneByOne, 300);
        // Without this, a renderer that ignored the batching switch would pass the pixel
        // comparison trivially.
        EXPECT_LT(batched, oneByOne);
        // Must stop the test on failure, because the loop below indexes both buffers by the size
        // of one.
        ASSERT_EQ(pixels.size(), reference.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != reference[i];
        EXPECT_EQ(differing, 0u) << "frame " << frame;
    }
}

// The flag is read while a frame is drawn, so the program is checked only after Frame(), and
// switching back needs another frame.
TEST(Renderer, BasicShaderIsUsedWhileItsFlagIsSet)
{
    GlScene scene;
    scene.AddSolidTexture("Red", 255, 0, 0);
    scene.AddSprite("Red", 0.0f, 0.0f, 1.0f, 1.0f);
    scene.graphics.m_basicShader = true;
    scene.Frame();
    EXPECT_EQ(scene.graphics.GetRenderer()->GetProgram(), ResourceManager::GetInstance()->Peek("BASICSHADER"));
    scene.graphics.m_basicShader = false;
    scene.Frame();
    EXPECT_EQ(scene.graphics.GetRenderer()->GetProgram(), ResourceManager::GetInstance()->Peek("ANIMATION"));
    EXPECT_TRUE(Near(scene.WorldPixel(0.0f, 0.0f), kRed, 0));
}
