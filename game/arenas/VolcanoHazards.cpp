// The Volcano: geysers, lava flows taking turns, drifting clouds.
#include "engine/core/EngineTime.h"
#include "engine/ecs/Entity.h"
#include "game/arenas/HazardSupport.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"
#include "game/common/SpriteSheets.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;

struct Point {
    float X, Y, Z;
};

// Where the named pieces of each geyser column start.
struct GeyserPiece {
    const char* tag;
    const char* name;
    Point at;
};
constexpr GeyserPiece kGeyserPieces[] = {
    {"GeyserPlatform", "GeyserStrip", {2.06f, 5.67f, 0.0f}},
    {"GeyserPlatform", "GeyserTopSplash", {2.06f, 4.4f, 0.0f}},
    {"GeyserPlatform", "GeyserCollider", {2.07f, 4.2f, 0.0f}},
    {"GeyserPlatform2", "GeyserStrip", {-1.49f, 5.6f, 0.0f}},
    {"GeyserPlatform2", "GeyserTopSplash", {-1.49f, 4.41f, 0.0f}},
    {"GeyserPlatform2", "GeyserCollider", {-1.48f, 4.19f, 0.0f}},
};

// A geyser's cycle: rise, top wait, fall, bottom wait; each restart picks one
// of its two timing sets.
struct GeyserRule {
    const char* tag;
    float step;  // world units a frame
    // (rise, fall, top wait, bottom wait)
    float sets[2][4];
};
// The first set of each geyser equals the start values of its timers in LevelEnvironment. Rise and
// fall are equal within a set, so the column returns to its starting height: 2.5 s at 0.015 a
// frame is about 2.25 units up and the same down. A set with unequal values would make the column
// creep at each cycle.
constexpr GeyserRule kGeysers[2] = {
    {"GeyserPlatform", 0.015f, {{2.5f, 2.5f, 3.0f, 3.0f}, {2.0f, 2.0f, 2.5f, 2.5f}}},
    {"GeyserPlatform2", 0.02f, {{2.0f, 2.0f, 2.0f, 2.0f}, {1.5f, 1.5f, 1.5f, 1.5f}}},
};

constexpr const char* kLavaSound = "SFX_E_LavaFlow";
constexpr Point kParked{100.0f, 100.0f, 0.0f};
constexpr SpriteAnimation kLavaStart{"Lava_Start", 5, 3, 1, 0.1f, false};
constexpr SpriteAnimation kLavaFlow{"Lava_Flow", 5, 2, -1, 0.1f, true};
constexpr SpriteAnimation kLavaEnd{"Lava_End", 3, 2, -1, 0.1f, false};

constexpr const char* kVolcanoCloudTags[3] = {"BG_Cloud", "BG_Cloud2", "BG_Cloud3"};
constexpr float kVolcanoCloudSteps[3] = {0.0049998f, 0.0066664f, 0.0058331f};

// Moves every active entity with the tag by the same amount, which keeps a geyser's strip, splash
// and collider together. A negative dy goes up.
void MoveTaggedY(const char* tag, float dy)
{
    ForEachActiveEntity([&](ENGINE::Entity& entity) {
        if (entity.GetTag() != tag) return;
        if (const auto at = PositionOf(&entity)) PlaceAt(&entity, at->X, at->Y + dy, at->Z);
    });
}

// Each list by its own length: flows of unequal sizes park whole.
void Park(const std::vector<ENGINE::Entity*>& entities)
{
    for (ENGINE::Entity* entity : entities) PlaceAt(entity, kParked.X, kParked.Y, kParked.Z);
}

// The two lists are parallel, entry i of one belonging to entry i of the other. Only x and y were
// recorded, so a restored entity ends at z 0.
void Restore(const std::vector<ENGINE::Entity*>& entities, const std::vector<ENGINE::Vector2D>& positions)
{
    for (size_t i = 0; i < entities.size() && i < positions.size(); ++i)
        PlaceAt(entities[i], positions[i].X, positions[i].Y, 0.0f);
}

void Show(const std::vector<ENGINE::Entity*>& pieces, const SpriteAnimation& animation)
{
    for (ENGINE::Entity* piece : pieces) RestartSpriteAnimation(piece, animation);
}

}  // namespace

// Records where the scene has put the lava, so it must run before the first UpdateLavaFlow: that
// call parks entities, and their recorded home would then be the parking place. It appends without
// clearing, so a second call on the same object would list each entity twice.
void LevelEnvironment::InitVolcano()
{
    ForEachActiveEntity([this](ENGINE::Entity& entity) {
        const std::string& tag = entity.GetTag();
        if (tag == kGeysers[0].tag || tag == kGeysers[1].tag) {
            for (const GeyserPiece& piece : kGeyserPieces)
                if (tag == piece.tag && entity.GetName() == piece.name)
                    PlaceAt(&entity, piece.at.X, piece.at.Y, piece.at.Z);
            // An entity with a geyser tag stops here even when its name matches no piece; it keeps
            // its place but still moves with the column.
            return;
        }
        const auto at = PositionOf(&entity);
        if (!at) return;
        const struct {
            const char* tag;
            std::vector<ENGINE::Entity*>& entities;
            std::vector<ENGINE::Vector2D>& positions;
        } lists[] = {{"LavaFlow1", m_flow1.pieces, m_flow1.piecePositions},
                     {"LavaFlow2", m_flow2.pieces, m_flow2.piecePositions},
                     {"LavaFlowCollider1", m_flow1.colliders, m_flow1.colliderPositions},
                     {"LavaFlowCollider2", m_flow2.colliders, m_flow2.colliderPositions}};
        for (const auto& list : lists) {
            if (tag != list.tag) continue;
            list.entities.push_back(&entity);
            // Pushed together with the entity, which keeps the two lists in step for Restore.
            list.positions.push_back(*at);
        }
    });
}

