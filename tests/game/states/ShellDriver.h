#pragma once
// The engine's real shell over the harness's engine frame: a window whose
// every message is one frame, with the test's script run first, and the shell
// services the harness stands in for.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "game/states/GameStateTable.h"
#include "platform/Window.h"
#include "support/game/StateHarness.h"

namespace shelldriver {

// A window that always has a message and is always active; each frame the
// test's script runs first.
class ScriptedWindow : public platform::Window {
public:
    std::function<void()> onFrame;
    int frames = 0;
    int limit = 20000;  // a run that never quits ends here

    bool Exists() const override { return frames < limit; }
    bool PeekMessage() override { return Exists(); }
    bool TakeMessage(platform::Message& out) override
    {
        if (!Exists()) return false;
        ++frames;
        if (onFrame) onFrame();
        out = platform::Message{};
        return true;
    }
    void Dispatch(const platform::Message&) override {}
    void SetCursor() override {}
    void HideCursor() override {}
    void Place(int, int, int, int) override {}
    bool IsMinimised() const override { return false; }
    bool IsActive() const override { return true; }
    void Minimise() override {}
    void WaitForEvents(int) override {}
    void SetTitle(const std::string&) override {}
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
    void SwapBuffers() override {}
    void CreateGLContexts(bool&) override {}
};

// Each engine frame is a harness frame; the shell itself calls the states'
// callbacks.
inline ENGINE::ShellServices Services(testsupport::StateHarness& h)
{
    ENGINE::ShellServices s;
    s.engineFrame = [&h] { h.Run(1); };
    s.heldChannels = [] { return std::size_t(0); };
    s.muteChannel = [](std::size_t) {};
    s.unmuteAll = [] {};
    s.windowFullscreen = [] { return true; };
    s.keyReleased = [](int vk) { return GAME::KeyReleased(vk); };
    return s;
}

}  // namespace shelldriver
