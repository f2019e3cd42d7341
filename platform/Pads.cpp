/*
 * Keeps SDL game controllers in a fixed set of slots and reports them in XInput's layout. Device
 * events open a pad into the first empty slot or close it by instance id, and a removal then
 * offers the free slot to pads still waiting. GetPadState reads the controller directly at each
 * call. Motor speeds are stored by slot, apart from the controller, so they outlast a disconnect
 * and go to the next pad in that slot.
 */
#include "platform/Pads.h"

#include "platform/InputEvents.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// A null controller marks the slot as empty. The instance id names one connection, whereas device
// indexes shift as pads come and go.
struct PadSlot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};

std::array<PadSlot, MaxPads> g_slots;
std::array<PadRumble, MaxPads> g_rumble;

struct ButtonBit {
    SDL_GameControllerButton button;
    std::uint16_t bit;
};
constexpr ButtonBit kButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_THUMB},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_THUMB},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, PAD_A},
    {SDL_CONTROLLER_BUTTON_B, PAD_B},
    {SDL_CONTROLLER_BUTTON_X, PAD_X},
    {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
};

// SDL's y axes grow downwards; the game's grow upwards. -(-32768) does not fit.
std::int16_t UpAxis(Sint16 sdlValue) { return std::int16_t(std::min(-int(sdlValue), 32767)); }

// Clamps below at 0 and scales 0..32767 to 0..255, rounding down: 16384 * 255 / 32767 gives 127,
// and 32767 gives 255. The product fits in an int.
std::uint8_t Trigger(Sint16 sdlValue) { return std::uint8_t(std::clamp(int(sdlValue), 0, 32767) * 255 / 32767); }

bool ValidSlot(int pad) { return pad >= 0 && pad < MaxPads; }

void SendRumble(PadSlot& slot, const PadRumble& rumble)
{
    // Speeds hold until set again; SDL wants a duration, so give it its longest
    // (every frame sets them anew while the game runs).
    if (slot.controller) SDL_GameControllerRumble(slot.controller, rumble.low, rumble.high, 0xFFFF);
}

void OpenPad(int deviceIndex)
{
    // The pad may already be open, because OpenWaitingPads offers every connected controller
    // again. Without this check one pad could fill two slots.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const PadSlot& slot : g_slots)
        if (slot.controller && slot.instance == instance) return;
    // The lowest empty slot wins, so if slot 1 of 0, 1 and 2 is vacated, the next pad becomes 1
    // and the others keep their numbers.
    auto free = std::find_if(g_slots.begin(), g_slots.end(), [](const PadSlot& s) { return !s.controller; });
    if (free == g_slots.end()) return;  // a fifth pad waits for a free slot
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    *free = PadSlot{controller, instance};
    // The new pad takes on the speeds last set for this slot, even those set while it was empty.
    SendRumble(*free, g_rumble[size_t(free - g_slots.begin())]);
}

void ClosePad(SDL_JoystickID instance)
{
    for (PadSlot& slot : g_slots)
        if (slot.controller && slot.instance == instance) {
            SDL_GameControllerClose(slot.controller);
            // Resetting the slot drops the closed pointer, so later reads and rumble calls see an
            // empty slot.
            slot = PadSlot{};
        }
}

// A pad plugged in while all four slots were taken gets the slot that frees.
void OpenWaitingPads()
{
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
}

}  // namespace

bool GetPadState(int pad, PadState& out)
{
    // Cleared before the checks so that a caller who ignores the result reads a pad at rest.
    out = PadState{};
    if (!ValidSlot(pad)) return false;
    PadSlot& slot = g_slots[size_t(pad)];
    // A pad can be unplugged before its removal event is pumped; the attached check reports it as
    // absent meanwhile.
    if (!slot.controller || !SDL_GameControllerGetAttached(slot.controller)) return false;

    SDL_GameController* c = slot.controller;
    for (const ButtonBit& b : kButtonBits)
        if (SDL_GameControllerGetButton(c, b.button)) out.wButtons |= b.bit;
    out.bLeftTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    out.bRightTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    out.sThumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    out.sThumbLY = UpAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    out.sThumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    out.sThumbRY = UpAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

void SetPadRumble(int pad, std::uint16_t low, std::uint16_t high)
{
    if (!ValidSlot(pad)) return;
    // Stored before sending, so the speeds are remembered even when the slot is empty.
    g_rumble[size_t(pad)] = {low, high};
    SendRumble(g_slots[size_t(pad)], g_rumble[size_t(pad)]);
}

PadRumble GetPadRumble(int pad) { return ValidSlot(pad) ? g_rumble[size_t(pad)] : PadRumble{}; }

namespace detail {

void HandlePadEvent(const SDL_Event& event)
{
    // The which field is a device index in an added event but an instance id in a removed one,
    // matching what OpenPad and ClosePad take.
    if (event.type == SDL_CONTROLLERDEVICEADDED)
        OpenPad(event.cdevice.which);
    else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        ClosePad(event.cdevice.which);
        OpenWaitingPads();
    }
}

// Leaves the remembered motor speeds alone; only the controllers are released.
void ClosePads()
{
    for (PadSlot& slot : g_slots)
        if (slot.controller) {
            SDL_GameControllerClose(slot.controller);
            slot = PadSlot{};
        }
}

}  // namespace detail
}  // namespace platform
