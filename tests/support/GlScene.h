#pragma once
// A small drawable world for the rendering tests: the GL test window, fresh
// entity pools, an initialised GraphicManager in the game layout, and helpers
// that register textures and place sprites. World point (0, 0) through a camera
// at the origin is the window's centre.
#include <string>
#include <vector>

#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/SceneManager.h"
#include "support/GlTestWindow.h"

namespace testsupport {

class GlScene {
public:
    GlScene();
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    // Registers a texture decoded from a PNG of these pixels (rows top first).
    void AddTexture(const std::string& name, int width, int height, int channels,
                    const std::vector<std::uint8_t>& pixels);
    void AddSolidTexture(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    // Entity 0 as the main camera: zoom, position, clear colour black.
    ENGINE::Entity& SetCamera(float zoom, float x = 0.0f, float y = 0.0f);
    // A new active entity with a transform and a graphics component.
    ENGINE::Entity& AddSprite(const std::string& texture, float x, float y, float width, float height);

    // One frame as the engine draws it in that play state.
    void Frame(int playState = ENGINE::PLAYING) { graphics.Draw(&entities, playState); }

    // Window pixel (y from the top) of a world point seen through the camera.
    int PixelX(float worldX) const;
    int PixelY(float worldY) const;
    Rgba WorldPixel(float worldX, float worldY) const
    {
        return GlTestWindow::ReadPixel(PixelX(worldX), PixelY(worldY), m_height);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    ENGINE::ComponentManager components;
    ENGINE::EntityManager entities{&components};
    ENGINE::GraphicManager graphics;

private:
    int m_width;
    int m_height;
    float m_zoom = 1.0f;
    float m_cameraX = 0.0f;
    float m_cameraY = 0.0f;
    GlScratchDir m_dir{"glscene"};
};

}  // namespace testsupport
