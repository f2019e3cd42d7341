#pragma once
// A GUI context for tests without a window or GL, set up as the editor sets up
// its own (docking on, no layout file: tests write no imgui.ini): the font
// atlas built, the display size set and a fixed 1/60 s step. No back end and
// no renderer: a frame ends with its draw data built and drawn nowhere. It is
// the current context while it lives.
#include <functional>

struct ImGuiContext;

namespace testsupport {

class HeadlessGui {
public:
    explicit HeadlessGui(float width = 1920.0f, float height = 1080.0f);
    ~HeadlessGui();
    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;

    void SetDisplaySize(float width, float height);

    // One frame around draw: the editor's frame seam (where a GuiDriver feeds
    // the input), the library's new frame, draw, render. The editor's own
    // Update makes its frames itself; use this for docks drawn alone.
    void Frame(const std::function<void()>& draw);

    ImGuiContext* Context() const { return m_context; }

private:
    ImGuiContext* m_context = nullptr;
    ImGuiContext* m_previous = nullptr;
};

}  // namespace testsupport
