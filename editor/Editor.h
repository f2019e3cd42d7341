#pragma once
// The in-game editor: the host of seven docks tiled over the game's window,
// drawn with Dear ImGui. The docks are drawn only while the graphics manager's
// game-view flag (m_gameFullscreen) is off; the GUI frame runs every frame.
#include <array>
#include <memory>

#include "editor/Dock.h"
#include "editor/EditorLayout.h"
#include "engine/core/EditorInterface.h"

struct ImGuiContext;

namespace ENGINE {

class Editor final : public EditorInterface {
public:
    // No docks and no GUI state: a script's Editor.new() makes one of these too.
    Editor();
    ~Editor() override;

    // Engine start-up: the GUI context (default style), its SDL and OpenGL 3
    // back ends on the game window, the docks in index order (the file manager
    // makes "Assets" the current folder), then the editor tags.
    void Init() override;
    // One GUI frame: the back ends' and the library's new frame, the host and
    // its docks while enabled and the game-view flag is off, the render.
    // Stores its time under "Editor". Without a GUI context it only times.
    void Update() override;
    // The docks in index order, the back ends, the GUI context, the event hook.
    void Shutdown() override;
    bool TextFieldHasKeyboard() const override;

    // The window title of dock index (0-6).
    static const char* DockName(int index);

    // Init's step that makes the seven docks, in index order; headless tools
    // and tests call it alone, in a GUI context of their own.
    void CreateDocks();
    Dock* GetDock(int index) const;

    // The host window "##Editor" over the whole display and every open dock on
    // its tile; inside a GUI frame.
    void DrawWindows();

    // True from construction; nothing changes it.
    bool enabled = true;

private:
    std::array<std::unique_ptr<Dock>, DockIndex::Count> m_docks;
    bool m_hostOpen = true;
    ImGuiContext* m_context = nullptr;  // the context Init made, null before and after
    bool m_backEnds = false;
    int m_eventListener = -1;
};

// One dock's window on its tile: begun with the dock's title, no close button,
// its flags plus no move, resize or collapse; Draw called whatever Begin
// returns; ended. Inside a GUI frame.
void DrawDockWindow(int index, Dock& dock, const DockRect& tile);

}  // namespace ENGINE
