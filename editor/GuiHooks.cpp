/*
 * Stores the two hooks for the whole program and builds the probe's report from the GUI library's
 * record of the last item.
 */
#include "editor/GuiHooks.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <utility>

namespace ENGINE {

namespace detail {

ItemProbe g_itemProbe;

void ReportItem(std::string_view label)
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context || !context->CurrentWindow) return;
    const ImGuiLastItemData& last = context->LastItemData;
    ProbedItem item;
    item.window = context->CurrentWindow->Name;
    item.label = label;
    item.id = last.ID;
    item.x0 = last.Rect.Min.x;
    item.y0 = last.Rect.Min.y;
    item.x1 = last.Rect.Max.x;
    item.y1 = last.Rect.Max.y;
    // Called without a test because ProbeItem has already made it; an empty std::function would
    // throw here.
    g_itemProbe(item);
}

}  // namespace detail

namespace {
FrameSeam g_frameSeam;
}  // namespace

void SetItemProbe(ItemProbe probe) { detail::g_itemProbe = std::move(probe); }
void SetFrameSeam(FrameSeam seam) { g_frameSeam = std::move(seam); }

void RunFrameSeam()
{
    if (g_frameSeam) g_frameSeam();
}

}  // namespace ENGINE
