#include "engine/core/CoreEngine.h"

#include <GL/glew.h>

#include <string>

#include "editor/Editor.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AISystem.h"
#include "engine/core/ControllerSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/core/InputSystem.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OpenGLs.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "engine/script/ScriptSystem.h"

namespace ENGINE {

namespace {
CoreEngine* g_engine = nullptr;
constexpr int VK_F10_KEY = 0x79;
}  // namespace

CoreEngine* CoreEngine::GetEngine()
{
    if (!g_engine) g_engine = new CoreEngine();
    return g_engine;
}

CoreEngine* CoreEngine::Existing() { return g_engine; }

void CoreEngine::DestroyEngine()
{
    delete g_engine;
    g_engine = nullptr;
}

CoreEngine::CoreEngine()
{
    // Published before the members are built, so a system that reaches the engine
    // from its constructor gets this one.
    g_engine = this;
    m_gameActive = true;
    m_engineTime = EngineTime::GetInstance();
    m_fileSystem = FileSystem::GetInstance();
    m_serializer = Serializer::GetInstance();
    m_inputSystem = InputSystem::GetInstance();
    m_openGL = new OpenGLs();
    m_entityManager = new EntityManager();
    m_componentManager = new ComponentManager();
    m_entityManager->SetComponentManager(m_componentManager);
    m_graphicManager = new GraphicManager();
    m_resourceManager = ResourceManager::GetInstance();
    m_physicSystem = new PhysicSystem();
    m_editor = new Editor();
    m_scriptSystem = new ScriptSystem();
    m_audioSystem = new AudioSystem();
    m_sceneManager = SceneManager::GetSceneMgr();
    m_aiSystem = new AISystem();
}

CoreEngine::~CoreEngine()
{
    // The Serializer, SceneManager and ResourceManager accessors stay valid for
    // late callers: they are emptied, not freed. Everything else goes in order.
    delete m_componentManager;  // its pools go in reverse type order
    delete m_entityManager;
    EngineTime::DestroyInstance();
    delete m_editor;
    delete m_physicSystem;
    InputSystem::DestroyInstance();  // with its ControllerSystem
    delete m_graphicManager;
    delete m_openGL;
    FileSystem::DestroyInstance();
    delete m_scriptSystem;
    delete m_audioSystem;
    m_resourceManager->UnloadAll();
    delete m_aiSystem;
    if (g_engine == this) g_engine = nullptr;
}

void CoreEngine::Init()
{
    m_openGL->CreateGLContext();  // throws its failure text

    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    // Without a GLX display GLEW reports "no GLX display" although GL works. Any
    // other failure ends start-up like a missing context: nothing can be drawn.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) throw std::string("glewInit() failed");
    glGetError();  // GLEW's probing leaves an error behind on core contexts

    m_graphicManager->Init();
    m_inputSystem->SeedKeyState();
    m_inputSystem->GetControllerSystem()->Init();
    m_engineTime->Start();
    m_editor->Init();
    m_scriptSystem->Init();
    m_audioSystem->CreateAudioManager();
    m_sceneManager->Name("Next") = "Splash";
}

void CoreEngine::Update()
{
    m_inFrame = true;
    m_engineTime->TickFrame();
    m_inputSystem->Update();
    if (m_inputSystem->IsKeyTriggered(VK_F10_KEY)) m_resourceManager->PrintReferences();

    // STEP while paused plays exactly one frame: this frame plays, the next one
    // pauses again and clears the request.
    if (m_sceneManager->m_stepRequest) {
        if (m_sceneManager->PlayState == PAUSED) {
            ConsoleLog("Scene Step.");
            if (m_sceneManager->m_curr) m_sceneManager->PlayState = PLAYING;
        } else {
            m_sceneManager->m_stepRequest = false;
            m_sceneManager->PlayState = PAUSED;
        }
    }

    m_sceneManager->_UpdateScene(m_engineTime->GetStep());
    m_editor->Update();
    m_openGL->SwapBuffers();
    m_aiSystem->Update();
    m_inFrame = false;
}

void CoreEngine::Unload()
{
    m_graphicManager->Destroy();
    m_editor->DestroyDocks();
    m_serializer->_SerializeTag();
    m_audioSystem->ReleaseAudioManager();
}

}  // namespace ENGINE
