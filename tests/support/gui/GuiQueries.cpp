/*
 * Reads the GUI library's internal state to tell tests what it holds and drew, so a current ImGui
 * context is needed. DockTabOf fills a GuiItem with a tab's rectangle, from which TabCloseButton
 * works out a point to click. TextColourOf reads the rendered triangles, and its packed result
 * compares directly with PackColour and PlainTextColour.
 */
#include "support/gui/GuiQueries.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "support/gui/GuiDriver.h"

namespace testsupport {

// The copy supplies the terminating zero that a string_view need not have.
ImGuiWindow* FindGuiWindow(std::string_view name) { return ImGui::FindWindowByName(std::string(name).c_str()); }

bool WindowBegun(std::string_view name)
{
    const ImGuiWindow* window = FindGuiWindow(name);
    // The library keeps a window's record after it stops being drawn, so finding one is not
    // enough.
    return window && window->Active;
}

bool DockTabOf(std::string_view name, GuiItem& tab)
{
    const ImGuiWindow* window = FindGuiWindow(name);
    // An undocked window has no tab; tab is then left untouched.
    if (!window || !window->DockNode || !window->DockNode->TabBar) return false;
    ImGuiTabBar* bar = window->DockNode->TabBar;
    const ImGuiTabItem* item = ImGui::TabBarFindTabByID(bar, window->TabId);
    if (!item) return false;
    tab.window = std::string(name);
    tab.label = std::string(name);
    tab.id = window->TabId;
    // Offset counts from the bar's left edge: bar at 100, offset 40, width 60 gives 140 to 200.
    tab.x0 = bar->BarRect.Min.x + item->Offset;
    tab.y0 = bar->BarRect.Min.y;
    tab.x1 = tab.x0 + item->Width;
    tab.y1 = bar->BarRect.Max.y;
    return true;
}

void TabCloseButton(const GuiItem& tab, float& x, float& y)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const float half = ImGui::GetFontSize() / 2.0f;
    x = tab.x1 - style.FramePadding.x - half;
    y = tab.y0 + style.FramePadding.y + half;
}

std::uint32_t TextColourOf(const GuiItem& item)
{
    const ImDrawData* data = ImGui::GetDrawData();
    // Draw data is valid only from Render until the next NewFrame.
    if (!data || !data->Valid) return 0;
    // The first triangle whose middle lies inside the item: a glyph of its own
    // (a descender of the line above reaches into the rectangle, its middle not).
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& command : list->CmdBuffer)
            for (unsigned i = 0; i + 2 < command.ElemCount; i += 3) {
                const ImDrawIdx* index = list->IdxBuffer.Data + command.IdxOffset + i;
                // Indices count from the command's own vertex offset, not from the list's start.
                const ImDrawVert& a = list->VtxBuffer[int(command.VtxOffset + index[0])];
                const ImDrawVert& b = list->VtxBuffer[int(command.VtxOffset + index[1])];
                const ImDrawVert& c = list->VtxBuffer[int(command.VtxOffset + index[2])];
                const float x = (a.pos.x + b.pos.x + c.pos.x) / 3.0f;
                const float y = (a.pos.y + b.pos.y + c.pos.y) / 3.0f;
                if (x > item.x0 && x < item.x1 && y > item.y0 && y < item.y1) return a.col;
            }
    }
    return 0;
}

std::uint32_t PackColour(float r, float g, float b, float a)
{
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

std::uint32_t PlainTextColour() { return ImGui::GetColorU32(ImGuiCol_Text); }

}  // namespace testsupport
