#pragma once
// The in-game editor: the host of seven docks in a dock space over the game's
// window, drawn with Dear ImGui's docking branch. The user moves, tabs, resizes
// and floats the docks; the library keeps that layout in "imgui.ini". The docks
// are drawn only while the graphics manager's game-view flag (m_gameFullscreen)
// is off; the GUI frame runs every frame.
#include <array>
#include <memory>
#include <string>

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

    // Engine start-up: the GUI context (default style, docking on), its SDL and
    // OpenGL 3 back ends on the game window, the docks in index order (the file
    // manager makes "Assets" the current folder), then the editor tags.
    void Init() override;
    // One GUI frame: the back ends' and the library's new frame, the host and
    // its docks while enabled and the game-view flag is off, the render.
    // Stores its time under "Editor". Without a GUI context it only times.
    // The layout file is read before the first frame that shows the docks and
    // written whenever the library finds the layout changed: a run that never
    // shows them neither reads nor writes it.
    void Update() override;
    // The layout file once more (when the docks were shown), the docks in index
    // order, the back ends, the GUI context, the event hook.
    void Shutdown() override;
    bool TextFieldHasKeyboard() const override;

    // The window title of dock index (0-6).
    static const char* DockName(int index);
    // The window flags its dock is begun with (0 outside 0-6).
    static int DockFlags(int index);

    // Init's step that makes the seven docks, in index order; headless tools
    // and tests call it alone, in a GUI context of their own.
    void CreateDocks();
    Dock* GetDock(int index) const;

    // The host window "##Editor" over the whole display, its dock space and
    // every open dock; inside a GUI frame. The first time (no "Dockspace" node
    // in the layout) it lays the docks out as EditorLayout shows; a layout
    // saved at another display size is scaled to this one, and one that leaves
    // a dock too small to use is laid out afresh.
    void DrawWindows();
    // The GUI id of the dock space ("Dockspace" inside "##Editor").
    static unsigned DockspaceId();

    // Where the layout lives, relative to the working directory ("imgui.ini");
    // empty: nowhere. Set it before the first frame that shows the docks.
    std::string layoutFile = "imgui.ini";
    // A layout file larger than this is neither read nor written (the GUI
    // library's reader takes time that grows with the square of its entries;
    // 200,000 entries take half a minute; a layout of seven docks takes a few
    // kilobytes, and 256 KiB reads in a few tens of milliseconds).
    static constexpr unsigned long long kLayoutFileLimit = 256 * 1024;

    // True from construction; nothing changes it.
    bool enabled = true;

private:
    // The layout file into the GUI, once, before the first frame with docks.
    void LoadLayout();
    // The GUI's layout into the file, when the docks have been shown.
    void SaveLayout();
    // Keeps a saved layout usable at this display size (see DrawWindows).
    void FitLayout(unsigned dockspace, float width, float height);
    // After the docks are begun: lays the docks out afresh when one of them is
    // too small to use, a frame after the dock space changed size.
    void CheckLayout(unsigned dockspace);
    // The two views' picture sizes to the graphics manager, which draws the
    // next frame's targets at them.
    void PassPictureSizes() const;

    std::array<std::unique_ptr<Dock>, DockIndex::Count> m_docks;
    bool m_hostOpen = true;
    bool m_layoutLoaded = false;    // LoadLayout has run
    bool m_layoutWritable = false;  // the file may be written (not refused as too large)
    float m_fitWidth = -1.0f;       // the dock space size the layout was last checked at
    float m_fitHeight = -1.0f;
    int m_checkFrames = 0;              // frames until CheckLayout looks (0: it does not)
    ImGuiContext* m_context = nullptr;  // the context Init made, null before and after
    bool m_backEnds = false;
    int m_eventListener = -1;
};

// The GUI settings every editor context shares: docking on, multiple
// viewports off, no layout file of the library's own (the editor reads and
// writes it itself), the OS pointer left alone.
void ConfigureGui();

// One dock's window: begun with the dock's title, no close button and its
// flags; Draw called whatever Begin returns, unless the window's content region
// is under 16 pixels either way; ended. Inside a GUI frame.
void DrawDockWindow(int index, Dock& dock);
// The same with the window placed on a rectangle of the display (a dock drawn
// alone, by tests and tools).
void DrawDockWindow(int index, Dock& dock, const DockRect& place);

// The window's content region is big enough to draw a dock into.
constexpr float kMinDrawnRegion = 16.0f;
// A dock narrower or lower than this (its node, tab included) after a change of
// display size needs the layout laid out afresh. The library's splitters stop
// at about 32 pixels, so only a display change gets a dock below it.
constexpr float kMinUsableDock = 48.0f;

}  // namespace ENGINE
