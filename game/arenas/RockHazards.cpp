// The Rock: pacing and sleeping sheep that birds bounce off, drifting clouds.
#include <string>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/Entity.h"
#include "game/arenas/HazardSupport.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"
#include "game/common/SpriteSheets.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;

constexpr SpriteAnimation kSheepWalk{"Sheep_Walk", 3, 2, 0, 0.2f, true};
constexpr SpriteAnimation kSheepSleep{"Sheep_Sleep", 4, 2, 0, 0.4f, true};
constexpr SpriteAnimation kSheepWalkBounce{"Sheep_WalkBounce", 4, 2, 0, 0.1f, false};
constexpr SpriteAnimation kSheepBounce{"Sheep_Bounce", 4, 2, 0, 0.1f, false};

constexpr float kBounceTime = 2.0f;
constexpr float kSleepTime = 3.0f;
constexpr float kFallingOnto = 0.5f;  // a bird falling faster than this bounces
constexpr float kBounceVelocity = -18.0f;
constexpr int kJumpSounds = 5;

constexpr const char* kRockCloudTags[4] = {"BG_Cloud", "BG_Cloud2", "BG_Cloud3", "BG_Cloud4"};
// World units per call. At 60 calls a second 0.0049998 is about 0.3 units a second, so the 26
// units from x 13 to -13 take the first cloud about 87 s.
constexpr float kRockCloudSteps[4] = {0.0049998f, 0.0066664f, 0.0074997f, 0.0041665f};

void MakePenetratable(ENGINE::Entity& entity)
{
    if (ENGINE::ECSCollider* collider = entity.GetCollider()) collider->SetPenetratable(true);
}

}  // namespace

// Facing right agrees with m_walkingRight1 and m_walkingRight2, which start true. If one side
// changes alone, the sheep walk backwards until their first turn.
void InitSheep()
{
    ForEachActiveEntity([](ENGINE::Entity& entity) {
        if (entity.GetTag() != "WalkSheep" && entity.GetTag() != "WalkSheep2") return;
        if (ENGINE::ECSGraphics* graphics = entity.GetGraphics()) graphics->SetFlipX(false);
        RestartSpriteAnimation(&entity, kSheepWalk);
    });
}

void LevelEnvironment::UpdateSheep()
{
    // The references bind to the environment's own fields, so writing through a const Walker still
    // changes the timers and directions that last between frames.
    struct Walker {
        const char* tag;
        float speed;
        float leg;
        float& walkTimer;
        bool& walkingRight;
        float& bounceTimer;
    };
    const Walker walkers[] = {{"WalkSheep", 0.4f, 4.0f, m_walkTimer1, m_walkingRight1, m_bounceTimer1},
                              {"WalkSheep2", 0.3f, 3.0f, m_walkTimer2, m_walkingRight2, m_bounceTimer2}};
    ForEachActiveEntity([&](ENGINE::Entity& entity) {
        const std::string& tag = entity.GetTag();
        for (const Walker& sheep : walkers) {
            if (tag != sheep.tag) continue;
            // Counts on below zero while the sheep walks. Only its sign matters here, and
            // UpdateSheepContacts sets it back to 2 s at a bounce.
            sheep.bounceTimer -= kStep;
            // Comparing the textures skips the restart while the walk sheet is already showing;
            // without it the walk would begin again on every frame after the timer ran out.
            if (sheep.bounceTimer < 0.0f && TextureOf(&entity) != kSheepWalk.texture)
                RestartSpriteAnimation(&entity, kSheepWalk);
            ENGINE::ECSRigidBody* body = entity.GetRigidBody();
            if (TextureOf(&entity) == kSheepWalkBounce.texture) {
                if (body) body->SetVelX(0.0f);  // it stands while it shows the bounce
                // Leaves before the walk timer is touched, so the sheep later finishes the rest of
                // the leg that the bounce interrupted.
                return;
            }
            MakePenetratable(entity);
            if (sheep.walkTimer >= 0.0f) {
                if (body) body->SetVelX(sheep.walkingRight ? sheep.speed : -sheep.speed);
                sheep.walkTimer -= kStep;
            }
            // The first legs, 2 s and 1.5 s, are half of the later 4 s and 3 s, so each sheep
            // paces to both sides of its starting point. The new direction's velocity is set on
            // the next call.
            if (sheep.walkTimer <= 0.0f) {
                sheep.walkingRight = !sheep.walkingRight;
                if (ENGINE::ECSGraphics* graphics = entity.GetGraphics()) graphics->SetFlipX(!sheep.walkingRight);
                sheep.walkTimer = sheep.leg;
            }
            return;
        }
        if (tag == "SleepSheep" || tag == "SleepSheep2") {
            // One timer for both: each sleeping sheep counts it down.
            m_sleepTimer -= kStep;
            MakePenetratable(entity);
            // With both sleeping sheep active the shared timer loses two steps a frame, so the 3 s
            // set by a bounce last about 1.5 s.
            if (m_sleepTimer < 0.0f && TextureOf(&entity) != kSheepSleep.texture)
                RestartSpriteAnimation(&entity, kSheepSleep);
        }
    });
}

void LevelEnvironment::UpdateSheepContacts()
{
    struct Bounce {
        const char* tag;
        float* timer;
        float time;
        const SpriteAnimation* animation;
        const char* sound;
    };
    // Both sleeping rows point at m_sleepTimer, so a bounce on one sheep also puts off the other's
    // return to its sleep picture.
    const Bounce bounces[] = {{"WalkSheep", &m_bounceTimer1, kBounceTime, &kSheepWalkBounce, "SFX_E_Sheep1"},
                              {"WalkSheep2", &m_bounceTimer2, kBounceTime, &kSheepWalkBounce, "SFX_E_Sheep2"},
                              {"SleepSheep", &m_sleepTimer, kSleepTime, &kSheepBounce, "SFX_E_Sheep3"},
                              {"SleepSheep2", &m_sleepTimer, kSleepTime, &kSheepBounce, "SFX_E_Sheep4"}};
    ForEachActiveEntity([&](ENGINE::Entity& player) {
        if (!IsPlayerTag(player.GetTag())) return;
        ENGINE::ECSRigidBody* body = player.GetRigidBody();
        // With y down a positive velocity is a fall. The bounce sets -18, which fails this test,
        // so a bird still touching the sheep on its way up does not bounce again.
        if (!body || body->GetVelY() <= kFallingOnto) return;
        for (const Bounce& bounce : bounces) {
            const Contact sheep = FindContact(&player, bounce.tag, false);
            if (!sheep.found) continue;
            body->SetVelY(kBounceVelocity);
            // The remainder is 0 to 4, so the number added to the name runs from 1 to 5.
            PlayHazardSound("SFX_N_KTK Sound effects_Jump" + std::to_string(Rand() % kJumpSounds + 1));
            *bounce.timer = bounce.time;
            RestartSpriteAnimation(sheep.entity, *bounce.animation);
            PlayHazardSound(bounce.sound);
            // A bird gets at most one bounce per call; when it touches several sheep, the first
            // row of the table wins.
            return;
        }
    });
}

void LevelEnvironment::UpdateRockClouds()
{
    FindClouds(m_rockClouds, kRockCloudTags);
    for (size_t i = 0; i < m_rockClouds.size(); ++i) DriftCloud(m_rockClouds[i], kRockCloudSteps[i]);
}

}  // namespace GAME
