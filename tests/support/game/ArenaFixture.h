#pragma once
// What the hazard tests share: a match on one of the arena scenes, stepped
// frame by frame on the headless harness, and small lookups.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "game/arenas/HazardSupport.h"
#include "game/match/ArenaMatch.h"
#include "game/match/GameSettings.h"
#include "support/game/MatchHarness.h"

namespace hazardtest {

inline ENGINE::Vector2D At(const ENGINE::Entity* e) { return e->GetTransform()->GetPosition(); }

inline int CountNamed(const std::string& name)
{
    int n = 0;
    for (const ENGINE::Entity& e : ENGINE::EntityManager::GetInstance()->GetEntities())
        n += e.IsActive() && e.GetName() == name;
    return n;
}

inline int CountSounds(const testsupport::MatchHarness& harness, const std::string& name, int from = 0,
                       int to = 1 << 30)
{
    int n = 0;
    for (const testsupport::SoundEvent& s : harness.Sounds()) n += s.name == name && s.frame >= from && s.frame <= to;
    return n;
}

// A scene load that logged no failure and no missing piece.
inline void ExpectCleanLoadLog()
{
    for (const std::string& line : ENGINE::EngineLog) {
        for (const char* bad : {"fail", "Fail", "not found", "does not exist", "missing", "not been assigned"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
}

// A freshly loaded scene: no match-time ("GT_") entity yet, every sprite with
// its picture, and a camera on entity 0.
inline void ExpectLoadedSceneWhole()
{
    int sprites = 0;
    for (const ENGINE::Entity& e : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (!e.IsActive()) continue;
        SCOPED_TRACE(e.GetName());
        EXPECT_NE(e.GetTag().rfind("GT_", 0), 0u);
        if (const ENGINE::ECSGraphics* graphics = e.GetGraphics()) {
            EXPECT_NE(graphics->GetTexture(), nullptr) << graphics->GetTexName();
            ++sprites;
        }
    }
    EXPECT_GT(sprites, 0);
    EXPECT_NE(ENGINE::EntityManager::GetInstance()->GetEntity(0)->GetCamera(), nullptr);
}

// Keyboard seats 1..n on the birds given, as the screens leave them.
inline void SeatBirds(int players, std::initializer_list<const char*> birds)
{
    ENGINE::ControllerSystem* pads = ENGINE::ControllerSystem::GetInstance();
    for (int p = 0; p < 4; ++p) {
        pads->PlayerSchemes()[p] = p;
        pads->PlayerPads()[p] = -1;
    }
    GAME::GameSettings& settings = *GAME::GameSettings::GetInstance();
    settings.m_playerCount = players;
    int number = 1;
    for (const char* bird : birds) settings.SetCharacter(number++, bird);
}

// Frames of the match as the arena state steps it, with `each` after the
// arena's update.
inline void RunArena(testsupport::MatchHarness& harness, GAME::ArenaMatch& arena, int frames,
                     const std::function<void()>& each)
{
    harness.Run(
        frames,
        [&] {
            arena.Update();
            if (each) each();
        },
        [&] { arena.LateUpdate(); });
}

// An arena's match on its scene, as the arena state runs it.
class ArenaFixture : public ::testing::Test {
protected:
    explicit ArenaFixture(GAME::ArenaMatch arena) : arena(std::move(arena)) { GAME::ResetHazardGlobals(); }
    ~ArenaFixture() override { GAME::ResetHazardGlobals(); }

    void Start(const char* scene, int players = 2, std::initializer_list<const char*> birds = {"Dodo", "Kiwi"})
    {
        ASSERT_TRUE(harness.LoadScene(scene));
        SeatBirds(players, birds);
        arena.Init();
        started = true;
    }
    void TearDown() override
    {
        if (started) arena.Free();
    }
    void Run(int frames, const std::function<void()>& each = {}) { RunArena(harness, arena, frames, each); }
    void RunTo(int frame, const std::function<void()>& each = {}) { Run(frame - harness.Frame(), each); }

    testsupport::MatchHarness harness;
    GAME::ArenaMatch arena;
    bool started = false;
};

}  // namespace hazardtest
