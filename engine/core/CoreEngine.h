#pragma once
// The engine root: owns one instance of every engine system, creates them in a
// fixed order, initialises the ones that need the window and the GL context, runs
// one engine frame per Update, and unloads and destroys everything in order.
#include <memory>

#include "engine/core/ProcessWide.h"

namespace ENGINE {

class OpenGLs;
class GraphicManager;
class EngineTime;
class InputSystem;
class Serializer;
class EntityManager;
class PhysicSystem;
class EditorInterface;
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
    // Destroys the engine (its systems in the fixed order); the next GetEngine
    // builds a new one.
    static void DestroyEngine();

    // The game's editor, handed over before Init; null keeps the engine's own,
    // which draws nothing.
    void SetEditor(std::unique_ptr<EditorInterface> editor);

    void Init();
    void Update();
    void Unload();

    bool IsGameActive() const { return m_gameActive; }
    void SetGameActive(bool active) { m_gameActive = active; }

    // True while Update runs: scripts may not re-enter the frame or unload under it.
    bool InFrame() const { return m_inFrame; }

    // Started with --editor: F12 then shows the editor again after its
    // FULLSCREEN box hid it (that box can only set the game-view flag).
    bool m_editorRun = false;

    CoreEngine(const CoreEngine&) = delete;
    CoreEngine& operator=(const CoreEngine&) = delete;

    // The systems in declaration order. The plain pointers are the process-wide
    // instances (each class's GetInstance); the engine ends them in order too.
    bool m_gameActive = true;
    std::unique_ptr<OpenGLs> m_openGL;
    std::unique_ptr<GraphicManager> m_graphicManager;
    EngineTime* m_engineTime = nullptr;
    InputSystem* m_inputSystem = nullptr;
    Serializer* m_serializer = nullptr;
    std::unique_ptr<EntityManager> m_entityManager;
    std::unique_ptr<PhysicSystem> m_physicSystem;
    std::unique_ptr<EditorInterface> m_editor;
    std::unique_ptr<ComponentManager> m_componentManager;
    FileSystem* m_fileSystem = nullptr;
    std::unique_ptr<ScriptSystem> m_scriptSystem;
    std::unique_ptr<AudioSystem> m_audioSystem;
    SceneManager* m_sceneManager = nullptr;
    ResourceManager* m_resourceManager = nullptr;
    std::unique_ptr<AISystem> m_aiSystem;

private:
    // The systems are built after the engine is reachable and destroyed while
    // it still is, so a system that asks for the engine then gets this one.
    CoreEngine() = default;
    ~CoreEngine();
    friend class ProcessWide<CoreEngine>;
    void BuildSystems();

    bool m_inFrame = false;

    static ProcessWide<CoreEngine> s_instance;
};

}  // namespace ENGINE
