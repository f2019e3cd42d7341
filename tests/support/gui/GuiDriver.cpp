#include "support/gui/GuiDriver.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <utility>

#include "editor/GuiHooks.h"
#include "support/InputDriver.h"

namespace testsupport {

namespace {

// A window, a window inside it ("CONSOLE/..."), or a child by its own name
// without the id the GUI appends ("CONSOLE/ScrollingRegion" for
// "CONSOLE/ScrollingRegion_1A2B3C4D").
bool InWindow(std::string_view name, std::string_view window)
{
    if (window.empty() || name == window) return true;
    if (name.size() <= window.size() || name.substr(0, window.size()) != window) return false;
    return name[window.size()] == '/' || name[window.size()] == '_';
}

// The GUI key a US keyboard's key gives, as the SDL back end translates it
// (headless there is no SDL keymap to ask).
ImGuiKey KeyFor(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return ImGuiKey(ImGuiKey_A + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return ImGuiKey(ImGuiKey_1 + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
    case SDL_SCANCODE_0: return ImGuiKey_0;
    case SDL_SCANCODE_TAB: return ImGuiKey_Tab;
    case SDL_SCANCODE_LEFT: return ImGuiKey_LeftArrow;
    case SDL_SCANCODE_RIGHT: return ImGuiKey_RightArrow;
    case SDL_SCANCODE_UP: return ImGuiKey_UpArrow;
    case SDL_SCANCODE_DOWN: return ImGuiKey_DownArrow;
    case SDL_SCANCODE_PAGEUP: return ImGuiKey_PageUp;
    case SDL_SCANCODE_PAGEDOWN: return ImGuiKey_PageDown;
    case SDL_SCANCODE_HOME: return ImGuiKey_Home;
    case SDL_SCANCODE_END: return ImGuiKey_End;
    case SDL_SCANCODE_INSERT: return ImGuiKey_Insert;
    case SDL_SCANCODE_DELETE: return ImGuiKey_Delete;
    case SDL_SCANCODE_BACKSPACE: return ImGuiKey_Backspace;
    case SDL_SCANCODE_SPACE: return ImGuiKey_Space;
    case SDL_SCANCODE_RETURN: return ImGuiKey_Enter;
    case SDL_SCANCODE_ESCAPE: return ImGuiKey_Escape;
    case SDL_SCANCODE_KP_ENTER: return ImGuiKey_KeypadEnter;
    case SDL_SCANCODE_LCTRL: return ImGuiKey_LeftCtrl;
    case SDL_SCANCODE_LSHIFT: return ImGuiKey_LeftShift;
    case SDL_SCANCODE_LALT: return ImGuiKey_LeftAlt;
    default: return ImGuiKey_None;
    }
}

}  // namespace

GuiDriver::GuiDriver(std::function<void()> frame, Input input) : m_frame(std::move(frame)), m_input(input)
{
    ENGINE::SetItemProbe([this](const ENGINE::ProbedItem& item) {
        m_recording.push_back(
            {std::string(item.window), std::string(item.label), item.id, item.x0, item.y0, item.x1, item.y1});
    });
    ENGINE::SetFrameSeam([this] { FeedInput(); });
}

GuiDriver::~GuiDriver()
{
    ENGINE::SetItemProbe(nullptr);
    ENGINE::SetFrameSeam(nullptr);
}

void GuiDriver::FeedInput()
{
    // Queued as a back end queues them, after whatever the back end queued
    // this frame, so the driver's pointer and buttons are what the frame sees.
    ImGuiIO& io = ImGui::GetIO();
    if (m_mouseX < 0.0f)
        io.AddMousePosEvent(-FLT_MAX, -FLT_MAX);
    else
        io.AddMousePosEvent(m_mouseX, m_mouseY);
    for (int b = 0; b < 3; ++b) io.AddMouseButtonEvent(b, m_buttons[b]);
    if (m_wheel != 0.0f) io.AddMouseWheelEvent(0.0f, m_wheel);
    m_wheel = 0.0f;
    io.AddKeyEvent(ImGuiMod_Ctrl, (m_modifiers & KMOD_CTRL) != 0);
    io.AddKeyEvent(ImGuiMod_Shift, (m_modifiers & KMOD_SHIFT) != 0);
    io.AddKeyEvent(ImGuiMod_Alt, (m_modifiers & KMOD_ALT) != 0);
    if (m_input == Input::Headless) {
        for (const auto& [key, down] : m_keyChanges) io.AddKeyEvent(KeyFor(key), down);
        m_keyChanges.clear();
        if (!m_text.empty()) io.AddInputCharactersUTF8(m_text.c_str());
        m_text.clear();
    }
}

void GuiDriver::Frame(int count)
{
    for (int i = 0; i < count; ++i) {
        m_recording.clear();
        m_frame();
        m_items = std::move(m_recording);
        m_recording.clear();
    }
}

std::vector<GuiItem> GuiDriver::ItemsIn(std::string_view window) const
{
    std::vector<GuiItem> found;
    for (const GuiItem& item : m_items)
        if (InWindow(item.window, window)) found.push_back(item);
    return found;
}

const GuiItem* GuiDriver::Find(std::string_view window, std::string_view label) const
{
    const GuiItem* found = nullptr;
    for (const GuiItem& item : m_items)
        if (item.label == label && InWindow(item.window, window)) found = &item;
    return found;
}

void GuiDriver::MoveMouse(float x, float y)
{
    m_mouseX = x;
    m_mouseY = y;
}

bool GuiDriver::Click(std::string_view window, std::string_view label)
{
    const GuiItem* item = Find(window, label);
    if (!item) return false;
    MoveMouse(item->CentreX(), item->CentreY());
    Frame();  // hovered
    m_buttons[0] = true;
    Frame();
    m_buttons[0] = false;
    Frame();  // released on it: clicked
    return true;
}

void GuiDriver::ClickAt(float x, float y)
{
    MoveMouse(x, y);
    Frame();
    m_buttons[0] = true;
    Frame();
    m_buttons[0] = false;
    Frame();
}

bool GuiDriver::DoubleClick(std::string_view window, std::string_view label)
{
    const GuiItem* item = Find(window, label);
    if (!item) return false;
    MoveMouse(item->CentreX(), item->CentreY());
    Frame();
    for (int click = 0; click < 2; ++click) {
        m_buttons[0] = true;
        Frame();
        m_buttons[0] = false;
        Frame();
    }
    return true;
}

bool GuiDriver::RightClick(std::string_view window, std::string_view label)
{
    const GuiItem* item = Find(window, label);
    if (!item) return false;
    MoveMouse(item->CentreX(), item->CentreY());
    Frame();
    m_buttons[1] = true;
    Frame();
    m_buttons[1] = false;
    Frame();
    return true;
}

bool GuiDriver::Drag(std::string_view fromWindow, std::string_view fromLabel, std::string_view toWindow,
                     std::string_view toLabel, const std::function<void()>& overTarget)
{
    const GuiItem* from = Find(fromWindow, fromLabel);
    const GuiItem* to = Find(toWindow, toLabel);
    if (!from || !to) return false;
    const float x0 = from->CentreX(), y0 = from->CentreY();
    const float x1 = to->CentreX(), y1 = to->CentreY();
    MoveMouse(x0, y0);
    Frame();
    m_buttons[0] = true;
    Frame();
    // Past the drag threshold first, then over in a few steps, resting on the target.
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        const float t = float(step) / float(kSteps);
        MoveMouse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + (step == 1 ? 10.0f : 0.0f));
        Frame();
    }
    Frame();
    if (overTarget) overTarget();
    m_buttons[0] = false;
    Frame();
    return true;
}

