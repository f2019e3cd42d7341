/*
 * Builds the engine's systems, drives them through one frame at a time and tears them down in a
 * hand-written order. GetEngine creates the engine and its systems on first use; Init must follow
 * before the first Update, because it makes the GL context, starts the clock and requests the
 * first scene. In each Update the clock decides how many fixed steps the scene advances, then the
 * scene is drawn, the editor runs and the buffers are swapped. Unload releases what Init set up
 * but leaves the systems alive until DestroyEngine.
 */
#include "engine/core/CoreEngine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AISystem.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OpenGLs.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "engine/script/ScriptSystem.h"

namespace ENGINE {

ProcessWide<CoreEngine> CoreEngine::s_instance;

CoreEngine* CoreEngine::GetEngine()
{
    // A system that calls GetEngine while BuildSystems is running takes this branch, so the build
    // is not started twice. It gets a partly built engine: during GraphicManager's construction,
    // for example, m_physicSystem is still null.
    if (CoreEngine* engine = s_instance.Peek()) return engine;
    CoreEngine* engine = s_instance.Get();
    engine->BuildSystems();
    return engine;
}

CoreEngine* CoreEngine::Existing() { return s_instance.Peek(); }

void CoreEngine::DestroyEngine() { s_instance.Destroy(); }

void CoreEngine::BuildSystems()
{
    m_gameActive = true;
    m_editorRun = false;
    m_engineTime = EngineTime::GetInstance();
    m_fileSystem = FileSystem::GetInstance();
    m_serializer = Serializer::GetInstance();
    m_inputSystem = InputSystem::GetInstance();
    m_openGL = std::make_unique<OpenGLs>();
    m_entityManager = std::make_unique<EntityManager>();
    m_componentManager = std::make_unique<ComponentManager>();
    m_entityManager->SetComponentManager(m_componentManager.get());
    m_graphicManager = std::make_unique<GraphicManager>();
    m_resourceManager = ResourceManager::GetInstance();
    m_physicSystem = std::make_unique<PhysicSystem>();
    m_editor = std::make_unique<EditorInterface>();
    m_scriptSystem = std::make_unique<ScriptSystem>();
    m_audioSystem = std::make_unique<AudioSystem>();
    m_sceneManager = SceneManager::GetSceneMgr();
    m_aiSystem = std::make_unique<AISystem>();
}

// The explicit resets override the reverse-declaration order that the unique_ptr members would
// otherwise follow, and the plain pointers need their DestroyInstance calls because nothing else
// here frees them.
CoreEngine::~CoreEngine()
{
    // Not the reverse of construction: the order the systems rely on.
    m_componentManager.reset();  // its pools go in reverse type order
    m_entityManager.reset();
    Serializer::DestroyInstance();
    EngineTime::DestroyInstance();
    m_editor.reset();
    m_physicSystem.reset();
    InputSystem::DestroyInstance();  // with its ControllerSystem
    m_graphicManager.reset();
    m_openGL.reset();
    FileSystem::DestroyInstance();
    m_scriptSystem.reset();
    m_audioSystem.reset();
    SceneManager::DestroyInstance();  // with every scene it allocated
    ResourceManager::DestroyInstance();
    m_aiSystem.reset();
}

void CoreEngine::SetEditor(std::unique_ptr<EditorInterface> editor)
{
    // The replaced editor is destroyed at once. Init calls the editor's Init only once, so one
    // handed over later would never be initialised.
    m_editor = editor ? std::move(editor) : std::make_unique<EditorInterface>();
}

void CoreEngine::Init()
{
    // Entry points can be loaded only with a context in place, and graphics set-up needs both. A
    // throw here skips the remaining steps.
    m_openGL->CreateGLContext();  // throws its failure text
    m_openGL->LoadEntryPoints();  // likewise
    m_graphicManager->Init();
    m_inputSystem->SeedKeyState();
    m_inputSystem->GetControllerSystem()->Init();
    m_engineTime->Start();
    m_editor->Init();
    m_scriptSystem->Init();
    m_audioSystem->CreateAudioManager();
    m_sceneManager->NextScene("Splash");
}

void CoreEngine::Update()
{
    m_inFrame = true;
    m_engineTime->TickFrame();
    m_inputSystem->Update();
    if (m_inputSystem->IsKeyTriggered(VK::F10)) m_resourceManager->PrintReferences();
    // Before the draw, so the frame that sees the press already draws the views.
    if (m_editorRun && m_inputSystem->IsKeyTriggered(VK::F12)) m_graphicManager->m_gameFullscreen = false;

    m_sceneManager->ApplyStepRequest();
    // The step count may be 0. If the previous frame's work took 20 ms and nothing was carried
    // over, one step of about 16.67 ms is due and about 3.33 ms carries over.
    m_sceneManager->_UpdateScene(m_engineTime->GetStep());
    // Drawn in every play state; the animators read it to run, hold or rewind.
    m_graphicManager->Draw(m_entityManager.get(), m_sceneManager->PlayState);
    // The section stamps are shared, so nothing inside may open another section. Without an audio
    // manager, a near-zero time is still stored.
    m_engineTime->StartSection();
    if (m_audioSystem->AudioMgr) m_audioSystem->AudioMgr->Update();
    m_engineTime->EndSection("Audio");

    m_editor->Update();
    m_openGL->SwapBuffers();
    m_aiSystem->Update();
    m_inFrame = false;
}

void CoreEngine::Unload()
{
    m_graphicManager->Destroy();
    m_editor->Shutdown();
    m_serializer->_SerializeTag();
    m_audioSystem->ReleaseAudioManager();
}

}  // namespace ENGINE
