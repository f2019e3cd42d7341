#pragma once
// The game window over SDL2: a borderless window with an OpenGL context pair.
#include <deque>
#include <memory>
#include <string>

#include "platform/Window.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlWindow final : public Window {
public:
    // Returns null (and fills error) when the window cannot be created.
    static std::unique_ptr<SdlWindow> Create(const std::string& title, int width, int height, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Exists() const override { return m_window != nullptr; }
    bool PeekMessage() override;
    bool TakeMessage(Message& out) override;
    void Dispatch(const Message& message) override;
    void SetCursor() override;
    void HideCursor() override;
    void Place(int x, int y, int width, int height) override;
    bool IsMinimised() const override;
    bool IsActive() const override;
    void Minimise() override;
    void WaitForEvents(int milliseconds) override;
    void SetTitle(const std::string& title) override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void SwapBuffers() override;

    void ShowMaximised();
    // Loads a Windows .cur file as the window's cursor; false when it cannot be read.
    bool LoadCursorFile(const std::string& enginePath, int size);

    void CreateGLContexts(bool& shared) override;

    // The SDL window and its current GL context, for the editor's GUI back ends.
    SDL_Window* Handle() const { return m_window; }
    void* GlContext() const { return m_context; }

private:
    SdlWindow() = default;
    void OnEvent(const SDL_Event& event);
    void Destroy();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    void* m_sharedContext = nullptr;
    SDL_Cursor* m_cursor = nullptr;
    std::deque<Message> m_queue;
    int m_listenerId = -1;
};

}  // namespace platform
