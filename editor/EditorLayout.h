#pragma once
// The editor's first layout: where the seven docks sit until the user moves
// them. As tiles of a display, for docks drawn alone, and as the dock space's
// first split, in the same proportions.
//
//   +-----------+--------------+--------------+-----------+
//   | HIERARCHY | FRAMEBUFFER  | GAMESCREEN   | INSPECTOR |
//   |           | (scene view) | (game view)  |           |
//   +-----------+-----------+--+--------------+           |
//   | PROFILER  | FILEMANAGER   | CONSOLE     |           |
//   +-----------+---------------+-------------+-----------+
#include <array>

#include "editor/Dock.h"

namespace ENGINE {

// A rectangle of whole pixels: [x0, x1) x [y0, y1).
struct DockRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool operator==(const DockRect&) const = default;
};

// The tiles in dock-index order for a display of width x height pixels; they
// depend on nothing else. A size below zero counts as zero.
std::array<DockRect, DockIndex::Count> EditorLayout(int width, int height);

// Lays the dock space of that id out afresh, width x height pixels, split as
// EditorLayout's tiles (the scene view in the central node), every dock docked
// on its part and the GUI's demonstration window as a tab behind the
// inspector. Inside the window that holds the dock space, before DockSpace.
void BuildDefaultLayout(unsigned dockspace, float width, float height);

// The title of the GUI library's demonstration window.
inline constexpr const char* kDemoWindowTitle = "Dear ImGui Demo";

}  // namespace ENGINE
