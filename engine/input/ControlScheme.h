#pragma once
// The game's actions and the four keyboard layouts that map them to Windows
// virtual-key codes. The pads press these same keys (ControllerSystem).
#include <array>
#include <cstdint>

namespace ENGINE {

enum class InputAction : int { Attack = 0, Special, Up, Down, Left, Right, Enter, Extra };
constexpr int InputActionCount = 8;

// A player's layout, 0-3; -1 marks a seat without one.
using ControlScheme = int;
constexpr int ControlSchemeCount = 4;

namespace VK {
constexpr std::uint8_t Return = 0x0D, Escape = 0x1B, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr std::uint8_t Control = 0x11, RControl = 0xA3, OemPeriod = 0xBE, OemSlash = 0xBF;
constexpr std::uint8_t Numpad0 = 0x60, F1 = 0x70, F10 = 0x79, F12 = 0x7B;
}  // namespace VK

// Action (row) by scheme (column).
inline constexpr std::array<std::array<std::uint8_t, ControlSchemeCount>, InputActionCount> SchemeKeys = {{
    {'F', VK::OemSlash, 'B', VK::Numpad0 + 7},         // Attack
    {'G', VK::OemPeriod, 'N', VK::Numpad0 + 9},        // Special
    {'W', VK::Up, 'Z', VK::Numpad0 + 8},               // Up
    {'S', VK::Down, 'X', VK::Numpad0 + 5},             // Down
    {'A', VK::Left, 'C', VK::Numpad0 + 4},             // Left
    {'D', VK::Right, 'V', VK::Numpad0 + 6},            // Right
    {VK::Return, VK::Return, VK::Return, VK::Return},  // Enter
    {'E', VK::RControl, 'M', VK::Numpad0 + 3},         // Extra
}};

// The key of an action in a scheme. Enter is Return in any scheme; any other
// action of a scheme outside 0-3 is key 0, which nothing ever holds. A bad scheme
// for Attack or Down is reported (log and standard output). Actions outside
// 0-7 give 0 silently; the callers report those themselves.
std::uint8_t ActionKey(ControlScheme scheme, InputAction action);

}  // namespace ENGINE
