#include "editor/Widgets.h"

#include <imgui.h>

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

}  // namespace ENGINE
