#pragma once
// Reads the four gamepads for the InputSystem and turns each pad's stick and
// buttons into presses of its player's keys, by a mapping that the game states
// choose (match, map selection, menus). Also owns the player-to-scheme and
// player-to-pad maps and plays the pads' rumble.
#include "engine/core/ProcessWide.h"
#include "engine/input/ControlScheme.h"
#include "platform/Pads.h"

#include <array>
#include <map>
#include <memory>

namespace ENGINE {

// A pad's left stick, each axis in -1..1, y up.
struct PadStick {
    float X = 0.0f;
    float Y = 0.0f;
};

// Which mapping the pads use; set by the game states as they start and end.
enum class PadMode { Menu, Match, MapSelection };

class ControllerSystem {
public:
    static constexpr int PadCount = platform::MaxPads;
    // Both stick axes strictly inside this count as a stick at rest.
    static constexpr int DeadZone = 7849;

    // The process-wide instance, created on first use (by the InputSystem).
    static ControllerSystem* GetInstance();
    static void DestroyInstance();

    // Engine start-up: forgets the pads seen, turns the map-selection mapping off
    // (the match mapping stays as it was) and puts player i on scheme i and pad i.
    void Init();

    // Reads every pad slot; a pad that does not answer is not connected.
    void ReadPads();
    // One connected pad's frame: its rumble, then its owner's key presses.
    void PlayerContUpdate(int pad);
    // Writes the key presses of the pad player p holds.
    void MapPadForPlayer(int player);
    // Gives a seat a scheme: kind +1 keyboard, -1 pad (which also takes the
    // lowest free pad).
    void UpdatePadSlots(int player, int kind);

    void SetMode(PadMode mode);
    bool IsMatchMode() const { return m_matchMode; }
    bool IsMapSelectionMode() const { return m_mapSelectionMode; }

    // Rumble by pad (not by player): a motor speed 0-65535 for some seconds of
    // measured frame time.
    void SetRumble(int pad, float strength, float seconds);
    float GetRumbleStrength(int pad) const;
    float GetRumbleTime(int pad) const;

    bool IsConnected(int pad) const;
    bool AnyPadConnected() const { return m_anyPad; }
    const platform::PadState& GetPadState(int pad) const;
    PadStick GetStick(int pad) const;

    // Player (0-3) to scheme and to pad; -1 = none.
    std::map<int, int>& PlayerSchemes() { return m_playerScheme; }
    std::map<int, int>& PlayerPads() { return m_playerPad; }
    // A player missing from the map is added with scheme 0.
    ControlScheme GetScheme(int player) { return m_playerScheme[player]; }

private:
    std::array<bool, PadCount> m_connected{};
    std::array<platform::PadState, PadCount> m_padStates{};
    std::array<PadStick, PadCount> m_sticks{};
    std::array<float, PadCount> m_rumbleStrength{};
    std::array<float, PadCount> m_rumbleTime{};
    std::map<int, int> m_playerScheme;
    std::map<int, int> m_playerPad;
    bool m_anyPad = false;
    bool m_matchMode = false;
    bool m_mapSelectionMode = false;

    static ProcessWide<ControllerSystem> s_instance;
};

}  // namespace ENGINE
