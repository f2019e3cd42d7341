#include "editor/Widgets.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "editor/GuiHooks.h"

namespace ENGINE {

void TextItem(std::string_view text)
{
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ProbeItem(text);
}

void TextItemF(const char* format, ...)
{
    // Our formats print a few numbers: a small buffer holds them (longer texts are cut).
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    const std::size_t length = written < 0 ? 0 : std::min<std::size_t>(std::size_t(written), sizeof buffer - 1);
    TextItem(std::string_view(buffer, length));
}

bool ButtonItem(const char* label)
{
    const bool clicked = ImGui::Button(label);
    ProbeItem(label);
    return clicked;
}

bool TextSelectable(const char* id, std::string_view text, bool selected, int flags)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The line spans the row; its text width is what the content (and a
    // horizontal scroll bar) measures.
    const ImVec2 size(ImGui::CalcTextSize(begin, end).x, ImGui::GetTextLineHeight());
    // Where the selectable puts its own label (its rectangle reaches into the spacing around it).
    ImVec2 textPos = ImGui::GetCursorScreenPos();
    textPos.y += ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset;
    const bool clicked = ImGui::Selectable(id, selected, flags | ImGuiSelectableFlags_SpanAvailWidth, size);
    if (ImGui::IsItemVisible())
        ImGui::GetWindowDrawList()->AddText(textPos, ImGui::GetColorU32(ImGuiCol_Text), begin, end);
    return clicked;
}

}  // namespace ENGINE
