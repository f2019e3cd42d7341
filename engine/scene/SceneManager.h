#pragma once
// Keeps the scenes met so far, the current one, the three scene names that drive
// the shell's scene loop ("Previous", "Current", "Next") and the play state.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"

namespace ENGINE {

enum PlayState : int { PLAYING = 0, PAUSED = 1, STOPPED = 2 };

class SceneManager {
public:
    static SceneManager* GetSceneMgr();

    // Makes the "Next" scene current and loads it (once per scene pass).
    void _Update();
    std::string _AddScene(const std::string& name);
    void _ChangeScene(const std::string& name);
    bool HasScene(const std::string& name) const;
    void _InitScene();
    void _UpdateScene(unsigned steps);
    void _UnloadScene();

    void PlayScene();
    bool IsRestart() const;
    void Quit();
    void NextScene(const std::string& name);
    void _SaveScene();
    void _SaveAsScene(const std::string& newName);
    std::string GetSpecialSceneName() const { return "QUIT"; }

    // Scene names by key: "Previous", "Current", "Next".
    std::string& Name(const std::string& key) { return m_sceneNames[key]; }

    std::map<std::string, std::unique_ptr<Scene>> m_allocatedScenes;
    Scene* m_curr = nullptr;
    int m_nextSceneId = 0;
    bool m_stepRequest = false;
    std::map<std::string, std::string> m_sceneNames{
        {"Previous", "Splash"}, {"Current", "Splash"}, {"Next", "Splash"}};
    int PlayState = PLAYING;
    std::string m_earlierScene;

private:
    void StoreScene(const std::string& name, std::unique_ptr<Scene> scene);
};

}  // namespace ENGINE
