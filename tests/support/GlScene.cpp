/*
 * Builds a small world in which rendering tests place textured sprites and then work out which
 * window pixel to read back. The constructor fits the engine to the test window and sets up a
 * camera. Textures are written as PNG files to a scratch folder and registered under the name that
 * sprites use. SetCamera records the zoom and position that PixelX and PixelY rely on, so moving
 * the camera by another route makes their results wrong.
 */
#include "support/GlScene.h"

#include <cmath>
#include <memory>

#include "engine/core/Application.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"

namespace testsupport {

using namespace ENGINE;

// Asking for the window in the initialisers makes the GL context current before graphics.Init().
// The graphics member itself is constructed earlier, because it is declared before m_width.
GlScene::GlScene() : m_width(GlTestWindow::Get().Width()), m_height(GlTestWindow::Get().Height())
{
    WindowWidth = m_width;
    WindowHeight = m_height;
    // The resource manager outlives each scene, so textures registered by an earlier one are
    // dropped first.
    ResourceManager::GetInstance()->UnloadAll();
    graphics.Init();
    graphics.m_gameFullscreen = true;
    SetCamera(1.0f);
}

GlScene::~GlScene()
{
    graphics.Destroy();
    for (Entity& entity : entities.GetEntities())
        if (entity.IsActive()) entities.DeleteEntity(&entity);
    ResourceManager::GetInstance()->UnloadAll();
    // The window and its context outlive the scene, so the default framebuffer is bound again for
    // the next user.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlScene::AddTexture(const std::string& name, int width, int height, int channels,
                         const std::vector<std::uint8_t>& pixels)
{
    const std::string file = name + ".png";
    WritePng(m_dir.OsPath() + "/" + file, width, height, channels, pixels);
    // The file is written through its OS path and registered through its engine path; both name
    // the same folder.
    ResourceManager::GetInstance()->_Add(std::make_unique<ResTexture>(m_dir.EnginePath() + "\\" + file, true, name));
}

void GlScene::AddSolidTexture(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    AddTexture(name, 1, 1, 4, {r, g, b, a});
}

Entity& GlScene::SetCamera(float zoom, float x, float y)
{
    Entity& camera = entities.GetEntities()[0];
    // Components are created just once; later calls move or zoom the same entity.
    if (!camera.IsActive()) {
        camera.SetActive(true);
        entities._CreateComponent(&camera, ComponentType::TRANSFORM);
        entities._CreateComponent(&camera, ComponentType::CAMERA);
    }
    camera.SetName("Main Camera");
    camera.GetTransform()->SetPosition(x, y, 0.0f);
    camera.GetCamera()->SetZoom(zoom);
    camera.GetCamera()->SetMain(true);
    // The camera colour has no setter: read it from a camera object.
    Json::Document document;
    Json::Parse(document, R"({"ENTITY":[{"CAMERA":{"COLOUR":[0.0,0.0,0.0]}}]})");
    camera.GetCamera()->_Deserialize(document, 0);
    m_zoom = zoom;
    m_cameraX = x;
    m_cameraY = y;
    return camera;
}

Entity& GlScene::AddSprite(const std::string& texture, float x, float y, float width, float height)
{
    Entity* entity = entities.CreateEntity();
    entities._CreateComponent(entity, ComponentType::TRANSFORM);
    entities._CreateComponent(entity, ComponentType::GRAPHICS);
    entity->GetTransform()->SetPosition(x, y, 0.0f);
    entity->GetTransform()->SetScale(width, height, 0.0f);
    entity->GetGraphics()->SetTexture(texture);
    return *entity;
}

int GlScene::PixelX(float worldX) const
{
    // The view reaches kAspectRatio * zoom to each side, so this gives -1 to 1 across the window.
    // At width 320 the camera's own x lands on pixel 160. Floor keeps points just left of the
    // window at -1, where a plain cast would give 0.
    const float ndc = (worldX - m_cameraX) / (kAspectRatio * m_zoom);
    return int(std::floor((ndc + 1.0f) * 0.5f * float(m_width)));
}

int GlScene::PixelY(float worldY) const
{
    const float down = (worldY - m_cameraY) / m_zoom;  // y grows downwards: -zoom is the upper edge
    return int(std::floor((down + 1.0f) * 0.5f * float(m_height)));
}

}  // namespace testsupport
