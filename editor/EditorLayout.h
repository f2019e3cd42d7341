#pragma once
// Where the seven docks sit: fixed tiles that cover the GUI's display without
// gaps or overlaps, in place of a dock space (the GUI library here has none).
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

}  // namespace ENGINE
