#pragma once
// The base of the editor's seven tool windows. The host begins the window of
// every open dock in its dock space and calls Draw inside it. No dock window has a
// close button, so nothing clears open: every dock stays open for the run.
namespace ENGINE {

// The docks by index: the order of the host's pointers, of their names and of
// their first places.
namespace DockIndex {
constexpr int Inspector = 0;
constexpr int Hierarchy = 1;
constexpr int Profiler = 2;
constexpr int Console = 3;
constexpr int Framebuffer = 4;
constexpr int FileManager = 5;
constexpr int GameScreen = 6;
constexpr int Count = 7;
}  // namespace DockIndex

class Dock {
public:
    Dock() = default;
    virtual ~Dock() = default;
    Dock(const Dock&) = delete;
    Dock& operator=(const Dock&) = delete;

    // The dock's contents, inside the window the host has begun for it (also
    // when that window is collapsed or clipped: the GUI then skips the items).
    virtual void Draw() = 0;

    bool open = true;
};

}  // namespace ENGINE