bool GuiDriver::Type(std::string_view window, std::string_view label, std::string_view text)
{
    if (!Click(window, label)) return false;
    TypeText(text);
    return true;
}

void GuiDriver::PressKey(SDL_Scancode key, SDL_Keymod modifiers)
{
    // With a window the modifier keys are pushed too, so the game's key table
    // sees them; the GUI takes its modifier flags from the seam either way.
    const SDL_Scancode modifierKeys[] = {
        (modifiers & KMOD_CTRL) ? SDL_SCANCODE_LCTRL : SDL_SCANCODE_UNKNOWN,
        (modifiers & KMOD_SHIFT) ? SDL_SCANCODE_LSHIFT : SDL_SCANCODE_UNKNOWN,
        (modifiers & KMOD_ALT) ? SDL_SCANCODE_LALT : SDL_SCANCODE_UNKNOWN,
    };
    const auto send = [this, modifiers](SDL_Scancode scancode, bool down) {
        if (scancode == SDL_SCANCODE_UNKNOWN) return;
        if (m_input == Input::Window)
            PushKeyEvent(scancode, down, false, modifiers);
        else
            m_keyChanges.emplace_back(scancode, down);
    };
    m_modifiers = modifiers;
    for (const SDL_Scancode modifier : modifierKeys) send(modifier, true);
    send(key, true);
    Frame();
    // Key and modifiers go up together: a key change queued in the frame of
    // the next text would hold that text back a frame.
    send(key, false);
    for (const SDL_Scancode modifier : modifierKeys) send(modifier, false);
    m_modifiers = KMOD_NONE;
    Frame();
}

void GuiDriver::TypeText(std::string_view text)
{
    if (m_input == Input::Window)
        PushTextEvent(text);
    else
        m_text.append(text);
    Frame();
}

void GuiDriver::Wheel(float x, float y, float notches)
{
    MoveMouse(x, y);
    Frame();  // hovered first: the wheel goes to the window under the pointer
    m_wheel += notches;
    Frame();
}

bool GuiDriver::ScrollTo(std::string_view window, float y)
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return false;
    for (ImGuiWindow* candidate : context->Windows)
        if (std::string_view(candidate->Name).substr(0, window.size()) == window) {
            ImGui::SetScrollY(candidate, y);
            return true;
        }
    return false;
}

}  // namespace testsupport
