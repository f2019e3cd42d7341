#pragma once
// The live keyboard as a 256-byte table of Windows virtual-key codes, as the
// game reads keys: bit 7 (0x80) set = down, bit 0 flips on every press. It is
// built from key events only, so keys pushed as events count like real ones.
#include <array>
#include <cstdint>

namespace platform {

using KeyTable = std::array<std::uint8_t, 256>;

// The table as the events pumped so far left it.
const KeyTable& KeyboardState();

// The virtual-key code of an SDL scancode on a US layout, 0 when the key has
// none. Numpad digits are VK_NUMPAD0-9 whatever NumLock says.
int VirtualKeyForScancode(int scancode);

// Forgets every held key (as if all were released).
void ClearKeyboard();

}  // namespace platform
