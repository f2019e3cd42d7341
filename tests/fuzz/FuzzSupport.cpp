#include "FuzzSupport.h"

#include <GL/glew.h>
#include <SDL.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/script/ECSScript.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptSystem.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace fuzzsupport {

namespace fs = std::filesystem;

namespace {

// A script for scene and prefab inputs to attach: it reaches its entity's
// components from Main and Update, as game scripts do.
constexpr const char* kFuzzScript = R"(
function Main()
    local e = Core.EntityMgr:GetEntity(ScriptEntity.ID)
    if e and e:GetTransform() then e:GetTransform():SetPosX(e:GetTransform():GetPosX() + 0.5) end
end
function Update()
    local e = Core.EntityMgr:GetEntity(ScriptEntity.ID)
    if e and e:GetRigidBody() then e:GetRigidBody():SetVelX(1.5) end
    if e and e:GetGraphics() then e:GetGraphics():SetZIndex(e:GetGraphics():GetZIndex() + 1) end
end
)";

// Below $TMPDIR; removed when the harness ends normally, left after a finding
// for a look.
struct Tree {
    Tree()
    {
        root = (fs::temp_directory_path() / ("marrowgale-fuzz-" + std::to_string(getpid()))).string();
        fs::remove_all(root);
        for (const char* folder : {"Assets/Scene", "Assets/Prefab", "Assets/Config", "Assets/Editor/Tags",
                                   "Assets/Script", "Assets/Arts", "AppData"})
            fs::create_directories(fs::path(root) / folder);
        fs::copy(fs::path(MG_SOURCE_DIR) / "Assets/GraphicsSystem", fs::path(root) / "Assets/GraphicsSystem",
                 fs::copy_options::recursive);
        const unsigned char pixels[4 * 4 * 4] = {255, 0, 0, 255, 0, 255, 0, 128};
        stbi_write_png((fs::path(root) / "Assets/Arts/Fuzz.png").c_str(), 4, 4, 4, pixels, 16);
        std::ofstream(fs::path(root) / "Assets/Script/Fuzz.lua") << kFuzzScript;
        // The per-user folders go inside the tree, not into the user's home.
        setenv("APPDATA", (fs::path(root) / "AppData").c_str(), 1);
        fs::current_path(root);
    }
    ~Tree()
    {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(root, ec);
    }
    std::string root;
};

// Time moves by one frame of work per frame and waits take no time, so every
// frame owes one fixed step and the harness runs at full speed.
class FrameClock final : public platform::Clock {
public:
    std::int64_t NowNs() override { return m_now; }
    void WaitUntil(std::int64_t ns) override
    {
        if (ns > m_now) m_now = ns;
    }
    void WorkOneFrame() { m_now += std::int64_t(ENGINE::EngineTime::FrameLength) + 1; }

private:
    std::int64_t m_now = 1'000'000'000;
};

FrameClock g_clock;

// A hidden window with a GL 3.3 core context, current for the whole run. SDL's
// offscreen driver renders through EGL, so no display is needed.
void StartGl()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = nullptr;
    void* context = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        window = SDL_CreateWindow("fuzz", 0, 0, ENGINE::WindowWidth, ENGINE::WindowHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context || SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "fuzz: no GL context: %s\n", SDL_GetError());
        std::abort();
    }
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "fuzz: glewInit failed: %u\n", glew);
        std::abort();
    }
    glGetError();
}

}  // namespace

const std::string& TreeRoot()
{
    static Tree tree;
    return tree.root;
}

ENGINE::CoreEngine* StartEngine(bool graphics)
{
    TreeRoot();
    // Sounds go nowhere; a script may still load and play them.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ENGINE::WindowWidth = 320;
    ENGINE::WindowHeight = 180;
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    engine->m_engineTime->SetClock(g_clock);
    engine->m_engineTime->Start();
    if (graphics) {
        StartGl();
        engine->m_graphicManager->Init();
        engine->m_graphicManager->m_gameFullscreen = true;
        ENGINE::ResourceManager::GetInstance()->LoadFolderTextures("Assets\\Arts");  // "Fuzz"
    }
    engine->m_scriptSystem->Init();
    engine->m_audioSystem->CreateAudioManager();

    // The scene every input plays in: "Fuzz", as the scene loop adds it.
    ENGINE::SceneManager* scenes = ENGINE::SceneManager::GetSceneMgr();
    scenes->_AddScene("Fuzz");
    scenes->m_curr = scenes->m_allocatedScenes["Fuzz"].get();
    for (const char* key : {"Previous", "Current", "Next"}) scenes->Name(key) = "Fuzz";
    ResetWorld();
    return engine;
}

void WriteTreeFile(const std::string& enginePath, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(platform::ToOsPath(enginePath), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out.flush()) {
        // Every input would test nothing: stop at once.
        std::fprintf(stderr, "fuzz: cannot write %s\n", enginePath.c_str());
        std::abort();
    }
}

void RunFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        g_clock.WorkOneFrame();
        ENGINE::CoreEngine::GetEngine()->Update();
    }
}

void ResetWorld()
{
    ENGINE::CoreEngine* engine = ENGINE::CoreEngine::GetEngine();
    ENGINE::EntityManager* entities = engine->m_entityManager.get();
    int id = 0;
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (ENGINE::ECSScript* scripts = entity.GetScript()) scripts->GetScripts().clear();
        if (entity.IsActive()) entities->DeleteEntity(&entity);
        for (int type = 0; type < ENGINE::kComponentTypeCount; ++type)
            entity.RemoveComponent(static_cast<ENGINE::ComponentType>(type));
        entity.SetId(id++);
    }
    lua_gc(ENGINE::ScriptSystem::State(), LUA_GCCOLLECT, 0);

    ENGINE::SceneManager* scenes = ENGINE::SceneManager::GetSceneMgr();
    scenes->PlayState = ENGINE::PLAYING;
    scenes->SetStepRequest(false);
    scenes->m_curr = scenes->m_allocatedScenes["Fuzz"].get();
    for (const char* key : {"Previous", "Current", "Next"}) scenes->Name(key) = "Fuzz";
    ENGINE::EngineLog.clear();
}

}  // namespace fuzzsupport
