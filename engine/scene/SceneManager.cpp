/*
 * Moves the engine from scene to scene with three names, a current-scene pointer and a play state.
 * NextScene and Quit write the "Next" name; _Update later looks that name up, adds a Scene record
 * if there is none, makes it current and loads it. m_allocatedScenes owns the Scene objects and
 * m_curr merely points at one, so a stored record is updated in place rather than replaced.
 * EndScene has to run before RestartScene, because the restart overwrites the "Next" value that
 * EndScene tests.
 */
#include "engine/scene/SceneManager.h"

#include <cctype>
#include <exception>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/scene/Serializer.h"
#include "engine/script/ScriptSystem.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

// Names Windows keeps for devices (CON, NUL, COM1...), with any extension and
// in any case, and names it cuts (a trailing dot or blank): such a scene file
// could not be copied to where the game was made for.
bool IsReservedFileName(const std::string& name)
{
    // back() needs a non-empty name; _SaveAsScene refuses blank names, the empty one included,
    // before it calls this.
    if (name.back() == '.' || name.back() == ' ') return true;
    // The stem ends at the first dot, not the last: "nul.old.v2" gives "nul", which becomes "NUL"
    // and is refused.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    // The size test comes first so that stem[3] exists. "com7.bak" becomes "COM7" and is refused;
    // "COM10" has five characters and "COM0" lies outside 1 to 9, so both pass.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

// Scene operations report failure by throwing a message text (or a standard
// exception carrying one); each catch point below logs it and carries on.
template <typename Body, typename OnText>
void CatchSceneText(Body&& body, OnText&& onText)
{
    try {
        body();
    } catch (const std::string& text) {
        onText(text);
    } catch (const char* text) {
        // A std::string must not be built from a null pointer, so a null message turns into an
        // empty text.
        onText(std::string(text ? text : ""));
    } catch (const std::exception& e) {
        onText(std::string(e.what()));
    }
}

}  // namespace

ProcessWide<SceneManager> SceneManager::s_instance;

SceneManager* SceneManager::GetSceneMgr() { return s_instance.Get(); }

void SceneManager::DestroyInstance() { s_instance.Destroy(); }

void SceneManager::_Update()
{
    ConsoleLog("Updating SceneManager...");
    CatchSceneText(
        [&] {
            // Quit writes "QUIT" to "Next"; it reaches "Current" at RotateSceneNames, and the
            // _Update after that stops here without loading.
            if (m_sceneNames["Current"] == "QUIT") return;
            const std::string next = m_sceneNames["Next"];
            // The inner catch keeps a failed add or load from reaching the outer handler, which
            // would quit the engine.
            CatchSceneText(
                [&] {
                    if (!HasScene(next)) _AddScene(next);
                    _ChangeScene(next);
                },
                [](const std::string& text) {
                    if (text == "ERR_NO_SUCH_SCENE") ConsoleLog("No such scene found.");
                });
        },
        [&](const std::string& text) {
            ConsoleLog("SceneManager::_Update() : " + text);
            Quit();
        });
}

std::string SceneManager::_AddScene(const std::string& name)
{
    FileSystem* files = FileSystem::GetInstance();
    const std::string folder = files->_FindDirectory("Scene");
    const std::string file = name + ".json";
    const std::string path = folder + "\\" + file;
    files->FindFile(path);  // the answer does not matter: a miss rescans the tree
    StoreScene(name, std::make_unique<Scene>(name, path, file, m_nextSceneId));
    ++m_nextSceneId;
    ConsoleLog(name + " (scene) has been successfully added.");
    return name;
}

void SceneManager::StoreScene(const std::string& name, std::unique_ptr<Scene> scene)
{
    auto found = m_allocatedScenes.find(name);
    if (found == m_allocatedScenes.end()) {
        m_allocatedScenes.emplace(name, std::move(scene));
        return;
    }
    // Update the stored scene in place so a current scene is never left dangling.
    Scene& kept = *found->second;
    kept.SetName(scene->GetName());
    kept.SetPath(scene->GetPath());
    kept.SetFile(scene->GetFile());
    kept.SetId(scene->GetId());
}

void SceneManager::_ChangeScene(const std::string& name)
{
    auto found = m_allocatedScenes.find(name);
    if (found == m_allocatedScenes.end()) throw std::string("ERR_NO_SUCH_SCENE");
    m_curr = found->second.get();
    // Counted before the load, so the editor's selections end even if _Load throws.
    ++m_sceneLoads;
    // Reading the file also reloads the scripts (each "Main" runs once).
    m_curr->_Load();
    // EndScene may have left the state at STOPPED, in which _UpdateScene would not call the
    // scene's update.
    PlayState = PLAYING;
    ConsoleLog("Scene: " + name + " loaded successfully.");
}

bool SceneManager::HasScene(const std::string& name) const
{
    return m_allocatedScenes.find(name) != m_allocatedScenes.end();
}

void SceneManager::_InitScene()
{
    // A restart does not read the file again, so PlayState is brought back from STOPPED here
    // rather than in _ChangeScene.
    PlayState = PLAYING;
    if (m_sceneNames["Next"] == "QUIT") return;
    ConsoleLog("Initializing Scene...");
    if (!m_curr) return;
    CatchSceneText(
        [&] { m_curr->_Init(); },
        [](const std::string& text) { ConsoleLog("SceneManager::_InitScene(Failed to Initialize Scene) : " + text); });
}

