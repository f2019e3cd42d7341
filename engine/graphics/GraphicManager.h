#pragma once
// The engine's drawing system: draws the scene once per frame through the main
// camera, into the window or into the editor's two off-screen targets.

namespace ENGINE {

class EntityManager;

class GraphicManager {
public:
    void Init();
    void Draw(EntityManager* entities);
    void Destroy();

    bool m_gameFullscreen = false;
    bool m_basicShader = false;
    bool m_windowFullscreen = true;
};

}  // namespace ENGINE
