// The Cave: hanging stalagmites that shake the view and fall, and dripping water.
#include <cmath>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "game/arenas/HazardSupport.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;

constexpr const char* kDropletTag = "GT_WaterDropletSingle";
constexpr const char* kDropletPrefab = "WaterDropletSinglePrefab";
constexpr const char* kSpawnerTag = "DropletSpawner";
constexpr const char* kSmokePrefab = "StagSmokePrefab";
constexpr const char* kGroundTag = "Ground";
constexpr const char* kShakeSound = "SFX_E_Stalagmite_Shake";
constexpr const char* kDropSound = "SFX_E_Stalagmite_Drop";

constexpr float kDropletPeriod = 2.0f;
constexpr float kFirstDrop = 6.0f;
constexpr float kNextDrop = 10.0f;
constexpr float kShakeBefore = 2.0f;  // the view shakes for the last seconds before a fall
constexpr float kFallSpeed = 5.0f;
constexpr float kDropletGone = 10.0f;  // below the view
constexpr float kShakeTime = 0.5f;
struct Point {
    float X, Y, Z;
};
constexpr Point kSmokeParked{-25.0f, -25.0f, 0.0f};

// How each stalagmite hangs before its fall; its smoke is the same index.
struct HangingStalagmite {
    const char* tag;
    float width;
    float height;
    float offsetY;
    float x;
    float y;
};
constexpr HangingStalagmite kHanging[] = {
    {"Stalagmite1", 1.0f, 2.5f, -0.3f, 5.0f, -4.5f},
    {"Stalagmite2", 0.7f, 1.5f, -0.2f, -4.8f, -4.2f},
};

// A landed stalagmite stands as a pillar on the floor.
constexpr float kLandedWidth = 1.0f;
constexpr float kLandedHeight = 4.0f;
constexpr float kLandedOffsetY = -0.5f;

// The shake's path for each tenth of its half second, largest t first, before
// dividing by its frame count: the steps add up to nothing.
constexpr Point kShakePath[5] = {
    {-0.3f, 0.6f, 0.0f}, {0.6f, 0.0f, 0.0f}, {-0.6f, -1.2f, 0.0f}, {0.6f, 0.0f, 0.0f}, {-0.3f, 0.6f, 0.0f}};

const HangingStalagmite* HangingOf(const ENGINE::Entity& entity)
{
    for (const HangingStalagmite& row : kHanging)
        if (entity.GetTag() == row.tag) return &row;
    return nullptr;
}

void StopBody(ENGINE::ECSRigidBody& body)
{
    body.SetVelocity(0.0f, 0.0f, 0.0f);
    body.SetForce(0.0f, 0.0f, 0.0f);
    body.SetAcceleration(0.0f, 0.0f, 0.0f);
}

void SetBox(ENGINE::Entity& entity, float width, float height, float offsetY)
{
    ENGINE::ECSCollider* collider = entity.GetCollider();
    if (!collider) return;
    collider->SetWidth(width);
    collider->SetHeight(height);
    collider->SetOffsetY(offsetY);
    if (const auto at = PositionOf(&entity))
        collider->SetGlobalPosition(at->X + collider->GetOffsetX(), at->Y + offsetY, at->Z);
    RebuildBoxCollider(&entity);
}

// Hung at its fixed spot, still: a stalagmite that was falling at a round
// reset would otherwise fall again at once. Birds pass through a hanging one
// (a bird's jump into it would trade velocities and send it off); a landed
// one is a static body and blocks whatever its flag.
void HangUp(ENGINE::Entity& entity, const HangingStalagmite& row)
{
    if (ENGINE::ECSRigidBody* body = entity.GetRigidBody()) {
        body->SetDynamic(true);
        body->SetGravity(false);
        StopBody(*body);
    }
    if (ENGINE::ECSTransform* transform = entity.GetTransform())
        transform->SetPosition(row.x, row.y, transform->GetPosition().Z);
    if (ENGINE::ECSCollider* collider = entity.GetCollider()) collider->SetPenetratable(true);
    SetBox(entity, row.width, row.height, row.offsetY);
}

ENGINE::Entity* Camera()
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    return entities ? entities->GetEntity(0) : nullptr;
}

}  // namespace

LevelEnvironment::~LevelEnvironment()
{
    for (ENGINE::Entity*& smoke : m_smoke) {
        if (smoke && smoke->IsActive()) DeleteGameEntity(smoke);
        smoke = nullptr;
    }
    StopIfPlaying(CaveShakeChannel);
}

void LevelEnvironment::InitCave()
{
    m_hangingStalagmites.clear();
    DeleteEntitiesByTag(kDropletTag);
    m_droplets.clear();
    m_dropletPeriod = kDropletPeriod;
    m_allDropped = false;
    m_dropCountdown = kFirstDrop;

    // Smoke from an earlier Init of this environment goes first.
    for (ENGINE::Entity*& smoke : m_smoke) {
        if (smoke && smoke->IsActive()) DeleteGameEntity(smoke);
        smoke = CreatePrefabEntity(kSmokePrefab);
        PlaceAt(smoke, kSmokeParked.X, kSmokeParked.Y, kSmokeParked.Z);
    }

    ForEachActiveEntity([this](ENGINE::Entity& entity) {
        const HangingStalagmite* row = HangingOf(entity);
        if (!row) return;
        m_hangingStalagmites.push_back(&entity);
        HangUp(entity, *row);
    });
    m_dropletCountdown = m_dropletPeriod;
}

