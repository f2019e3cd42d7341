#pragma once
// The engine root: owns one instance of every engine system, creates them in a
// fixed order, initialises the ones that need the window and the GL context, runs
// one engine frame per Update, and unloads and destroys everything in order.

namespace ENGINE {

class OpenGLs;
class GraphicManager;
class EngineTime;
class InputSystem;
class Serializer;
class EntityManager;
class PhysicSystem;
class Editor;
class ComponentManager;
class FileSystem;
class ScriptSystem;
class AudioSystem;
class SceneManager;
class ResourceManager;
class AISystem;

class CoreEngine {
public:
    // The engine, created (with every system) on first use.
    static CoreEngine* GetEngine();
    // The engine if one exists, else null; never creates one.
    static CoreEngine* Existing();
    // Destroys the engine at shutdown (members in the fixed reverse order).
    static void DestroyEngine();

    void Init();
    void Update();
    void Unload();

    bool IsGameActive() const { return m_gameActive; }
    void SetGameActive(bool active) { m_gameActive = active; }

    // True while Update runs: scripts may not re-enter the frame or unload under it.
    bool InFrame() const { return m_inFrame; }

    CoreEngine(const CoreEngine&) = delete;
    CoreEngine& operator=(const CoreEngine&) = delete;

    bool m_gameActive = true;
    OpenGLs* m_openGL = nullptr;
    GraphicManager* m_graphicManager = nullptr;
    EngineTime* m_engineTime = nullptr;
    InputSystem* m_inputSystem = nullptr;
    Serializer* m_serializer = nullptr;
    EntityManager* m_entityManager = nullptr;
    PhysicSystem* m_physicSystem = nullptr;
    Editor* m_editor = nullptr;
    ComponentManager* m_componentManager = nullptr;
    FileSystem* m_fileSystem = nullptr;
    ScriptSystem* m_scriptSystem = nullptr;
    AudioSystem* m_audioSystem = nullptr;
    SceneManager* m_sceneManager = nullptr;
    ResourceManager* m_resourceManager = nullptr;
    AISystem* m_aiSystem = nullptr;

private:
    CoreEngine();
    ~CoreEngine();

    bool m_inFrame = false;
};

}  // namespace ENGINE
