/*
 * Turns pad state into key presses: ReadPads samples each slot, PlayerContUpdate plays a pad's
 * rumble and looks up the player holding it, and MapPadForPlayer tests that player's rules and
 * writes the resulting keys into InputSystem's current table. ReadPads must run first in a frame,
 * because the later steps work on the states it stored. Two maps join the steps, player to scheme
 * and player to pad; Init fills them one to one and UpdatePadSlots deals them out by device. The
 * mode flags choose the rule tables.
 */
#include "engine/input/ControllerSystem.h"

#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

namespace ENGINE {
namespace {

// One way a pad presses a key: a stick past a threshold or a button, pressing
// the player's key for an action, or a fixed key (Escape, Return).
enum class PadInput : std::uint8_t { StickRight, StickLeft, StickUp, StickDown, Button };

// Stick rules use threshold and leave button 0; button rules do the reverse. A fixedKey of 0 means
// the key comes from action and the player's scheme.
struct PadRule {
    PadInput input;
    float threshold;
    std::uint16_t button;
    InputAction action;
    std::uint8_t fixedKey;
};

constexpr PadRule Stick(PadInput input, float threshold, InputAction action)
{
    return {input, threshold, 0, action, 0};
}
constexpr PadRule Button(std::uint16_t bit, InputAction action) { return {PadInput::Button, 0, bit, action, 0}; }
// Enter only fills the action field here: a nonzero fixedKey wins in MapPadForPlayer, so the
// action is not looked up.
constexpr PadRule ButtonKey(std::uint16_t bit, std::uint8_t key)
{
    return {PadInput::Button, 0, bit, InputAction::Enter, key};
}

using A = InputAction;
using P = PadInput;

// Stick x before y within a table is irrelevant: each test stands alone, and
// only one of Right/Left (Up/Down) can hold.
constexpr PadRule kMatch[] = {
    Stick(P::StickRight, 0.4f, A::Right),       Stick(P::StickLeft, 0.4f, A::Left),  Button(platform::PAD_A, A::Up),
    Button(platform::PAD_B, A::Attack),         Button(platform::PAD_Y, A::Special), Button(platform::PAD_X, A::Extra),
    ButtonKey(platform::PAD_START, VK::Escape),
};
// Player 4's stick answers sooner in a match.
constexpr PadRule kMatchPlayer3[] = {
    Stick(P::StickRight, 0.3f, A::Right),       Stick(P::StickLeft, 0.3f, A::Left),  Button(platform::PAD_A, A::Up),
    Button(platform::PAD_B, A::Attack),         Button(platform::PAD_Y, A::Special), Button(platform::PAD_X, A::Extra),
    ButtonKey(platform::PAD_START, VK::Escape),
};
// The map-selection tables differ by player. Here A and X press Up and Down and Start does
// nothing, while for the other three players A presses Special and Start presses Return.
constexpr PadRule kMapSelection0[] = {
    Stick(P::StickRight, 0.4f, A::Right), Stick(P::StickLeft, 0.4f, A::Left), Button(platform::PAD_A, A::Up),
    Button(platform::PAD_X, A::Down),     Button(platform::PAD_B, A::Attack),
};
constexpr PadRule kMapSelection1[] = {
    Stick(P::StickRight, 0.4f, A::Right), Stick(P::StickLeft, 0.4f, A::Left),
    Button(platform::PAD_B, A::Attack),   Button(platform::PAD_A, A::Special),
    Button(platform::PAD_X, A::Extra),    ButtonKey(platform::PAD_START, VK::Return),
};
constexpr PadRule kMapSelection2[] = {
    Stick(P::StickRight, 0.4f, A::Right),       Stick(P::StickLeft, 0.4f, A::Left),
    Button(platform::PAD_B, A::Attack),         Button(platform::PAD_A, A::Special),
    ButtonKey(platform::PAD_START, VK::Return),
};
constexpr PadRule kMapSelection3[] = {
    Stick(P::StickUp, 0.4f, A::Up),
    Stick(P::StickDown, 0.4f, A::Down),
    Stick(P::StickRight, 0.4f, A::Right),
    Stick(P::StickLeft, 0.4f, A::Left),
    Button(platform::PAD_B, A::Attack),
    Button(platform::PAD_A, A::Special),
    ButtonKey(platform::PAD_START, VK::Return),
};
constexpr PadRule kMenu[] = {
    Stick(P::StickUp, 0.4f, A::Up),       Stick(P::StickDown, 0.4f, A::Down),
    Stick(P::StickRight, 0.4f, A::Right), Stick(P::StickLeft, 0.4f, A::Left),
    Button(platform::PAD_A, A::Attack),   Button(platform::PAD_B, A::Special),
    Button(platform::PAD_X, A::Extra),    ButtonKey(platform::PAD_START, VK::Return),
};

using RuleSet = std::span<const PadRule>;
// These arrays are indexed by player, not by pad, so a player keeps the same rules whichever pad
// they hold.
constexpr std::array<RuleSet, 4> kMatchRules = {kMatch, kMatch, kMatch, kMatchPlayer3};
constexpr std::array<RuleSet, 4> kMapSelectionRules = {kMapSelection0, kMapSelection1, kMapSelection2, kMapSelection3};
constexpr std::array<RuleSet, 4> kMenuRules = {kMenu, kMenu, kMenu, kMenu};

// The comparisons are strict. With threshold 0.4 a raw axis value of 13106 (0.39998) does not hold
// and 13107 (0.40001) does.
bool Holds(const PadRule& rule, const PadStick& stick, std::uint16_t buttons)
{
    switch (rule.input) {
    case P::StickRight: return stick.X > rule.threshold;
    case P::StickLeft: return stick.X < -rule.threshold;
    case P::StickUp: return stick.Y > rule.threshold;
    case P::StickDown: return stick.Y < -rule.threshold;
    case P::Button: return (buttons & rule.button) != 0;
    }
    return false;
}

// The motor speed of a rumble strength: its integer part, low 16 bits kept
// (so 450000 plays as 56784). Values no integer holds play as 0.
std::uint16_t MotorSpeed(float strength)
{
    // Casting a float that int64 cannot hold is undefined, so infinities, NaN and huge values
    // leave first; 9.0e18 lies just under the int64 limit of about 9.22e18.
    if (!std::isfinite(strength) || std::fabs(strength) >= 9.0e18f) return 0;
    return std::uint16_t(static_cast<std::int64_t>(strength) & 0xFFFF);
}

bool ValidPad(int pad) { return pad >= 0 && pad < ControllerSystem::PadCount; }

}  // namespace

ProcessWide<ControllerSystem> ControllerSystem::s_instance;

ControllerSystem* ControllerSystem::GetInstance()
{
    // Running out of memory gives null instead of an exception; InputSystem stores the pointer and
    // tests it before each use of its own.
    try {
        return s_instance.Get();
    } catch (const std::bad_alloc&) {
        ConsoleLog("fail to allocate for controller system.");
        StdoutLine("fail to allocate for controller system.");
        return nullptr;
    }
}

void ControllerSystem::DestroyInstance() { s_instance.Destroy(); }

void ControllerSystem::Init()
{
    m_anyPad = false;
    m_mapSelectionMode = false;
    // While the maps are empty PlayerContUpdate finds no holder for a pad, so its rumble plays but
    // it presses no keys.
    for (int i = 0; i < PadCount; ++i) {
        m_playerScheme[i] = i;
        m_playerPad[i] = i;
    }
}

void ControllerSystem::ReadPads()
{
    for (int pad = 0; pad < PadCount; ++pad) {
        // Cleared first, so a slot whose read fills nothing in does not keep last frame's buttons.
        m_padStates[size_t(pad)] = {};
        m_connected[size_t(pad)] = platform::GetPadState(pad, m_padStates[size_t(pad)]);
    }
    m_anyPad = std::find(m_connected.begin(), m_connected.end(), true) != m_connected.end();
}

void ControllerSystem::PlayerContUpdate(int pad)
{
    if (!ValidPad(pad)) return;
    const auto i = size_t(pad);
    // Tested before the frame time is taken off, so even a very short rumble plays for one update.
    // 0.05 s at 0.02 s a frame plays for three updates and stops on the fourth.
    if (m_rumbleTime[i] > 0.0f) {
        const std::uint16_t speed = MotorSpeed(m_rumbleStrength[i]);
        platform::SetPadRumble(pad, speed, speed);
        // Measured frame time, wait included: rumble lasts real seconds.
        m_rumbleTime[i] -= float(EngineTime::GetInstance()->GetDT());
    } else {
        // This is what stops the motors once the time has run out.
        platform::SetPadRumble(pad, 0, 0);
    }

    // The map is keyed by player, so finding a pad's owner takes a search. If two players hold the
    // same pad, the lower player number wins, as std::map iterates in key order.
    const auto holder =
        std::find_if(m_playerPad.begin(), m_playerPad.end(), [pad](const auto& entry) { return entry.second == pad; });
    if (holder == m_playerPad.end()) return;
    const int player = holder->first;
    if (player < 0 || player >= PadCount) {
        ConsoleLog("PlayerContUpdate: Invalid PlayerID");
        StdoutLine("PlayerContUpdate: Invalid PlayerID");
        return;
    }
    MapPadForPlayer(player);
}

void ControllerSystem::MapPadForPlayer(int player)
{
    if (player < 0 || player >= PadCount) return;
    // The [] operator adds a missing player with pad 0. A player without a pad has -1 and leaves
    // at the next check.
    const int pad = m_playerPad[player];
    if (!ValidPad(pad)) return;
    const auto i = size_t(pad);

    platform::PadState& state = m_padStates[i];
    const auto inDeadZone = [](int v) { return v > -DeadZone && v < DeadZone; };
    // Both axes must be at rest: X 20000 with Y 100 keeps the 100. The zeros go into the stored
    // state, so GetPadState shows them too.
    if (inDeadZone(state.sThumbLX) && inDeadZone(state.sThumbLY)) {
        state.sThumbLX = 0;
        state.sThumbLY = 0;
    }
    m_sticks[i] = {state.sThumbLX / 32767.0f, state.sThumbLY / 32767.0f};

    // SetMode turns on at most one flag; with both off the menu rules apply.
    const auto& rules = m_matchMode ? kMatchRules : m_mapSelectionMode ? kMapSelectionRules : kMenuRules;
    std::uint8_t* keys = InputSystem::GetInstance()->CurrentKeys();
    const ControlScheme scheme = m_playerScheme[player];
    // For example, player 1 on scheme 1 pushing the stick right past the threshold reaches
    // ActionKey(1, Right), and byte 0x27 becomes 0x81.
    for (const PadRule& rule : rules[size_t(player)]) {
        if (!Holds(rule, m_sticks[i], state.wButtons)) continue;
        // Down and toggled; keys are only ever set here, the keyboard read
        // earlier in the frame supplies the rest.
        keys[rule.fixedKey ? rule.fixedKey : ActionKey(scheme, rule.action)] = 0x81;
    }
}

void ControllerSystem::UpdatePadSlots(int player, int kind)
{
    // Counts every player, the one being assigned included, so old entries must be reset to -1
    // first, as AssignControls does.
    const auto schemeUsed = [this](int scheme) {
        return std::any_of(m_playerScheme.begin(), m_playerScheme.end(),
                           [scheme](const auto& entry) { return entry.second == scheme; });
    };
    if (kind == 1) {
        // Keyboard seats get only schemes 0 and 1, so a third one shares scheme 1 with the second.
        m_playerScheme[player] = schemeUsed(0) ? 1 : 0;
        return;
    }
    if (kind != -1) return;

    // Pads take the schemes the keyboard seats left over.
    const auto onKeyboardSchemes = std::count_if(m_playerScheme.begin(), m_playerScheme.end(), [](const auto& entry) {
        // Pad seats already placed count here too. With one keyboard seat on scheme 0, three pad
        // seats then get 1, 2 and 3 in turn.
        return entry.second == 0 || entry.second == 1;
    });
    int scheme = 0;
    if (onKeyboardSchemes == 1)
        scheme = schemeUsed(0) ? 1 : 0;
    else if (onKeyboardSchemes >= 2)
        scheme = schemeUsed(2) ? 3 : 2;
    m_playerScheme[player] = scheme;

    // Goes by slot number alone, whether or not a pad is connected there; stays -1 when every slot
    // is taken.
    int freePad = -1;
    for (int pad = 0; pad < PadCount && freePad < 0; ++pad) {
        const bool taken = std::any_of(m_playerPad.begin(), m_playerPad.end(),
                                       [pad](const auto& entry) { return entry.second == pad; });
        if (!taken) freePad = pad;
    }
    m_playerPad[player] = freePad;
}

void ControllerSystem::SetMode(PadMode mode)
{
    m_matchMode = mode == PadMode::Match;
    m_mapSelectionMode = mode == PadMode::MapSelection;
}

// Replaces a running rumble instead of adding to it. The motors change at the pad's next
// PlayerContUpdate, and a time of 0 or less stops them there.
void ControllerSystem::SetRumble(int pad, float strength, float seconds)
{
    if (!ValidPad(pad)) return;
    m_rumbleStrength[size_t(pad)] = strength;
    m_rumbleTime[size_t(pad)] = seconds;
}

float ControllerSystem::GetRumbleStrength(int pad) const
{
    return ValidPad(pad) ? m_rumbleStrength[size_t(pad)] : 0.0f;
}
// Can be slightly below zero after a rumble ends, since the last frame's time is subtracted whole.
float ControllerSystem::GetRumbleTime(int pad) const { return ValidPad(pad) ? m_rumbleTime[size_t(pad)] : 0.0f; }
bool ControllerSystem::IsConnected(int pad) const { return ValidPad(pad) && m_connected[size_t(pad)]; }

const platform::PadState& ControllerSystem::GetPadState(int pad) const
{
    // Static, because a reference to it is returned and must outlive the call.
    static const platform::PadState none{};
    return ValidPad(pad) ? m_padStates[size_t(pad)] : none;
}

PadStick ControllerSystem::GetStick(int pad) const { return ValidPad(pad) ? m_sticks[size_t(pad)] : PadStick{}; }

}  // namespace ENGINE
