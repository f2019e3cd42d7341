#pragma once
// The choices the screens make for the next match (players, birds, points, hold
// time) and the options screen's copies of the window and volume settings.
#include <map>
#include <string>

namespace GAME {

class GameSettings {
public:
    // The one object, created on first use. It copies the engine's volumes and
    // window flag when an engine exists; otherwise it keeps the defaults below.
    static GameSettings* GetInstance();
    // Frees the object at shutdown; a later GetInstance makes a fresh one.
    static void DestroyInstance();

    // The bird of a player number; an unset number gets Dodo, stored.
    int GetCharacter(int player);
    // Stores the bird named exactly so ("Dodo" ... "Teal"); any other text,
    // "Random" among them, changes nothing.
    void SetCharacter(int player, const std::string& name);

    int m_playerCount = 2;
    int m_scoreToWin = 3;
    float m_holdTime = 9.0f;
    std::map<int, int> m_characters;
    bool m_fullscreen = true;
    float m_sfxVolume = 1.0f;
    float m_musicVolume = 1.0f;

private:
    GameSettings();
};

// The name of the bird that won the last match; "Dodo" until one is won.
extern std::string WinnerName;

}  // namespace GAME
