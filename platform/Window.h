#pragma once
// The game window as the shell sees it: a message queue that always holds a
// paint request while the window exists, placement, focus and minimise state,
// the cursor, the GL buffer swap. The SDL window implements it; tests drive the
// shell through a fake.
#include <memory>
#include <string>

namespace platform {

enum class MessageKind { Paint, Command, Other };

// Window commands (menu and accelerator ids).
constexpr int COMMAND_ABOUT = 104;
constexpr int COMMAND_EXIT = 105;

struct Message {
    MessageKind kind = MessageKind::Paint;
    int command = 0;
};

class Window {
public:
    virtual ~Window() = default;

    virtual bool Exists() const = 0;
    // Pumps the OS events; true when a message is pending (always, while the window exists).
    virtual bool PeekMessage() = 0;
    // Pumps the OS events and hands out exactly one message; false when none is pending.
    virtual bool TakeMessage(Message& out) = 0;
    // Accelerators, then the window procedure: About box and Exit commands.
    virtual void Dispatch(const Message& message) = 0;

    virtual void SetCursor() = 0;
    virtual void HideCursor() = 0;
    virtual void Place(int x, int y, int width, int height) = 0;
    virtual bool IsMinimised() const = 0;
    virtual bool IsActive() const = 0;
    virtual void Minimise() = 0;
    // Sleeps until an OS event arrives or the time runs out (used while inactive).
    virtual void WaitForEvents(int milliseconds) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void SwapBuffers() = 0;
    // Creates the GL context pair for this window: the first made current, the
    // second sharing objects with it (shared tells whether that worked). Throws
    // the failure text.
    virtual void CreateGLContexts(bool& shared) = 0;
};

// The shell's one window; null until created and after it is gone.
Window* GameWindow();
void SetGameWindow(Window* window);

}  // namespace platform
