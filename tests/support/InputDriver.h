#pragma once
// Drives the platform's input as a user would: key events pushed into SDL's
// queue, and real SDL virtual game controllers.
#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace testsupport {

// Pushes a key event for the scancode of a virtual-key code (US layout) and
// pumps it; false when no key makes that code.
bool PressKey(int vk);
bool ReleaseKey(int vk);
// The same by scancode, without pumping (several events in one pump), with the
// modifier keys it says are held. Events go to the game window when there is
// one (the GUI's SDL back end drops events for no window).
void PushKeyEvent(SDL_Scancode scancode, bool down, bool repeat = false, SDL_Keymod modifiers = KMOD_NONE);
// Typed text as SDL's text-input events (UTF-8, split as SDL splits it), for the
// game window, without pumping.
void PushTextEvent(std::string_view text);

// One virtual game controller; connects at the next pump, detaches (and pumps)
// when destroyed.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Attached() const { return m_joystick != nullptr; }
    void SetButton(SDL_GameControllerButton button, bool down);
    void SetAxis(SDL_GameControllerAxis axis, Sint16 value);
    // The game's convention (y up); the pad itself reports y down.
    void SetLeftStick(Sint16 x, Sint16 yUp);
    // Drops every button and centres every axis.
    void Release();

    // What SDL last asked this pad's motors to do.
    Uint16 rumbleLow = 0;
    Uint16 rumbleHigh = 0;
    int rumbleCalls = 0;

private:
    static int SDLCALL OnRumble(void* self, Uint16 low, Uint16 high);

    SDL_JoystickID m_instance = -1;
    SDL_Joystick* m_joystick = nullptr;
};

}  // namespace testsupport
