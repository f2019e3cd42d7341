// For soak runs only (tools/soak.sh): with MG_SOAK_VIRTUAL_PADS=1 in the
// environment, SDL virtual game controllers are plugged in and pulled out at
// random every few seconds and press random buttons and sticks, so a long run
// drives hot-plug, the pad slots and the pads' keys without hardware. SDL only
// makes virtual pads inside the process that reads them, hence this hook. Off
// unless asked for: then it costs one cached check per event pump.
#include "platform/InputEvents.h"
#include "platform/Pads.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>

namespace platform::detail {
namespace {

struct SoakPad {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

struct SoakPads {
    std::array<SoakPad, MaxPads> pads;
    std::mt19937 random{std::random_device{}()};
    Uint32 nextPlug = 0;
    Uint32 nextPress = 0;
};

bool Enabled()
{
    static const bool enabled = [] {
        const char* value = std::getenv("MG_SOAK_VIRTUAL_PADS");
        return value && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void Plug(SoakPad& pad)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Soak Pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) return;
    pad.instance = SDL_JoystickGetDeviceInstanceID(device);
    // Opened as a plain joystick to set its inputs; the pad slots open it as a
    // game controller when its arrival is pumped.
    pad.joystick = SDL_JoystickOpen(device);
}

void Unplug(SoakPad& pad)
{
    if (pad.joystick) SDL_JoystickClose(pad.joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == pad.instance) SDL_JoystickDetachVirtual(i);
    pad = SoakPad{};
}

void Press(SoakPad& pad, std::mt19937& random)
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        SDL_JoystickSetVirtualButton(pad.joystick, b, random() % 4 == 0 ? 1 : 0);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        // Often at rest, else anywhere in range.
        const Sint16 value = random() % 2 == 0 ? 0 : Sint16(int(random() % 65536) - 32768);
        SDL_JoystickSetVirtualAxis(pad.joystick, a, value);
    }
}

}  // namespace

void TickVirtualPads()
{
    if (!Enabled()) return;
    static SoakPads soak;
    const Uint32 now = SDL_GetTicks();
    if (SDL_TICKS_PASSED(now, soak.nextPlug)) {
        SoakPad& pad = soak.pads[soak.random() % MaxPads];
        if (pad.joystick)
            Unplug(pad);
        else
            Plug(pad);
        soak.nextPlug = now + 1000 + soak.random() % 4000;
    }
    if (SDL_TICKS_PASSED(now, soak.nextPress)) {
        for (SoakPad& pad : soak.pads)
            if (pad.joystick) Press(pad, soak.random);
        soak.nextPress = now + 100 + soak.random() % 400;
    }
}

}  // namespace platform::detail