void LevelEnvironment::UpdateGeysers()
{
    float* timers[2][4] = {{&m_geyser1Rise, &m_geyser1Fall, &m_geyser1TopWait, &m_geyser1BottomWait},
                           {&m_geyser2Rise, &m_geyser2Fall, &m_geyser2TopWait, &m_geyser2BottomWait}};
    for (int g = 0; g < 2; ++g) {
        const GeyserRule& rule = kGeysers[g];
        float& rise = *timers[g][0];
        float& fall = *timers[g][1];
        float& topWait = *timers[g][2];
        float& bottomWait = *timers[g][3];
        // One branch runs per call. Each timer is left just below zero when its stage ends, and
        // that sends the next call on to the following stage. The order of the tests is therefore
        // the order of the cycle.
        if (rise >= 0.0f) {
            rise -= kStep;
            MoveTaggedY(rule.tag, -rule.step);
        } else if (topWait >= 0.0f) {
            topWait -= kStep;
        } else if (fall >= 0.0f) {
            fall -= kStep;
            MoveTaggedY(rule.tag, rule.step);
        } else if (bottomWait >= 0.0f) {
            bottomWait -= kStep;
        } else {
            // Reached once all four timers are below zero. One draw picks the set for the whole
            // next cycle, and this call moves nothing.
            const float* set = rule.sets[Rand() % 2];
            for (int i = 0; i < 4; ++i) *timers[g][i] = set[i];
        }
    }
}

// A state machine that does one small step per call: each phase first shows its pictures, then
// counts its timer down, then hands over. With the default times a turn lasts 1.4 + 5 + 0.5 + 3 =
// 9.9 s plus a few frames for the changes, and the flows swap after each turn.
void LevelEnvironment::UpdateLavaFlow()
{
    // Chosen anew on each call because the off phase flips m_flow1Active. The flag starts false,
    // which is why flow 2 goes first.
    m_currentFlow = m_flow1Active ? m_flow1 : m_flow2;
    const LavaPieces& other = m_flow1Active ? m_flow2 : m_flow1;
    switch (m_lavaPhase) {
    case 1:
        if (!m_startShown) {
            // One start of the sound for the whole start phase.
            PlayHazardSound(kLavaSound);
            Park(other.pieces);
            Park(other.colliders);
            Show(m_currentFlow.pieces, kLavaStart);
            m_startShown = true;
        } else if (m_startTimer > 0.0f) {
            m_startTimer -= kStep;
        } else {
            m_lavaPhase = 2;
        }
        break;
    case 2:
        if (!m_flowShown) {
            Show(m_currentFlow.pieces, kLavaFlow);
            m_flowShown = true;
            break;
        }
        // Runs one call after the flow picture appears. From the second turn on, the colliders
        // have been parked since the last off phase, so the start picture plays without them.
        if (!m_collidersPlaced) {
            Restore(m_currentFlow.colliders, m_currentFlow.colliderPositions);
            m_collidersPlaced = true;
        }
        if (m_flowTimer > 0.0f)
            m_flowTimer -= kStep;
        else
            m_lavaPhase = 3;
        break;
    case 3:
        if (!m_endShown) {
            Show(m_currentFlow.pieces, kLavaEnd);
            m_endShown = true;
        } else if (m_endTimer > 0.0f) {
            m_endTimer -= kStep;
        } else {
            m_lavaPhase = 4;
        }
        break;
    default:
        if (!m_offParked) {
            // Both flows are parked, so nothing of the lava stays in place while the off timer
            // runs.
            for (const LavaPieces* flow : {&m_flow1, &m_flow2}) {
                Park(flow->pieces);
                Park(flow->colliders);
            }
            m_offParked = true;
        } else if (m_offTimer > 0.0f) {
            m_offTimer -= kStep;
        } else {
            // The pieces of both flows return but the colliders stay parked until phase 2. On the
            // next call phase 1 parks the pieces of the flow whose turn it is not.
            Restore(m_flow1.pieces, m_flow1.piecePositions);
            Restore(m_flow2.pieces, m_flow2.piecePositions);
            m_lavaPhase = 1;
            // These flags guard the one-time steps, so they must be cleared together; one left
            // true would skip its step in the next turn.
            m_startShown = m_flowShown = m_endShown = m_collidersPlaced = m_offParked = false;
            m_startTimer = m_startTime;
            m_flowTimer = m_flowTime;
            m_endTimer = m_endTime;
            m_offTimer = m_offTime;
            m_flow1Active = !m_flow1Active;
        }
        break;
    }
}

void LevelEnvironment::UpdateVolcanoClouds()
{
    FindClouds(m_volcanoClouds, kVolcanoCloudTags);
    // A cloud not found yet is still null here, so DriftCloud relies on PositionOf giving no
    // position for it.
    for (size_t i = 0; i < m_volcanoClouds.size(); ++i) DriftCloud(m_volcanoClouds[i], kVolcanoCloudSteps[i]);
}

}  // namespace GAME
