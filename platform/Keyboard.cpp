/*
 * Turns SDL key events into a table of Windows virtual-key codes. A map indexed by scancode,
 * filled at compile time, gives each key its own code and sometimes a generic one. HandleKeyEvent
 * drops repeats, then Press and Release count the holders of each code and change the table on the
 * first press and last release. The tables are plain globals without a lock, so pumping and
 * reading belong on one thread.
 */
#include "platform/Keyboard.h"

#include "platform/InputEvents.h"

namespace platform {
namespace {

// US layout, by physical key. A key may also press a generic code (VK_CONTROL for
// either Ctrl, VK_SHIFT, VK_MENU for Alt), as Windows reports both.
struct KeyMapping {
    SDL_Scancode scancode;
    std::uint8_t vk;
    std::uint8_t generic;
};

constexpr std::uint8_t VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12;

constexpr KeyMapping kNamedKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08, 0},
    {SDL_SCANCODE_TAB, 0x09, 0},
    {SDL_SCANCODE_RETURN, 0x0D, 0},
    {SDL_SCANCODE_KP_ENTER, 0x0D, 0},
    {SDL_SCANCODE_PAUSE, 0x13, 0},
    {SDL_SCANCODE_CAPSLOCK, 0x14, 0},
    {SDL_SCANCODE_ESCAPE, 0x1B, 0},
    {SDL_SCANCODE_SPACE, 0x20, 0},
    {SDL_SCANCODE_PAGEUP, 0x21, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x22, 0},
    {SDL_SCANCODE_END, 0x23, 0},
    {SDL_SCANCODE_HOME, 0x24, 0},
    {SDL_SCANCODE_LEFT, 0x25, 0},
    {SDL_SCANCODE_UP, 0x26, 0},
    {SDL_SCANCODE_RIGHT, 0x27, 0},
    {SDL_SCANCODE_DOWN, 0x28, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C, 0},
    {SDL_SCANCODE_INSERT, 0x2D, 0},
    {SDL_SCANCODE_DELETE, 0x2E, 0},
    {SDL_SCANCODE_LGUI, 0x5B, 0},
    {SDL_SCANCODE_RGUI, 0x5C, 0},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0},
    {SDL_SCANCODE_KP_0, 0x60, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A, 0},
    {SDL_SCANCODE_KP_PLUS, 0x6B, 0},
    {SDL_SCANCODE_KP_MINUS, 0x6D, 0},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x91, 0},
    {SDL_SCANCODE_LSHIFT, 0xA0, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, 0xA1, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, 0xA2, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, 0xA3, VK_CONTROL},
    {SDL_SCANCODE_LALT, 0xA4, VK_MENU},
    {SDL_SCANCODE_RALT, 0xA5, VK_MENU},
    {SDL_SCANCODE_SEMICOLON, 0xBA, 0},
    {SDL_SCANCODE_EQUALS, 0xBB, 0},
    {SDL_SCANCODE_COMMA, 0xBC, 0},
    {SDL_SCANCODE_MINUS, 0xBD, 0},
    {SDL_SCANCODE_PERIOD, 0xBE, 0},
    {SDL_SCANCODE_SLASH, 0xBF, 0},
    {SDL_SCANCODE_GRAVE, 0xC0, 0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB, 0},
    {SDL_SCANCODE_BACKSLASH, 0xDC, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD, 0},
    {SDL_SCANCODE_APOSTROPHE, 0xDE, 0},
};

// Runs of scancodes that map to runs of codes: letters, digits 1-9, F1-F12,
// keypad 1-9 (digit 0 and keypad 0 sit apart in SDL's order and are named above
// or below).
struct KeyRun {
    // The n-th key after first gets firstVk + n: SDL_SCANCODE_C is two after A, so it gets 0x41 +
    // 2 = 0x43.
    SDL_Scancode first;
    int count;
    std::uint8_t firstVk;
};
constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, 26, 0x41},
    {SDL_SCANCODE_1, 9, 0x31},
    {SDL_SCANCODE_F1, 12, 0x70},
    {SDL_SCANCODE_KP_1, 9, 0x61},
};

// One entry for each scancode makes a lookup a plain index. Entries that nothing fills keep vk 0,
// which means the key has no code.
struct KeyMap {
    std::array<KeyMapping, SDL_NUM_SCANCODES> byScancode{};

    constexpr KeyMap()
    {
        for (const KeyRun& run : kKeyRuns)
            for (int i = 0; i < run.count; ++i) {
                const int sc = run.first + i;
                byScancode[sc] = {SDL_Scancode(sc), std::uint8_t(run.firstVk + i), 0};
            }
        byScancode[SDL_SCANCODE_0] = {SDL_SCANCODE_0, 0x30, 0};
        // Named keys are written last, so one that also lay in a run would replace the run's
        // entry.
        for (const KeyMapping& key : kNamedKeys) byScancode[key.scancode] = key;
    }
};
constexpr KeyMap kKeyMap;

KeyTable g_table{};
// Per code, how many physical keys hold it down (both Enters, both Ctrls).
std::array<std::uint8_t, 256> g_holders{};
// Kept per physical key, since a code's holder count cannot tell a repeat of one key from a second
// key with the same code.
std::array<bool, SDL_NUM_SCANCODES> g_scancodeDown{};

// Only the first holder changes the byte. From 0x00 a press gives 0x81 and the release 0x01; the
// next press gives 0x80 and its release 0x00. With both Ctrl keys down, VK_CONTROL has two holders
// and flips once.
void Press(std::uint8_t vk)
{
    if (vk == 0) return;
    if (g_holders[vk]++ == 0) g_table[vk] = std::uint8_t((g_table[vk] ^ 0x01) | 0x80);
}

void Release(std::uint8_t vk)
{
    // The zero check keeps the unsigned count from wrapping to 255, which would leave the code
    // stuck.
    if (vk == 0 || g_holders[vk] == 0) return;
    if (--g_holders[vk] == 0) g_table[vk] &= 0x7F;
}

}  // namespace

// This is a reference to the live table, so its contents change with later pumps; copy it to
// compare two moments.
const KeyTable& KeyboardState() { return g_table; }

int VirtualKeyForScancode(int scancode)
{
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return kKeyMap.byScancode[scancode].vk;
}

void ClearKeyboard()
{
    // Clears the down bit but keeps the press toggle in bit 0.
    for (auto& byte : g_table) byte &= 0x7F;
    // Holders and scancode flags must be cleared with the table. A leftover count would make the
    // next press look like a second holder and never set the down bit.
    g_holders.fill(0);
    g_scancodeDown.fill(false);
}

namespace detail {

void HandleKeyEvent(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const int sc = event.key.keysym.scancode;
    // The scancode indexes two arrays below, so anything outside them is turned away first.
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
    const KeyMapping& key = kKeyMap.byScancode[sc];
    const bool down = event.type == SDL_KEYDOWN;
    // Auto-repeat and doubled events change nothing.
    if (g_scancodeDown[sc] == down) return;
    g_scancodeDown[sc] = down;
    if (down) {
        Press(key.vk);
        Press(key.generic);
    } else {
        Release(key.vk);
        Release(key.generic);
    }
}

}  // namespace detail
}  // namespace platform
