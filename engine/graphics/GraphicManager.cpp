#include "engine/graphics/GraphicManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>
#include <glm/mat4x4.hpp>

#include "engine/core/Application.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/OffscreenTarget.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/ResShader.h"
#include "engine/scene/ResourceManager.h"

namespace ENGINE {

namespace {

// Texture folders every screen may use, loaded once at start.
constexpr const char* kPreloadedFolders[] = {"Assets\\Arts\\Game_UI\\Indicators", "Assets\\Arts\\Game_UI\\Tipare"};

// The fraction is cut off, not rounded: 1366 in a window gives 1092. A negative size becomes 0.
int ScreenSize(int size, bool fullscreen)
{
    const int scaled = fullscreen ? size : static_cast<int>(size * 0.8);
    return std::max(scaled, 0);
}

// A view's picture is seldom more than a quarter of the window: drawing the
// target at the window's size would rasterise many times the pixels shown.
constexpr int kSmallestTarget = 16;

int TargetSize(int picture, int window)
{
    if (picture <= 0) return window;
    return std::max(std::min(picture, window), std::min(kSmallestTarget, window));
}

}  // namespace

// Both are defaulted here because the header only forward-declares the types its unique_ptr
// members own, and deleting them needs the full definitions.
GraphicManager::GraphicManager() = default;
GraphicManager::~GraphicManager() = default;

int GraphicManager::ViewWidth() const { return ScreenSize(WindowWidth, m_windowFullscreen); }
int GraphicManager::ViewHeight() const { return ScreenSize(WindowHeight, m_windowFullscreen); }

void GraphicManager::SetSceneViewPicture(int width, int height)
{
    m_scenePictureWidth = width;
    m_scenePictureHeight = height;
}

void GraphicManager::SetGameViewPicture(int width, int height)
{
    m_gamePictureWidth = width;
    m_gamePictureHeight = height;
}

int GraphicManager::TargetWidth(int pictureWidth) const { return TargetSize(pictureWidth, ViewWidth()); }
int GraphicManager::TargetHeight(int pictureHeight) const { return TargetSize(pictureHeight, ViewHeight()); }

void GraphicManager::Init()
{
    // Drawing order alone decides what covers what. A depth test that lets every
    // fragment pass changes no pixel and costs the rasteriser a depth write per
    // fragment, so it stays off.
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_DEPTH_TEST);

    m_cameraController = std::make_unique<CameraController>();
    m_sceneViewTarget = std::make_unique<OffscreenTarget>(WindowWidth, WindowHeight);
    m_gameViewTarget = std::make_unique<OffscreenTarget>(WindowWidth, WindowHeight);
    m_gameCamera = std::make_unique<OrthographicCamera>(-16.0f, 16.0f, -9.0f, 9.0f);

    ResourceManager* resources = ResourceManager::GetInstance();
    resources->PreGameLoadShader();
    PreloadTextures();

    m_renderer = std::make_unique<Renderer>(resources->HoldShader("ANIMATION"));
    m_renderer->SetCameras(&m_cameraController->GetCamera(), m_gameCamera.get());

