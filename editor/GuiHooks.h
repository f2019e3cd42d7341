#pragma once
// Two hooks into the editor's GUI frames for whatever drives the editor from
// outside (the tests' driver): an item probe that the docks call after each
// item they draw, and a call between the back end's new frame and the GUI
// library's, where the pointer and buttons that the back end read from the OS
// can be replaced. Both are off unless set; off, each costs one test.
#include <functional>
#include <string_view>

namespace ENGINE {

// One drawn item, as the probe hears of it. The views are valid during the call.
struct ProbedItem {
    std::string_view window;  // the innermost window's name ("CONSOLE/ScrollingRegion_1A2B3C4D")
    std::string_view label;   // the label as drawn, or the text of a text item
    unsigned id = 0;          // the GUI id (0 for items without one, such as texts)
    float x0 = 0.0f;          // the item's rectangle in display pixels
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

using ItemProbe = std::function<void(const ProbedItem&)>;
using FrameSeam = std::function<void()>;

// Null turns a hook off.
void SetItemProbe(ItemProbe probe);
void SetFrameSeam(FrameSeam seam);

namespace detail {
extern ItemProbe g_itemProbe;
void ReportItem(std::string_view label);
}  // namespace detail

// After an item: tells the probe, when one is set, about the last item drawn.
inline void ProbeItem(std::string_view label)
{
    if (detail::g_itemProbe) detail::ReportItem(label);
}

// Runs the frame seam, when one is set; the frame's GUI input is final after it.
void RunFrameSeam();

}  // namespace ENGINE