void LevelEnvironment::UpdateCave(bool roundRestarted)
{
    if (roundRestarted) {
        m_hangingStalagmites.clear();
        DeleteEntitiesByTag(kDropletTag);
        m_droplets.clear();
        m_dropletPeriod = kDropletPeriod;
        m_dropletCountdown = 0.0f;
        m_dropCountdown = kFirstDrop;
        m_allDropped = false;
        ForEachActiveEntity([this](ENGINE::Entity& entity) {
            const HangingStalagmite* row = HangingOf(entity);
            if (!row) return;
            HangUp(entity, *row);
            m_hangingStalagmites.push_back(&entity);
        });
        // A fall still under way when the round ended leaves no shake behind.
        StopIfPlaying(CaveShakeChannel);
        if (CaveShake.prepared || CaveShake.timer != kShakeTime) UpdateScreenShake(false);
        return;
    }

    SpawnDroplets();
    if (m_dropCountdown > 0.0f) {
        m_dropCountdown -= kStep;
        if (!m_hangingStalagmites.empty()) {
            // One loop for the whole hanging time: started again only once it went silent.
            if (m_dropCountdown >= 0.0f && m_dropCountdown <= kNextDrop && !IsChannelPlaying(CaveShakeChannel))
                CaveShakeChannel = PlayHazardSound(kShakeSound);
            UpdateScreenShake(m_dropCountdown <= kShakeBefore);
        }
    } else if (!m_allDropped && !m_hangingStalagmites.empty()) {
        const int pick = Rand() % static_cast<int>(m_hangingStalagmites.size());
        ENGINE::Entity* falling = m_hangingStalagmites[static_cast<size_t>(pick)];
        if (ENGINE::ECSRigidBody* body = falling->GetRigidBody()) {
            body->SetGravity(true);
            body->SetVelocity(0.0f, kFallSpeed, 0.0f);
        }
        m_hangingStalagmites.erase(m_hangingStalagmites.begin() + pick);
        m_dropCountdown = kNextDrop;
        if (m_hangingStalagmites.empty()) {
            m_allDropped = true;
            UpdateScreenShake(false);  // the last fall leaves the view where it belongs
        }
    } else if (!m_allDropped) {
        m_allDropped = true;
    }

    ForEachActiveEntity([this](ENGINE::Entity& entity) {
        const HangingStalagmite* row = HangingOf(entity);
        if (!row || !FindContact(&entity, kGroundTag, false).found) return;
        ENGINE::ECSRigidBody* body = entity.GetRigidBody();
        // A landed one keeps touching the floor for ever (static pairs are
        // never tested again): only the landing itself acts.
        if (!body || !body->IsDynamic()) return;
        StopIfPlaying(CaveShakeChannel);
        body->SetDynamic(false);
        body->SetGravity(false);
        StopBody(*body);  // physics moves static bodies by their velocity too
        SetBox(entity, kLandedWidth, kLandedHeight, kLandedOffsetY);
        ENGINE::Entity* smoke = m_smoke[static_cast<size_t>(row - kHanging)];
        if (const auto at = PositionOf(&entity); smoke && at) {
            PlaceAt(smoke, at->X, at->Y, kSmokeParked.Z);
            RestartAnimation(smoke);
        }
        PlayHazardSound(kDropSound);
    });
}

void LevelEnvironment::SpawnDroplets()
{
    for (size_t i = 0; i < m_droplets.size();) {
        ENGINE::Entity* entity = m_droplets[i].entity;
        // A record goes with its entity, so it never moves what later takes the slot.
        const bool gone = !entity || !entity->IsActive() || entity->GetTag() != kDropletTag;
        const auto at = gone ? std::nullopt : PositionOf(entity);
        if (!gone && at && at->Y <= kDropletGone) {
            PlaceAt(entity, at->X, at->Y + m_droplets[i].fallStep, 0.0f);
            ++i;
            continue;
        }
        if (!gone) DeleteGameEntity(entity);
        m_droplets.erase(m_droplets.begin() + static_cast<std::ptrdiff_t>(i));
        ++i;  // the record after a removed one waits for the next frame
    }

    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (!entity.IsActive()) break;
        if (entity.GetTag() != kSpawnerTag) continue;
        if (m_dropletCountdown >= 0.0f) {
            m_dropletCountdown -= kStep;
            continue;
        }
        const auto at = PositionOf(&entity);
        ENGINE::Entity* drop = at ? CreatePrefabEntity(kDropletPrefab) : nullptr;
        if (drop) {
            PlaceAt(drop, at->X, at->Y, 0.0f);
            m_droplets.push_back({0.1f, drop});
        }
        m_dropletCountdown = m_dropletPeriod;
    }
}

void LevelEnvironment::UpdateScreenShake(bool on)
{
    ENGINE::Entity* camera = Camera();
    if (!on) {
        CaveShake.timer = kShakeTime;
        CaveShake.prepared = false;
        PlaceAt(camera, 0.0f, 0.0f, 0.0f);
        return;
    }
    if (!CaveShake.prepared) {
        const float frames = std::ceil(CaveShake.timer / kStep);
        for (size_t i = 0; i < CaveShake.steps.size(); ++i)
            CaveShake.steps[i] = {kShakePath[i].X / frames, kShakePath[i].Y / frames, 0.0f};
        CaveShake.prepared = true;
        return;
    }
    const float t = CaveShake.timer;
    if (t < kShakeTime) {
        const size_t band = t >= 0.4f ? 0 : t >= 0.3f ? 1 : t >= 0.2f ? 2 : t >= 0.1f ? 3 : 4;
        if (const auto at = PositionOf(camera))
            PlaceAt(camera, at->X + CaveShake.steps[band].X, at->Y + CaveShake.steps[band].Y, 0.0f);
    }
    CaveShake.timer -= kStep;
    if (CaveShake.timer <= 0.0f) {
        CaveShake.timer = kShakeTime;
        CaveShake.prepared = false;
    }
}

}  // namespace GAME
