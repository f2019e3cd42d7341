#pragma once
// The engine's drawing system. Each frame it draws the scene either straight
// into the window through the main camera (the game layout, m_gameFullscreen),
// or twice into the editor's two off-screen targets, the scene view through
// the editor's camera and the game view through the main camera, with the
// window cleared white for the editor's windows to cover.
#include <memory>

namespace ENGINE {

class EntityManager;
class Renderer;
class CameraController;
class OrthographicCamera;
class OffscreenTarget;

class GraphicManager {
public:
    GraphicManager();
    ~GraphicManager();

    GraphicManager(const GraphicManager&) = delete;
    GraphicManager& operator=(const GraphicManager&) = delete;

    // Once the GL context exists: depth test that lets later draws cover
    // earlier ones, the cameras and targets, the three shader programs, the
    // preloaded texture folders and the renderer.
    void Init();
    // One frame of the entities (entity 0 is kept active as "Main Camera") in
    // the scene's play state (0 playing, 1 paused, 2 stopped), which the
    // animators follow.
    void Draw(EntityManager* entities, int playState);
    // What a frame drawn in the game layout does to the scene, without GL: entity
    // 0 kept as the "Main Camera" and each sprite's animator stepped once. A
    // run without a window calls it in place of Draw.
    static void AdvanceSprites(EntityManager* entities, int playState);
    // The texture folders every screen may use, registered at start (by Init,
    // or by a run without GL, whose registry then keeps names only).
    static void PreloadTextures();
    // Clears with the main camera's colour and places the game camera on it:
    // the last active entity whose camera is Main, else entity 0.
    void CameraPass(EntityManager* entities);
    // Frees what Init built.
    void Destroy();

    // The window's viewport: the screen, or 80 % of it in a window.
    int ViewWidth() const;
    int ViewHeight() const;

    // The size, in pixels, at which the editor shows the scene view's and the
    // game view's pictures; each target is drawn at that size from the next
    // frame on (re-allocated only when it changes), kept between 16 pixels and
    // the window's size. 0 (the default) draws a view at the window's size.
    void SetSceneViewPicture(int width, int height);
    void SetGameViewPicture(int width, int height);
    // The size a view's target is drawn at for that picture size.
    int TargetWidth(int pictureWidth) const;
    int TargetHeight(int pictureHeight) const;

    Renderer* GetRenderer() const { return m_renderer.get(); }
    CameraController* GetCameraController() const { return m_cameraController.get(); }
    OrthographicCamera* GetGameCamera() const { return m_gameCamera.get(); }
    OffscreenTarget* GetSceneViewTarget() const { return m_sceneViewTarget.get(); }
    OffscreenTarget* GetGameViewTarget() const { return m_gameViewTarget.get(); }

    bool m_gameFullscreen = false;   // the game alone, straight into the window
    bool m_basicShader = false;      // sprites with BASICSHADER instead of ANIMATION
    bool m_windowFullscreen = true;  // false: the window is 80 % of the screen

private:
    // A scene that lost its camera gets entity 0 back as one.
    static void KeepMainCamera(EntityManager& entities);

    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<CameraController> m_cameraController;
    std::unique_ptr<OrthographicCamera> m_gameCamera;
    std::unique_ptr<OffscreenTarget> m_sceneViewTarget;
    std::unique_ptr<OffscreenTarget> m_gameViewTarget;
    int m_scenePictureWidth = 0;
    int m_scenePictureHeight = 0;
    int m_gamePictureWidth = 0;
    int m_gamePictureHeight = 0;
};

}  // namespace ENGINE
