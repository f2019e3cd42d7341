/*
 * Feeds input to the game through SDL's own routes, so that the platform code handles it as it
 * would a real device. Keys and text become SDL events addressed to the game window's id; PressKey
 * and ReleaseKey pump at once, while the Push functions leave events queued until someone pumps.
 * VirtualPad attaches a virtual joystick, sets its inputs through a handle of its own, and
 * receives rumble through a callback that writes into the object.
 */
#include "support/InputDriver.h"

#include <algorithm>

#include "platform/Events.h"
#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"

namespace testsupport {
namespace {

SDL_Scancode ScancodeFor(int vk)
{
    // Starts past SDL_SCANCODE_UNKNOWN, which is 0, and takes the lowest scancode when several
    // make the same code.
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc)
        if (platform::VirtualKeyForScancode(sc) == vk) return SDL_Scancode(sc);
    return SDL_SCANCODE_UNKNOWN;
}

bool SendKey(int vk, bool down)
{
    const SDL_Scancode sc = ScancodeFor(vk);
    if (sc == SDL_SCANCODE_UNKNOWN) return false;
    PushKeyEvent(sc, down);
    platform::PumpEvents();
    return true;
}

// The SDL id of the game window, 0 without one.
Uint32 GameWindowId()
{
    const auto* window = dynamic_cast<platform::SdlWindow*>(platform::GameWindow());
    return window && window->Handle() ? SDL_GetWindowID(window->Handle()) : 0;
}

}  // namespace

void PushKeyEvent(SDL_Scancode scancode, bool down, bool repeat, SDL_Keymod modifiers)
{
    platform::InitEvents();
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = GameWindowId();
    event.key.keysym.mod = Uint16(modifiers);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

void PushTextEvent(std::string_view text)
{
    platform::InitEvents();
    constexpr std::size_t kChunk = sizeof(SDL_TextInputEvent::text) - 1;
    while (!text.empty()) {
        // Never split a UTF-8 sequence: back off to the start of a character.
        std::size_t length = std::min(text.size(), kChunk);
        // A full event holds 31 bytes plus the zero the cleared struct supplies. With 30 ASCII
        // bytes and then a three-byte character, text[31] is a continuation byte, so length drops
        // to 30 and the whole character opens the next event.
        while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = GameWindowId();
        text.copy(event.text.text, length);
        SDL_PushEvent(&event);
        text.remove_prefix(length);
    }
}

bool PressKey(int vk) { return SendKey(vk, true); }
bool ReleaseKey(int vk) { return SendKey(vk, false); }

VirtualPad::VirtualPad()
{
    platform::InitEvents();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.userdata = this;
    desc.Rumble = &VirtualPad::OnRumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    // On failure m_joystick stays null, so Attached is false and the setters and the destructor do
    // nothing.
    if (device < 0) return;
    m_instance = SDL_JoystickGetDeviceInstanceID(device);
    // Opened here as a plain joystick only to set its inputs; the platform opens
    // it as a game controller when it sees it arrive.
    m_joystick = SDL_JoystickOpen(device);
}

VirtualPad::~VirtualPad()
{
    if (!m_joystick) return;
    SDL_JoystickClose(m_joystick);
    // Device indexes shift as devices come and go, so the index to detach is looked up by the
    // instance id, which does not change.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instance) SDL_JoystickDetachVirtual(i);
    platform::PumpEvents();
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down)
{
    if (m_joystick) SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, Sint16 value)
{
    if (m_joystick) SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
}

void VirtualPad::SetLeftStick(Sint16 x, Sint16 yUp)
{
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, x);
    // Negating -32768 gives 32768, which does not fit in Sint16 and would turn full down into full
    // up; it is clamped to 32767.
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, Sint16(yUp == -32768 ? 32767 : -yUp));
}

void VirtualPad::Release()
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SetButton(SDL_GameControllerButton(b), false);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        // Raw trigger axes rest at their minimum.
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        SetAxis(SDL_GameControllerAxis(a), trigger ? -32768 : 0);
    }
}

// SDL takes a plain function, so the object comes back through desc.userdata; returning 0 reports
// success.
int SDLCALL VirtualPad::OnRumble(void* self, Uint16 low, Uint16 high)
{
    auto* pad = static_cast<VirtualPad*>(self);
    pad->rumbleLow = low;
    pad->rumbleHigh = high;
    ++pad->rumbleCalls;
    return 0;
}

}  // namespace testsupport
