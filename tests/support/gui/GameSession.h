#pragma once
// The game started inside the test process as main starts it: the engine, this
// editor, the SDL window with its GL context, the command line. It runs in a
// scratch working folder whose Assets lead to the repository's (the editor's
// tag file is a copy, and the GUI's imgui.ini lands there too), with its own
// per-user folder, so nothing is written into the source tree. Frames run one
// at a time as the shell's frame loop runs them. Needs a display (Xvfb).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameHooks.h"
#include "support/GlTestWindow.h"

namespace ENGINE {
class CoreEngine;
class Editor;
}  // namespace ENGINE
namespace platform {
class SdlWindow;
}

namespace testsupport {

class GameSession {
public:
    // arguments: the command line after the program's name ({"--editor"}).
    explicit GameSession(const std::vector<std::string>& arguments = {});
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool Started() const { return m_window != nullptr; }
    // Ends the game as the shell does (the engine's unload, the editor's
    // shutdown) and leaves the working folder in place, still current, until
    // the session goes.
    void End();

    // One frame as the shell runs it: take a message (pumping the events),
    // cursor, dispatch, hide the pointer, place the window at the screen's
    // size, one engine frame (which draws and swaps).
    void Frame(int count = 1);

    ENGINE::CoreEngine* Engine() const;
    ENGINE::Editor* Editor() const { return m_editor; }
    platform::SdlWindow* Window() const { return m_window.get(); }
    int Width() const;
    int Height() const;

    // A pixel of the window as the last frame drew it for the swap (y from the
    // top); all zero outside it.
    Rgba ScreenPixel(int x, int y) const;

    // A scratch folder for the files a test makes (textures); its engine path
    // leads there from the working folder.
    const GlScratchDir& Scratch() const { return *m_scratch; }

private:
    struct Capture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels;  // RGBA, bottom row first
    };
    class CapturingEditor;
    void SettleWindow();

    std::filesystem::path m_root;
    std::filesystem::path m_previousDirectory;
    std::string m_previousAppData;
    bool m_hadAppData = false;

    int m_nextState = 0;
    int m_currentState = 0;
    int m_previousState = 0;
    ENGINE::StateCallbacks m_callbacks{};
    ENGINE::GameHooks m_hooks;

    ENGINE::Editor* m_editor = nullptr;  // owned by the engine
    std::unique_ptr<platform::SdlWindow> m_window;
    std::unique_ptr<GlScratchDir> m_scratch;
    std::unique_ptr<Capture> m_capture;
};

}  // namespace testsupport
