#include "editor/EditorLayout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "editor/Editor.h"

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

void BuildDefaultLayout(unsigned dockspace, float width, float height)
{
    const int w = std::max(int(width), 1);
    const int h = std::max(int(height), 1);
    const auto tiles = EditorLayout(w, h);
    // Each split's share of what it cuts, from the tiles' edges; the split off
    // part gets the share, the rest keeps the central node.
    const auto share = [](int part, int whole) { return whole > 0 ? float(part) / float(whole) : 0.5f; };
    const DockRect& inspector = tiles[DockIndex::Inspector];
    const DockRect& hierarchy = tiles[DockIndex::Hierarchy];
    const DockRect& profiler = tiles[DockIndex::Profiler];
    const DockRect& scene = tiles[DockIndex::Framebuffer];
    const DockRect& game = tiles[DockIndex::GameScreen];
    const DockRect& console = tiles[DockIndex::Console];
    const int middle = inspector.x0 - hierarchy.x1;

    ImGui::DockBuilderRemoveNode(dockspace);
    ImGui::DockBuilderAddNode(dockspace, ImGuiDockNodeFlags_DockSpace);
    ImGui::DockBuilderSetNodeSize(dockspace, ImVec2(float(w), float(h)));
    ImGuiID rest = dockspace;
    const ImGuiID right =
        ImGui::DockBuilderSplitNode(rest, ImGuiDir_Right, share(inspector.Width(), w), nullptr, &rest);
    const ImGuiID left =
        ImGui::DockBuilderSplitNode(rest, ImGuiDir_Left, share(hierarchy.x1, inspector.x0), nullptr, &rest);
    ImGuiID upperLeft = left;
    const ImGuiID lowerLeft =
        ImGui::DockBuilderSplitNode(upperLeft, ImGuiDir_Down, share(profiler.Height(), h), nullptr, &upperLeft);
    ImGuiID views = rest;
    ImGuiID lower = ImGui::DockBuilderSplitNode(views, ImGuiDir_Down, share(h - scene.y1, h), nullptr, &views);
    const ImGuiID lowerRight =
        ImGui::DockBuilderSplitNode(lower, ImGuiDir_Right, share(console.Width(), middle), nullptr, &lower);
    const ImGuiID gameView =
        ImGui::DockBuilderSplitNode(views, ImGuiDir_Right, share(game.Width(), middle), nullptr, &views);

    const ImGuiID homes[DockIndex::Count] = {right, upperLeft, lowerLeft, lowerRight, views, lower, gameView};
    for (int i = 0; i < DockIndex::Count; ++i) ImGui::DockBuilderDockWindow(Editor::DockName(i), homes[i]);
    ImGui::DockBuilderDockWindow(kDemoWindowTitle, right);
    // The inspector's tab shows first; the demonstration window waits behind it.
    if (ImGuiDockNode* node = ImGui::DockBuilderGetNode(right))
        node->SelectedTabId = ImHashStr("#TAB", 0, ImHashStr(Editor::DockName(DockIndex::Inspector)));
    ImGui::DockBuilderFinish(dockspace);
}

}  // namespace ENGINE
