#pragma once
// The gameplay of one arena: assembling a match out of its parts (the match
// controller, one seat per player, the HUD, the level environment and the
// hat), stepping it once a frame, and taking it apart. An arena's game state
// wraps it in its six callbacks and adds what is its own (sounds, texture
// folders, pad modes, log lines, music). One ArenaMatch lives per arena for
// the whole run: the hat spawn point and the hat's invulnerability timer carry
// over from one match of that arena to the next.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

class GameHud;
class LevelEnvironment;
class MatchController;
class Player;

class ArenaMatch;
using ArenaHook = std::function<void(ArenaMatch&)>;

// What an arena adds to the common match; an empty hook does nothing.
struct ArenaHooks {
    ArenaHook afterSpawn;  // Init, once the seats stand on their spawns (Cave, Volcano)
    ArenaHook afterHat;    // Init, once the hat exists (Rock's sheep)
    ArenaHook hazards;     // Update, after the seats and before the fake hats
    ArenaHook onFree;      // Free, after the hats and sparkles are deleted (Cave's extra deletions)
};

class ArenaMatch {
public:
    explicit ArenaMatch(ArenaHooks hooks = {});
    // The Forest: its one hazard is the event of its environment.
    static ArenaMatch Forest();
    ~ArenaMatch();
    ArenaMatch(ArenaMatch&&) noexcept;
    ArenaMatch& operator=(ArenaMatch&&) noexcept;

    // The match from the game settings and the scene's "HatSpawn"; the match
    // calls onMatchEnd when it is over (the arena state asks for the win
    // screen there).
    void Init(std::function<void()> onMatchEnd = {});
    // One frame: seats, hazards, fake hats, timed entities, rules, match, HUD.
    void Update();
    // The seats' input, after the frame's simulation.
    void LateUpdate();
    // Seats, hats, sparkles, loading screen, intro texts, then the match, the
    // HUD and the environment; the match's entity lists are emptied.
    void Free();

    MatchController* Match() const { return m_match.get(); }
    GameHud* Hud() const { return m_hud.get(); }
    LevelEnvironment* Environment() const { return m_environment.get(); }
    const std::vector<Player*>& Players() const;
    // The hat Init made; later rounds' hats are the match's.
    ENGINE::Entity* Hat() const { return m_hat; }
    int HatId() const { return m_hatId; }

    ENGINE::Vector2D m_hatSpawn{0.0f, 0.0f, 0.0f};
    float m_hatInvulnerabilityTimer = 0.0f;

private:
    ArenaHooks m_hooks;
    std::unique_ptr<MatchController> m_match;
    std::unique_ptr<GameHud> m_hud;
    std::unique_ptr<LevelEnvironment> m_environment;
    std::vector<std::unique_ptr<Player>> m_seats;
    ENGINE::Entity* m_hat = nullptr;
    int m_hatId = -1;
};

}  // namespace GAME
