#pragma once
// The keyboard and up to four pads as one table of key states per frame, read
// as Windows virtual-key codes. Pads have no input path of their own: they press
// keyboard keys (ControllerSystem). Each player reads keys through a scheme.
#include "engine/core/ProcessWide.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"

#include <array>
#include <cstdint>

namespace ENGINE {

class InputSystem {
public:
    static constexpr int KeyCount = 256;

    // The process-wide instance, created on first use with both tables zeroed and
    // the ControllerSystem created along. DestroyInstance frees both.
    static InputSystem* GetInstance();
    static void DestroyInstance();

    // Engine start-up: the keyboard as it is now becomes the current table.
    void SeedKeyState();

    // Once per frame, after the frame's events were pumped (platform::PumpEvents):
    // the current table becomes the previous one, then the keyboard and the pads
    // fill the current one. Timed as "Input".
    void Update();

    // Whether the player's key for the action is held (down now and before).
    bool IsKeyPressed(int player, InputAction action);

    // Seats 0-3: 1 keyboard, -1 gamepad, 0 empty. Gives the seats their schemes
    // and pads (keyboard seats first, then pad seats).
    void AssignControls(const std::array<int, 4>& devices);

    ControllerSystem* GetControllerSystem() { return m_controller; }

    // The two tables back to back: byte k is key k now, byte k + 256 the same key
    // one frame earlier. Bit 7 = down.
    std::uint8_t* GetKeyState() { return m_keys.data(); }
    std::uint8_t* CurrentKeys() { return m_keys.data(); }
    const std::uint8_t* PreviousKeys() const { return m_keys.data() + KeyCount; }

    // The three key tests the game uses: down now and up before; down in both;
    // down before and up now.
    bool IsKeyTriggered(int vk) const { return Valid(vk) && Down(vk) && !DownBefore(vk); }
    bool IsKeyHeld(int vk) const { return Valid(vk) && Down(vk) && DownBefore(vk); }
    bool IsKeyReleased(int vk) const { return Valid(vk) && !Down(vk) && DownBefore(vk); }

private:
    InputSystem();
    friend class ProcessWide<InputSystem>;
    static bool Valid(int vk) { return vk >= 0 && vk < KeyCount; }
    bool Down(int vk) const { return (m_keys[size_t(vk)] & 0x80) != 0; }
    bool DownBefore(int vk) const { return (m_keys[size_t(vk + KeyCount)] & 0x80) != 0; }

    std::array<std::uint8_t, 2 * KeyCount> m_keys{};
    ControllerSystem* m_controller;

    static ProcessWide<InputSystem> s_instance;
};

}  // namespace ENGINE
