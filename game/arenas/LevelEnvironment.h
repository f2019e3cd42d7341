#pragma once
// The moving scenery and hazards of the five arenas, one group of fields per
// arena; an arena's match makes one, uses only its own group and deletes it at
// its end. The hazards own no entities: the arena's scene supplies them and
// the operations find them by tag (the whole text compared), then move them,
// switch their pictures and change their bodies and colliders. Positions are
// world units of the game camera, y down; every timer steps by the fixed
// 1/60 s.
#include <array>
#include <string>
#include <vector>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// A falling drop of the Cave's water.
struct WaterDroplet {
    float fallStep = 0.1f;  // world units per frame
    ENGINE::Entity* entity = nullptr;
};

// The leg a Waterfall dragonfly is flying.
enum class DragonflyPhase : int { A, B, C };

class LevelEnvironment {
public:
    LevelEnvironment() = default;
    // The lists go and the scene's entities stay; the Cave's own smoke goes
    // with it, and its shake loop stops.
    ~LevelEnvironment();
    LevelEnvironment(const LevelEnvironment&) = delete;
    LevelEnvironment& operator=(const LevelEnvironment&) = delete;

    // The Forest's hazard step, once a frame: a roll every frame, and while an
    // event runs every active entity takes its event step.
    void UpdateForestEvent();

    // Cave: stalagmites that hang, shake the view for 2 s and fall one by one
    // (the first 6 s into a round, each further one 10 s later), and drops
    // of water from the scene's "DropletSpawner" entities.
    void InitCave();
    void UpdateCave(bool roundRestarted);
    void SpawnDroplets();
    void UpdateScreenShake(bool on);

    // Volcano: two rising and sinking geysers, two lava flows taking turns
    // (flow 2 first) and three drifting clouds; called in this order.
    void InitVolcano();
    void UpdateGeysers();
    void UpdateLavaFlow();
    void UpdateVolcanoClouds();

    // Rock: the pacing and sleeping sheep, the bounce off them, four clouds.
    void UpdateSheep();
    void UpdateSheepContacts();
    void UpdateRockClouds();

    // Waterfall: the two dragonflies' flight patterns.
    void UpdateDragonflies();

    // Forest
    int m_lastRoll = 0;
    float m_eventCooldown = 10.0f;
    float m_eventTimer = 0.0f;
    bool m_eventActive = false;

    // Cave
    std::vector<ENGINE::Entity*> m_hangingStalagmites;
    bool m_allDropped = false;
    float m_dropCountdown = 6.0f;
    std::array<ENGINE::Entity*, 2> m_smoke{};
    std::vector<WaterDroplet> m_droplets;
    float m_dropletPeriod = 2.0f;
    float m_dropletCountdown = 0.0f;

    // Volcano
    std::array<ENGINE::Entity*, 3> m_volcanoClouds{};
    float m_geyser1Rise = 2.5f, m_geyser1Fall = 2.5f, m_geyser1TopWait = 3.0f, m_geyser1BottomWait = 3.0f;
    float m_geyser2Rise = 2.0f, m_geyser2Fall = 2.0f, m_geyser2TopWait = 2.0f, m_geyser2BottomWait = 2.0f;
    struct LavaPieces {
        std::vector<ENGINE::Entity*> pieces;
        std::vector<ENGINE::Vector2D> piecePositions;
        std::vector<ENGINE::Entity*> colliders;
        std::vector<ENGINE::Vector2D> colliderPositions;
    };
    LavaPieces m_flow1;
    LavaPieces m_flow2;
    LavaPieces m_currentFlow;  // the running flow's lists, refreshed every frame
    bool m_flow1Active = false;
    int m_lavaPhase = 1;  // 1 start, 2 flowing, 3 end, 4 off
    bool m_startShown = false, m_flowShown = false, m_endShown = false;
    bool m_collidersPlaced = false;
    bool m_offParked = false;
    float m_startTimer = 1.4f, m_flowTimer = 5.0f, m_endTimer = 0.5f, m_offTimer = 3.0f;
    float m_startTime = 1.4f, m_flowTime = 5.0f, m_endTime = 0.5f, m_offTime = 3.0f;

    // Rock
    float m_walkTimer1 = 2.0f;
    bool m_walkingRight1 = true;
    float m_walkTimer2 = 1.5f;
    bool m_walkingRight2 = true;
    float m_bounceTimer1 = 2.0f;
    float m_bounceTimer2 = 2.0f;
    float m_sleepTimer = 3.0f;
    std::array<ENGINE::Entity*, 4> m_rockClouds{};

    // Waterfall
    float m_phaseTimer1 = 0.0f;
    float m_phaseTimer2 = 0.0f;
    DragonflyPhase m_phase1 = DragonflyPhase::C;
    DragonflyPhase m_phase2 = DragonflyPhase::C;
};

// Rock: the walking sheep face right and walk.
void InitSheep();
// Waterfall: what falls out at the bottom comes in at the top, the dragonflies
// wrap at the view's edges and sink under a bird.
void UpdateDragonflyContacts();

// The Forest's per-entity event step: an entity with a dynamic body draws a
// random number, and one more unless it is a player. It changes nothing.
void ForestEventStep(const ENGINE::Entity& entity);

// The collider's shape becomes an axis-aligned box of its width and height on
// its global position, rotation 0.
void RebuildBoxCollider(ENGINE::Entity* entity);

}  // namespace GAME
