#pragma once
// Up to four gamepads in the shape the game expects (XInput's): a state record
// per pad slot, slots given out in connection order, and two motor speeds.
#include <cstdint>

namespace platform {

constexpr int MaxPads = 4;

// Button bits of PadState::wButtons.
enum PadButton : std::uint16_t {
    PAD_DPAD_UP = 0x0001,
    PAD_DPAD_DOWN = 0x0002,
    PAD_DPAD_LEFT = 0x0004,
    PAD_DPAD_RIGHT = 0x0008,
    PAD_START = 0x0010,
    PAD_BACK = 0x0020,
    PAD_LEFT_THUMB = 0x0040,
    PAD_RIGHT_THUMB = 0x0080,
    PAD_LEFT_SHOULDER = 0x0100,
    PAD_RIGHT_SHOULDER = 0x0200,
    PAD_A = 0x1000,
    PAD_B = 0x2000,
    PAD_X = 0x4000,
    PAD_Y = 0x8000,
};

// Sticks are -32768..32767 with y positive up; triggers 0..255.
struct PadState {
    std::uint32_t dwPacketNumber = 0;
    std::uint16_t wButtons = 0;
    std::uint8_t bLeftTrigger = 0;
    std::uint8_t bRightTrigger = 0;
    std::int16_t sThumbLX = 0;
    std::int16_t sThumbLY = 0;
    std::int16_t sThumbRX = 0;
    std::int16_t sThumbRY = 0;
};

struct PadRumble {
    std::uint16_t low = 0;
    std::uint16_t high = 0;
};

// Reads pad slot 0-3. False (and a zeroed state) when no pad is in the slot.
bool GetPadState(int pad, PadState& out);

// Sets both motor speeds of a pad slot and remembers them, whether or not a pad
// is there; the pad keeps them until they are set again.
void SetPadRumble(int pad, std::uint16_t low, std::uint16_t high);

// The motor speeds last set for a pad slot.
PadRumble GetPadRumble(int pad);

}  // namespace platform
