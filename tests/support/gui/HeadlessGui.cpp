/*
 * Gives a test its own ImGui context: the constructor remembers the context that was current and
 * installs a new one, and the destructor puts the old one back. Frame runs one complete cycle from
 * NewFrame to Render.
 */
#include "support/gui/HeadlessGui.h"

#include <imgui.h>

#include "editor/Editor.h"
#include "editor/GuiHooks.h"

namespace testsupport {

HeadlessGui::HeadlessGui(float width, float height)
{
    m_previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_context);
    // As the editor sets up its own context: docking on, no layout file.
    ENGINE::ConfigureGui();
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    // Fetching the pixels makes the library build the atlas, which no renderer back end does here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
    SetDisplaySize(width, height);
}

HeadlessGui::~HeadlessGui()
{
    ImGui::DestroyContext(m_context);
    ImGui::SetCurrentContext(m_previous);
}

void HeadlessGui::SetDisplaySize(float width, float height)
{
    ImGui::SetCurrentContext(m_context);
    ImGui::GetIO().DisplaySize = ImVec2(width, height);
}

void HeadlessGui::Frame(const std::function<void()>& draw)
{
    ImGui::SetCurrentContext(m_context);
    ENGINE::RunFrameSeam();
    ImGui::NewFrame();
    if (draw) draw();
    ImGui::Render();
}

}  // namespace testsupport
