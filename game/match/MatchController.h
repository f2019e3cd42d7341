#pragma once
// One match in hat mode: each round's "Ready" and "Rumble" intro, the seats'
// hat hold timers, scoring, the pause after a point, the reset into the next
// round, and the end of the match with its cloud curtain and the hand-over to
// the win screen. The arena builds one, steps it once a frame after the
// interaction rules and deletes it at its end. All timers step by the fixed
// 1/60 s. A text is shown at the middle of the screen and parked far outside
// the view.
#include <functional>
#include <map>
#include <vector>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

class GameHud;
class Player;

inline constexpr const char* kReadyTextPrefab = "ReadyTextPrefab";
inline constexpr const char* kRumbleTextPrefab = "RumbleTextPrefab";

// What the end of a match hands over to: the arena state asks for the win
// screen. The match knows nothing of the game states; without a hook a match
// simply ends.
using MatchEndHook = std::function<void()>;

class MatchController {
public:
    // Becomes CurrentMatch; builds the two parked intro texts and finds the
    // scene's curtain clouds.
    MatchController(int scoreToWin, float holdTime, int playerCount, MatchEndHook onEnd = {});
    // Clears CurrentMatch when it is this match, so the rules never read a
    // deleted one.
    ~MatchController();
    MatchController(const MatchController&) = delete;
    MatchController& operator=(const MatchController&) = delete;

    // One frame.
    void Update();
    // Every seat on its spawn point, facing the middle, with a clean machine.
    void SpawnPlayers();

    void Score(Player& player);
    void UpdateHatHoldTimers();
    void ResetRound();
    // Every bird white again, then the end hook.
    void EndMatch();

    int m_scoreToWin;
    float m_holdTime;
    float m_roundPause = 4.0f;
    float m_roundPauseElapsed = 0.0f;
    float m_readyTime = 2.0f;
    float m_readyTimer = 2.0f;
    float m_rumbleTime = 0.8f;
    float m_rumbleTimer = 0.8f;
    float m_endScrollTimer = 2.0f;
    float m_endWaitTimer = 1.0f;
    float m_leftCloudStep = 0.0f;
    float m_rightCloudStep = 0.0f;
    bool m_pointShown = false;
    bool m_matchOver = false;
    bool m_introResetDone = false;
    bool m_readyShown = false;
    bool m_rumbleShown = false;
    bool m_roundRestarted = false;  // read and cleared by the arenas' hazards
    bool m_endDone = false;
    GameHud* m_hud = nullptr;  // not owned; given by the arena once it exists
    ENGINE::Entity* m_readyText = nullptr;
    ENGINE::Entity* m_rumbleText = nullptr;
    ENGINE::Vector2D m_hatSpawn{0.0f, 0.0f, 0.0f};
    std::vector<ENGINE::Entity*> m_leftClouds;
    std::vector<ENGINE::Entity*> m_rightClouds;
    std::vector<Player*> m_players;  // not owned, in player-number order
    std::map<int, float> m_holdTimers;
    // The hat the last round reset made: its sparkles go when it is taken,
    // whichever slot it landed in.
    int m_roundHatId = -1;
    MatchEndHook m_onEnd;

private:
    void UpdateEnd();
    void UpdateIntro();
    void UpdateShortcuts();
};

// The main camera back on entity 0, after a win camera took it.
void ResetWinCamera();

}  // namespace GAME
