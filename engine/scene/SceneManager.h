#pragma once
// Keeps the scenes met so far, the current one, the three scene names that drive
// the shell's scene loop ("Previous", "Current", "Next") and the play state.
#include <map>
#include <memory>
#include <string>

#include "engine/core/ProcessWide.h"
#include "engine/scene/Scene.h"

namespace ENGINE {

enum PlayState : int { PLAYING = 0, PAUSED = 1, STOPPED = 2 };

class SceneManager {
public:
    // The process-wide instance, created on first use; DestroyInstance frees it
    // with every scene it allocated (the next GetSceneMgr makes a new one).
    static SceneManager* GetSceneMgr();
    static void DestroyInstance();

    // Makes the "Next" scene current and loads it (once per scene pass).
    void _Update();
    std::string _AddScene(const std::string& name);
    void _ChangeScene(const std::string& name);
    bool HasScene(const std::string& name) const;
    void _InitScene();
    // The frame's scene work: while playing the scene's update (scripts once per
    // due step, then physics), otherwise the script update once. Drawing and
    // audio follow it in CoreEngine::Update.
    void _UpdateScene(unsigned steps);
    void _UnloadScene();

    // The shell's scene pass. A restart puts "Current" and "Next" back to
    // "Previous" (the scene file is not read again). The end of a scene stops
    // it, frees it and, unless it restarts, unloads its entities. Then the
    // names rotate: m_earlierScene := "Previous", "Previous" := "Current",
    // "Current" := "Next".
    void RestartScene();
    void EndScene();
    void RotateSceneNames();

    // Pause and resume, with their log lines (the arenas' pause toggle).
    void Pause();
    void Resume();

    // The editor's STEP sets the request; once per frame, before the scene
    // update, the engine applies it: while paused the frame plays and the
    // request stays, otherwise the scene pauses and the request is cleared. A
    // STEP while paused therefore plays exactly one frame.
    void SetStepRequest(bool requested) { m_stepRequest = requested; }
    bool StepRequested() const { return m_stepRequest; }
    // How many times a scene has been made current and loaded; the editor's
    // selections that name entities of the old scene end when it changes.
    int SceneLoads() const { return m_sceneLoads; }
    void ApplyStepRequest();

    // "Previous" as it was before the last rotation: the scene two changes back.
    const std::string& EarlierScene() const { return m_earlierScene; }

    void PlayScene();
    bool IsRestart() const;
    void Quit();
    void NextScene(const std::string& name);
    // Saves the current scene to its file. False only when the write failed
    // (logged "Failed to Save Scene!"); no current scene and "DefaultScene" are
    // refusals with their own log lines, not failed writes.
    bool _SaveScene();
    void _SaveAsScene(const std::string& newName);
    std::string GetSpecialSceneName() const { return "QUIT"; }

    // Scene names by key: "Previous", "Current", "Next".
    std::string& Name(const std::string& key) { return m_sceneNames[key]; }

    std::map<std::string, std::unique_ptr<Scene>> m_allocatedScenes;
    Scene* m_curr = nullptr;
    int m_nextSceneId = 0;
    std::map<std::string, std::string> m_sceneNames{{"Previous", "Splash"}, {"Current", "Splash"}, {"Next", "Splash"}};
    int PlayState = PLAYING;
    // The play state before the editor's last PLAY or STOP changed it.
    int m_savedPlayState = PLAYING;

private:
    bool m_stepRequest = false;
    int m_sceneLoads = 0;
    std::string m_earlierScene;

    static ProcessWide<SceneManager> s_instance;

    void StoreScene(const std::string& name, std::unique_ptr<Scene> scene);
};

}  // namespace ENGINE
