/*
 * Builds the key table for each frame and answers key queries from it. Update moves the current
 * half to the previous half, copies the keyboard in and lets the ControllerSystem add pad presses
 * on top, while AssignControls decides which scheme and pad each seat uses.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "platform/Keyboard.h"

#include <algorithm>

namespace ENGINE {

ProcessWide<InputSystem> InputSystem::s_instance;

InputSystem::InputSystem() : m_controller(ControllerSystem::GetInstance()) {}

InputSystem* InputSystem::GetInstance() { return s_instance.Get(); }

void InputSystem::DestroyInstance()
{
    // Both go together, because m_controller is a plain pointer into the other instance.
    ControllerSystem::DestroyInstance();
    s_instance.Destroy();
}

void InputSystem::SeedKeyState()
{
    const platform::KeyTable& live = platform::KeyboardState();
    std::copy(live.begin(), live.end(), m_keys.begin());
}

void InputSystem::Update()
{
    const ScopedTiming timing("Input");
    // Must come before the keyboard copy; otherwise both halves would match and no key press or
    // release would show.
    std::copy_n(m_keys.begin(), KeyCount, m_keys.begin() + KeyCount);
    SeedKeyState();
    // Pads write after the keyboard, so a key is down when either holds it.
    if (m_controller) {
        m_controller->ReadPads();
        if (m_controller->AnyPadConnected())
            for (int pad = 0; pad < ControllerSystem::PadCount; ++pad)
                if (m_controller->IsConnected(pad)) m_controller->PlayerContUpdate(pad);
    }
}

bool InputSystem::IsKeyPressed(int player, InputAction action)
{
    // Without a controller system every player reads scheme 0.
    const ControlScheme scheme = m_controller ? m_controller->GetScheme(player) : 0;
    const int key = ActionKey(scheme, action);
    const int row = static_cast<int>(action);
    if (row < 0 || row >= InputActionCount) {
        StdoutLine("INPUTSYS_ISKEYPRESSED_BAD_VALUE");
        ConsoleLog("INPUTSYS_ISKEYPRESSED_BAD_VALUE");
        return false;
    }
    return IsKeyHeld(key);
}

void InputSystem::AssignControls(const std::array<int, 4>& devices)
{
    if (!m_controller) return;
    // Every seat starts unassigned, even one the maps have not seen yet.
    for (int seat = 0; seat < 4; ++seat) {
        m_controller->PlayerSchemes()[seat] = -1;
        m_controller->PlayerPads()[seat] = -1;
    }
    for (auto& entry : m_controller->PlayerSchemes()) entry.second = -1;
    for (auto& entry : m_controller->PlayerPads()) entry.second = -1;
    // Keyboard seats go first because pads take what is left. With devices {-1, 1, 0, 0}, seat 1
    // gets scheme 0, then seat 0 gets scheme 1 and pad 0.
    for (int seat = 0; seat < 4; ++seat)
        if (devices[size_t(seat)] == 1) m_controller->UpdatePadSlots(seat, 1);
    for (int seat = 0; seat < 4; ++seat)
        if (devices[size_t(seat)] == -1) m_controller->UpdatePadSlots(seat, -1);
}

}  // namespace ENGINE
