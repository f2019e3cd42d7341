#pragma once
// Drives the editor's GUI as a user would, by window and label: it hears of
// every item the docks draw through the editor's item probe, and feeds the
// pointer, buttons, wheel, keys and text in through the editor's frame seam
// (between the back end's new frame and the library's). While a driver lives
// both hooks are on; it turns them off when it ends.
//
// Everything reaches the GUI as queued input events. Headless (HeadlessGui)
// the driver queues them all. With a real window (GameSession) keys and text
// are pushed SDL events for the game window (InputDriver), which the back end
// and the game's key table both see; the pointer, buttons, wheel and held
// modifiers are queued after the back end's own, so X's real pointer (which
// the back end reads while the window has the focus) never wins.
//
//   GuiDriver gui([&] { editor.Update(); });
//   gui.Frame();
//   gui.Click("CONSOLE", "Error");
//   const GuiItem* line = gui.Find("CONSOLE", "[Error 0] Default Error Message.");
#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct GuiItem {
    std::string window;  // the innermost window ("CONSOLE/ScrollingRegion_1A2B3C4D", "##Menu_00")
    std::string label;   // as the dock drew it (texts: the text itself)
    unsigned id = 0;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // display pixels

    float CentreX() const { return (x0 + x1) / 2.0f; }
    float CentreY() const { return (y0 + y1) / 2.0f; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

class GuiDriver {
public:
    enum class Input { Headless, Window };

    // frame runs one GUI frame (the editor's Update, or a HeadlessGui frame, or
    // one GameSession frame).
    explicit GuiDriver(std::function<void()> frame, Input input = Input::Headless);
    ~GuiDriver();
    GuiDriver(const GuiDriver&) = delete;
    GuiDriver& operator=(const GuiDriver&) = delete;

    // Runs frames; the items of the last one are kept.
    void Frame(int count = 1);

    // The items of the last frame, in drawing order.
    const std::vector<GuiItem>& Items() const { return m_items; }
    // Those of one window: the window itself or a window inside it ("CONSOLE"
    // covers "CONSOLE/ScrollingRegion_1A2B3C4D", and so does
    // "CONSOLE/ScrollingRegion"); "" means every window.
    std::vector<GuiItem> ItemsIn(std::string_view window) const;
    // The last item of that label in that window in the last frame; null if none.
    const GuiItem* Find(std::string_view window, std::string_view label) const;

    // Each moves the pointer onto the item and acts over a few frames; false
    // (and nothing done) when the item was not drawn in the last frame.
    bool Click(std::string_view window, std::string_view label);
    bool DoubleClick(std::string_view window, std::string_view label);
    bool RightClick(std::string_view window, std::string_view label);
    // A left click at a point, whatever is there.
    void ClickAt(float x, float y);
    // Drags the first item onto the second and lets go there; overTarget, when
    // given, runs while the drag rests on the target, before the release.
    bool Drag(std::string_view fromWindow, std::string_view fromLabel, std::string_view toWindow,
              std::string_view toLabel, const std::function<void()>& overTarget = {});
    // Clicks a text field, then types text into it.
    bool Type(std::string_view window, std::string_view label, std::string_view text);

    // Keys by SDL scancode, with the modifiers held around them.
    void PressKey(SDL_Scancode key, SDL_Keymod modifiers = KMOD_NONE);
    void TypeText(std::string_view text);
    // Holds modifier keys (Ctrl for a Ctrl+click) for the GUI from the next
    // frame until set again (PressKey lets them go when it ends).
    void HoldModifiers(SDL_Keymod modifiers) { m_modifiers = modifiers; }
    void MoveMouse(float x, float y);
    // Holds or lets go a button (0 left, 1 right, 2 middle) from the next frame
    // on, for drags that are no item-to-item move.
    void SetButton(int button, bool down) { m_buttons[button] = down; }
    // Wheel notches over a point (positive: away from the user, scrolls up).
    void Wheel(float x, float y, float notches);
    // Moves the vertical scroll of the first window whose name begins with
    // window ("CONSOLE/ScrollingRegion") to y at the next frame; false when
    // there is no such window.
    bool ScrollTo(std::string_view window, float y);

private:
    void FeedInput();

    std::function<void()> m_frame;
    Input m_input;
    std::vector<GuiItem> m_items;
    std::vector<GuiItem> m_recording;

    float m_mouseX = -1.0f;
    float m_mouseY = -1.0f;
    bool m_buttons[3] = {false, false, false};
    float m_wheel = 0.0f;
    SDL_Keymod m_modifiers = KMOD_NONE;
    std::vector<std::pair<SDL_Scancode, bool>> m_keyChanges;  // headless only
    std::string m_text;                                       // headless only
};

}  // namespace testsupport
