#include "editor/EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace ENGINE {

std::array<DockRect, DockIndex::Count> EditorLayout(int width, int height)
{
    const double w = std::max(width, 0);
    const double h = std::max(height, 0);
    // The column and row edges, each rounded once: tiles that share an edge
    // share its pixel, so they neither overlap nor leave a gap. Rounding keeps
    // the order of the edges, so no tile is ever negative.
    const double left = 0.2 * w;
    const double right = 0.75 * w;
    const auto edge = [](double at) { return int(std::lround(at)); };
    const int x1 = edge(left);
    const int x2 = edge(right);
    const int xm = edge((left + right) / 2.0);         // scene view | game view
    const int xb = edge(left + 0.6 * (right - left));  // file manager | console
    const int y1 = edge(0.6 * h);                      // hierarchy | profiler
    const int y2 = edge(0.65 * h);                     // views | lower row
    const int W = int(w);
    const int H = int(h);

    std::array<DockRect, DockIndex::Count> tiles;
    tiles[DockIndex::Inspector] = {x2, 0, W, H};
    tiles[DockIndex::Hierarchy] = {0, 0, x1, y1};
    tiles[DockIndex::Profiler] = {0, y1, x1, H};
    tiles[DockIndex::Console] = {xb, y2, x2, H};
    tiles[DockIndex::Framebuffer] = {x1, 0, xm, y2};
    tiles[DockIndex::FileManager] = {x1, y2, xb, H};
    tiles[DockIndex::GameScreen] = {xm, 0, x2, y2};
    return tiles;
}

}  // namespace ENGINE