void SceneManager::_UpdateScene(unsigned steps)
{
    CoreEngine* engine = CoreEngine::GetEngine();
    EngineTime* time = engine->m_engineTime;

    time->StartSection();
    CatchSceneText(
        [&] {
            // Three due steps while paused give a single script update and no physics; steps
            // counts only for a playing scene.
            if (m_curr && PlayState == PLAYING)
                m_curr->_Update(steps);
            else
                engine->m_scriptSystem->Update();
        },
        [](const std::string& text) { ConsoleLog("SceneManager::_UpdateScene: " + text); });
    // Reached after a caught failure as well, so the section opened above is closed.
    time->EndSection("Scene");
}

void SceneManager::_UnloadScene()
{
    if (!m_curr) return;
    CatchSceneText(
        [&] { m_curr->_Unload(); },
        [](const std::string& text) { ConsoleLog("SceneManager::_UnloadScene: Failed to unload Scene:" + text); });
}

void SceneManager::RestartScene()
{
    // Trace of a restart of B: at "A", "B", "RESTART" EndScene keeps the entities, the rotation
    // gives "B", "RESTART", "RESTART", and here all three names become "B".
    m_sceneNames["Current"] = m_sceneNames["Previous"];
    m_sceneNames["Next"] = m_sceneNames["Previous"];
}

void SceneManager::EndScene()
{
    PlayState = STOPPED;
    if (m_curr) m_curr->_Free();
    // A restart plays the same entities again.
    if (!IsRestart()) {
        ConsoleLog("Scene is not restarting. Unloading Resources...");
        _UnloadScene();
    }
}

void SceneManager::RotateSceneNames()
{
    // Each name is read before it is overwritten, so the order matters: "A", "B", "C" becomes "B",
    // "C", "C" with "A" in m_earlierScene.
    m_earlierScene = m_sceneNames["Previous"];
    m_sceneNames["Previous"] = m_sceneNames["Current"];
    m_sceneNames["Current"] = m_sceneNames["Next"];
}

void SceneManager::Pause()
{
    PlayState = PAUSED;
    ConsoleLog("Scene is Paused.");
}

void SceneManager::Resume()
{
    PlayState = PLAYING;
    ConsoleLog("Scene is playing.");
}

void SceneManager::ApplyStepRequest()
{
    if (!m_stepRequest) return;
    if (PlayState == PAUSED) {
        ConsoleLog("Scene Step.");
        if (m_curr) PlayState = PLAYING;
    } else {
        m_stepRequest = false;
        PlayState = PAUSED;
    }
}

void SceneManager::PlayScene()
{
    // Saved before play starts, so the file holds the entities as they were edited; play begins
    // whatever the result.
    _SaveScene();
    PlayState = PLAYING;
}

bool SceneManager::IsRestart() const { return m_sceneNames.at("Next") == "RESTART"; }

void SceneManager::Quit()
{
    m_sceneNames["Next"] = "QUIT";
    ConsoleLog("Scene Quit: Exiting Engine.");
}

void SceneManager::NextScene(const std::string& name) { m_sceneNames["Next"] = name; }

bool SceneManager::_SaveScene()
{
    if (!m_curr) {
        ConsoleLog("SceneManager::_SaveAsScene: m_curr is null.");
        return true;
    }
    if (m_curr->GetName() == "DefaultScene") {
        ConsoleLog("Default scene cannot be saved. Please use Save As function.");
        return true;
    }
    if (!m_curr->_Save()) {
        ConsoleLog("Failed to Save Scene!");
        return false;
    }
    ConsoleLog(m_curr->GetFile() + " has been Saved.");
    return true;
}

void SceneManager::_SaveAsScene(const std::string& newName)
{
    if (!m_curr) {
        ConsoleLog("SceneManager::_SaveAsScene: m_curr is null.");
        return;
    }
    // The name becomes a file name: only a plain name that is more than blanks,
    // one that Windows (where the game's assets also live) can hold, and never
    // a special scene.
    if (!platform::IsPlainName(newName) || newName.find_first_not_of(" \t") == std::string::npos ||
        IsReservedFileName(newName) || newName == "QUIT" || newName == "RESTART") {
        ConsoleLog("SceneManager::_SaveAsScene: invalid scene name \"" + newName + "\".");
        return;
    }
    const std::string oldName = m_curr->GetName();
    const std::string oldPath = m_curr->GetPath();
    const auto restore = [&] {
        m_curr->SetName(oldName);
        m_curr->SetPath(oldPath);
        m_curr->SetFile(oldName + ".json");
    };

    // The serializer takes name, path and file from the scene it is given, so the current scene
    // wears the new ones while it is written.
    m_curr->SetName(newName);
    m_curr->SetFile(newName + ".json");
    m_curr->SetPath("Assets\\Scene\\" + newName + ".json");

    if (!Serializer::GetInstance()->_SaveScene(*m_curr)) {
        ConsoleLog("Failed to Save Scene!");
        restore();
        return;
    }
    ConsoleLog(m_curr->GetFile() + " has been Saved.");
    FileSystem::GetInstance()->ScanDirectory("Assets");
    // A separate record is made for the new name, with the same id. It must be copied before
    // restore() gives the current scene its old name back.
    StoreScene(newName,
               std::make_unique<Scene>(m_curr->GetName(), m_curr->GetPath(), m_curr->GetFile(), m_curr->GetId()));
    restore();
    NextScene(newName);
}

}  // namespace ENGINE
