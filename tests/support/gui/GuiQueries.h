#pragma once
// What the last GUI frame showed, read from the GUI library's own records: the
// windows begun and their place, and the colour text was drawn in.
#include <cstdint>
#include <string_view>

struct ImGuiWindow;

namespace testsupport {

struct GuiItem;

// The window of that name (titles, "##Editor", child names), null if the GUI
// never saw one.
ImGuiWindow* FindGuiWindow(std::string_view name);
// Whether the last frame began that window.
bool WindowBegun(std::string_view name);

// The tab of a docked window in its node's tab bar, in display pixels (label:
// the window's name); false when the window has no tab there.
bool DockTabOf(std::string_view window, GuiItem& tab);
// The centre of a tab's close button, where the GUI draws it while the tab is
// hovered or chosen.
void TabCloseButton(const GuiItem& tab, float& x, float& y);

// The colour (packed as the GUI packs it) of the first glyph drawn inside the
// item's rectangle in the last frame's draw data; 0 when nothing was drawn there.
std::uint32_t TextColourOf(const GuiItem& item);
// A colour packed as TextColourOf returns it.
std::uint32_t PackColour(float r, float g, float b, float a);
// The style's plain text colour, packed.
std::uint32_t PlainTextColour();

}  // namespace testsupport