    if (const ResourceHandle<ResShader> animation = resources->HoldShader("ANIMATION")) {
        glm::mat4 projection(0.0f);
        projection[2] = glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
        projection[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        // Kept for shader files that declare it; ours place everything with
        // "vs_ViewProjection", so GL ignores this one.
        animation->SetMat4("projection", projection);
        // Outlines draw with the tint the last sprite left; before any sprite, white.
        animation->SetVec3("aColor", 1.0f, 1.0f, 1.0f);
    }
}

void GraphicManager::PreloadTextures()
{
    ResourceManager* resources = ResourceManager::GetInstance();
    for (const char* folder : kPreloadedFolders) resources->PreGameLoadTextures(folder);
    resources->LoadVFXTextures();
}

// Needs at least one entity record. An active entity 0 is left untouched, even if it has no
// camera.
void GraphicManager::KeepMainCamera(EntityManager& entities)
{
    Entity& camera = entities.GetEntities()[0];
    if (camera.IsActive()) return;
    // Entity 0 is the camera again, with whatever its records hold.
    camera.SetActive(true);
    entities._CreateComponent(&camera, ComponentType::TRANSFORM);
    entities._CreateComponent(&camera, ComponentType::CAMERA);
    camera.SetName("Main Camera");
    if (ECSCamera* record = camera.GetCamera()) record->SetMain(true);
}

void GraphicManager::AdvanceSprites(EntityManager* entities, int playState)
{
    if (!entities) return;
    KeepMainCamera(*entities);
    // Static, so the vector's storage can be reused from call to call, and thread_local, so
    // threads do not share it. The order itself is not used here, since nothing is drawn.
    static thread_local std::vector<int> order;
    PrepareSprites(entities->GetEntities().data(), playState, order);
}

void GraphicManager::Draw(EntityManager* entities, int playState)
{
    if (!entities || !m_renderer) return;
    KeepMainCamera(*entities);

    EngineTime* time = EngineTime::GetInstance();
    time->StartSection();

    const int width = ViewWidth();
    const int height = ViewHeight();
    glViewport(0, 0, width, height);
    // The window's first clear, to (0.2, 0.3, 0.3), is never seen: the camera
    // pass clears it again with the camera's colour, and the editor layout
    // clears it white. Skipping it saves a full-screen clear per frame.

    const ResourceHandle<ResShader> program =
        ResourceManager::GetInstance()->HoldShader(m_basicShader ? "BASICSHADER" : "ANIMATION");
    m_renderer->SetProgram(program.Get());
    m_renderer->SetPlayState(playState);

    Entity* records = entities->GetEntities().data();
    // The sprites are ordered and their animators stepped once per frame, however
    // many passes draw them: an animation runs at the same speed with the editor.
    static thread_local std::vector<int> order;
    PrepareSprites(records, playState, order);
    if (m_gameFullscreen) {
        CameraPass(entities);
        DrawScene(records, m_renderer.get(), kGameCamera, order);
    } else {
        // Each view at the size its dock shows it; the cameras' projections
        // do not depend on it, so the picture and the gizmo keep their maths.
        const int sceneWidth = TargetWidth(m_scenePictureWidth);
        const int sceneHeight = TargetHeight(m_scenePictureHeight);
        m_sceneViewTarget->BindAndClear(sceneWidth, sceneHeight);
        glViewport(0, 0, sceneWidth, sceneHeight);
        m_cameraController->Update();
        DrawScene(records, m_renderer.get(), kSceneViewCamera, order);

        const int gameWidth = TargetWidth(m_gamePictureWidth);
        const int gameHeight = TargetHeight(m_gamePictureHeight);
        m_gameViewTarget->BindAndClear(gameWidth, gameHeight);
        glViewport(0, 0, gameWidth, gameHeight);
        CameraPass(entities);
        DrawScene(records, m_renderer.get(), kGameCamera, order);

        // The window under the editor's windows, white, cleared once. Its colour
        // only: nothing tests depth, and clearing the depth of a depth-stencil
        // buffer without its stencil makes the software rasteriser rewrite
        // every pixel's word under a mask.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    time->EndSection("Graphics");
}

void GraphicManager::CameraPass(EntityManager* entities)
{
    auto& records = entities->GetEntities();
    const Entity* chosen = &records[0];
    // The loop does not stop at a match, so if entities 0 and 7 both have a Main camera, 7 is
    // chosen.
    for (const Entity& entity : records)
        if (entity.IsActive() && entity.GetCamera() && entity.GetCamera()->IsMain()) chosen = &entity;

    // Entity 0 without its own records falls back on pool record 0 of each,
    // which always exists.
    const ECSCamera* camera = chosen->GetCamera();
    const ECSTransform* transform = chosen->GetTransform();
    if (ComponentManager* pools = entities->GetComponentManager()) {
        if (!camera) camera = &pools->Pool<ECSCamera>()[0];
        if (!transform) transform = &pools->Pool<ECSTransform>()[0];
    }
    const Vector2D colour = camera ? camera->GetColor() : Vector2D(0.2f, 0.3f, 0.3f);
    glClearColor(colour.X, colour.Y, colour.Z, 0.0f);
    // Depth is not cleared, which is harmless because GL_ALWAYS lets fragments pass whatever depth
    // is stored.
    glClear(GL_COLOR_BUFFER_BIT);

    // Zoom is half the visible height: 5 shows y from -5 to 5 and x from about -8.89 to 8.89.
    const float zoom = camera ? camera->GetZoom() : 5.0f;
    m_gameCamera->SetProjection(-zoom * kAspectRatio, zoom * kAspectRatio, -zoom, zoom);
    // Without a transform the camera keeps its last position. The view must be recalculated
    // afterwards, since SetProjection has just reset it.
    if (transform) m_gameCamera->SetPosition(transform->GetPosX(), transform->GetPosY(), transform->GetPosZ());
    m_gameCamera->RecalculateViewMatrix();
}

// The targets delete GL objects as they go, so the GL context must still be current. A second call
// finds null pointers and does nothing.
void GraphicManager::Destroy()
{
    m_cameraController.reset();
    m_renderer.reset();
    m_sceneViewTarget.reset();
    m_gameCamera.reset();
    m_gameViewTarget.reset();
}

}  // namespace ENGINE
