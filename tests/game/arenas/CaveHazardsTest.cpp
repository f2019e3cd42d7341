// The Cave on its scene and on small fixtures: the stalagmites' hanging, shake
// and fall, their landing and the round reset; the droplets; a Cave without
// stalagmites.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/match/ArenaHazards.h"
#include "game/match/MatchController.h"
#include "support/FixedSteps.h"
#include "support/game/ArenaFixture.h"

using namespace ENGINE;
using hazardtest::At;
using hazardtest::CountNamed;
using hazardtest::CountSounds;
using testsupport::MatchHarness;

namespace {

constexpr const char* kCaveScene = "Assets\\Scene\\Cave4P.json";
constexpr const char* kShake = "SFX_E_Stalagmite_Shake";
// 6.0 s are 361 decrements: the fall comes in the frame after; the shake
// starts with the first countdown at or below 2.0.
constexpr int kFirstFall = 362;
constexpr int kShakeFrom = 241;
constexpr int kShakeCycle = 32;  // a preparing frame, then 31 steps

struct Hanging {
    const char* tag;
    float x, y, width, height, offsetY;
};
constexpr Hanging kHanging[] = {{"Stalagmite1", 5.0f, -4.5f, 1.0f, 2.5f, -0.3f},
                                {"Stalagmite2", -4.8f, -4.2f, 0.7f, 1.5f, -0.2f}};

void ExpectHanging(const Entity* e, const Hanging& h)
{
    SCOPED_TRACE(h.tag);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(At(e).X, h.x);
    EXPECT_EQ(At(e).Y, h.y);
    const ECSRigidBody& body = *e->GetRigidBody();
    EXPECT_TRUE(body.IsDynamic());
    EXPECT_FALSE(body.HasGravity());
    EXPECT_EQ(body.GetVelX(), 0.0f);
    EXPECT_EQ(body.GetVelY(), 0.0f);
    EXPECT_EQ(e->GetCollider()->GetWidth(), h.width);
    EXPECT_EQ(e->GetCollider()->GetHeight(), h.height);
    EXPECT_EQ(e->GetCollider()->GetOffsetY(), h.offsetY);
}

Entity* Camera() { return EntityManager::GetInstance()->GetEntity(0); }

bool Falling(const Entity* e) { return e->GetRigidBody()->HasGravity(); }

class CaveTest : public hazardtest::ArenaFixture {
protected:
    CaveTest() : ArenaFixture(GAME::CaveArena()) {}
    Entity* Stalagmite(int i) const { return GAME::FindEntityByTag(kHanging[i].tag); }
};

TEST_F(CaveTest, StalagmitesHangShakeTheViewAndTheFirstFallsAfterSixSeconds)
{
    Start(kCaveScene);
    EngineLog.clear();
    for (const Hanging& h : kHanging) ExpectHanging(GAME::FindEntityByTag(h.tag), h);

    RunTo(kShakeFrom);
    EXPECT_EQ(At(Camera()).X, 0.0f);  // the first shake frame prepares, the next starts the half second
    Run(1);
    EXPECT_EQ(At(Camera()).X, 0.0f);
    Run(1);
    EXPECT_NE(At(Camera()).X, 0.0f);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        RunTo(kShakeFrom + cycle * kShakeCycle - 1);
        SCOPED_TRACE(cycle);
        EXPECT_NEAR(At(Camera()).X, 0.0f, 1e-5f);
        EXPECT_NEAR(At(Camera()).Y, 0.0f, 1e-5f);
    }
    RunTo(kFirstFall - 1);
    EXPECT_FALSE(Falling(Stalagmite(0)));
    EXPECT_FALSE(Falling(Stalagmite(1)));
    // One loop for the whole hanging time.
    EXPECT_EQ(CountSounds(harness, kShake), 1);
    EXPECT_EQ(CountSounds(harness, kShake, 1, 1), 1);

    Run(1);
    const int fell = Falling(Stalagmite(0)) ? 0 : 1;
    EXPECT_NE(Falling(Stalagmite(0)), Falling(Stalagmite(1)));
    Entity* falling = Stalagmite(fell);
    EXPECT_EQ(falling->GetRigidBody()->GetVelY(), 5.0f);
    EXPECT_EQ(arena.Environment()->m_hangingStalagmites.size(), 1u);
    EXPECT_EQ(arena.Environment()->m_dropCountdown, 10.0f);

    // The landing: still, static, a pillar box, its smoke there, the drop sound.
    int landed = 0;
    int smokeFrame = -1;
    Run(200, [&] {
        if (landed || falling->GetRigidBody()->IsDynamic()) return;
        landed = harness.Frame();
        smokeFrame = arena.Environment()->m_smoke[size_t(fell)]->GetAnimator()->GetFrameCounter();
    });
    ASSERT_NE(landed, 0);
    EXPECT_EQ(CountSounds(harness, "SFX_E_Stalagmite_Drop", landed, landed), 1);
    EXPECT_EQ(CountSounds(harness, kShake, kFirstFall, landed), 0);
    EXPECT_EQ(CountSounds(harness, kShake, landed + 1, landed + 1), 1);  // the other one's hanging time
    const Vector2D where = At(falling);
    EXPECT_EQ(falling->GetCollider()->GetHeight(), 4.0f);
    EXPECT_EQ(falling->GetCollider()->GetOffsetY(), -0.5f);
    const Entity* smoke = arena.Environment()->m_smoke[size_t(fell)];
    ASSERT_NE(smoke, nullptr);
    EXPECT_NEAR(At(smoke).X, where.X, 0.1f);
    EXPECT_NEAR(At(smoke).Y, where.Y, 0.2f);
    EXPECT_EQ(smokeFrame, 0);
    Run(300);
    EXPECT_EQ(CountSounds(harness, "SFX_E_Stalagmite_Drop", landed, harness.Frame()), 1)
        << "once, not in every frame it stands on the ground";
    EXPECT_EQ(At(falling).X, where.X);
    EXPECT_EQ(At(falling).Y, where.Y);
    EXPECT_EQ(falling->GetRigidBody()->GetVelY(), 0.0f);
    for (const std::string& line : EngineLog) EXPECT_EQ(line.find("Channel not found"), std::string::npos) << line;
}

TEST_F(CaveTest, ARoundResetHangsBothAgainAndRestartsTheCountdown)
{
    Start(kCaveScene);
    RunTo(kFirstFall + 5);  // one falls, the view is mid-shake or back
    arena.Match()->m_roundRestarted = true;
    Run(1);
    EXPECT_FALSE(arena.Match()->m_roundRestarted);
    for (const Hanging& h : kHanging) ExpectHanging(GAME::FindEntityByTag(h.tag), h);
    EXPECT_EQ(arena.Environment()->m_dropCountdown, 6.0f);
    EXPECT_EQ(arena.Environment()->m_hangingStalagmites.size(), 2u);
    EXPECT_EQ(At(Camera()).X, 0.0f);
    EXPECT_FALSE(GAME::IsChannelPlaying(GAME::CaveShakeChannel));
    Run(1);
    EXPECT_EQ(arena.Environment()->m_dropCountdown, 6.0f - testsupport::kStep);
    Run(5);
    for (const Hanging& h : kHanging) ExpectHanging(GAME::FindEntityByTag(h.tag), h);
}

// After the last fall nothing is left to shake for: the view is back home.
TEST_F(CaveTest, TheLastFallLeavesTheViewWhereItBelongs)
{
    Start(kCaveScene);
    const int secondFall = kFirstFall + testsupport::StepsToRunOut(10.0f) + 1;
    RunTo(secondFall);
    EXPECT_TRUE(arena.Environment()->m_allDropped);
    EXPECT_EQ(At(Camera()).X, 0.0f);
    EXPECT_EQ(At(Camera()).Y, 0.0f);
    Run(120);
    EXPECT_EQ(At(Camera()).X, 0.0f);
    EXPECT_FALSE(GAME::IsChannelPlaying(GAME::CaveShakeChannel));
}

// Free takes the smoke and the shake loop with the environment; a restart on
// the same scene makes exactly two puffs again.
TEST_F(CaveTest, FreeTakesTheSmokeAndTheLoopAlong)
{
    Start(kCaveScene);
    EXPECT_EQ(CountNamed("StagSmoke"), 2);
    Run(10);
    EXPECT_TRUE(GAME::IsChannelPlaying(GAME::CaveShakeChannel));
    arena.Free();
    EXPECT_EQ(CountNamed("StagSmoke"), 0);
    EXPECT_FALSE(GAME::IsChannelPlaying(GAME::CaveShakeChannel));
    arena.Init();
    EXPECT_EQ(CountNamed("StagSmoke"), 2);
    for (const Hanging& h : kHanging) ExpectHanging(GAME::FindEntityByTag(h.tag), h);
}

// ---- Droplets and a Cave without stalagmites, on the test scene ----

class DropletTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GAME::ResetHazardGlobals();
        ASSERT_TRUE(harness.LoadScene());
    }
    void TearDown() override { GAME::ResetHazardGlobals(); }
    Entity* Spawner(float x, float y)
    {
        Entity* e = GAME::CreateEntityWith({ComponentType::TRANSFORM});
        e->SetTag("DropletSpawner");
        e->GetTransform()->SetPosition(x, y, 0.0f);
        return e;
    }
    // The frames in which a droplet appeared, and at which x.
    std::vector<std::pair<int, float>> RunDrops(GAME::LevelEnvironment& env, int frames)
    {
        std::vector<std::pair<int, float>> drops;
        harness.Run(frames, [&] {
            const size_t before = env.m_droplets.size();
            env.UpdateCave(false);
            if (env.m_droplets.size() > before) drops.push_back({harness.Frame(), At(env.m_droplets.back().entity).X});
        });
        return drops;
    }
    MatchHarness harness;
};

TEST_F(DropletTest, OneSpawnerDripsEvery122Frames)
{
    Spawner(1.0f, -4.0f);
    GAME::LevelEnvironment env;
    env.InitCave();
    const auto drops = RunDrops(env, 400);
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[0].first, 122);
    EXPECT_EQ(drops[1].first, 244);
    EXPECT_EQ(drops[2].first, 366);
    Entity* last = env.m_droplets.back().entity;
    EXPECT_EQ(last->GetTag(), "GT_WaterDropletSingle");
    EXPECT_EQ(At(last).X, 1.0f);
    const float y = At(last).Y;
    RunDrops(env, 1);
    EXPECT_NEAR(At(last).Y - y, 0.1f, 1e-5f);
}

// The countdown is shared: two spawners run it down twice as fast. The run
// out takes an odd number of decrements (121), the first spawner makes the
// last one in every period, and so the second finds it below 0 each time.
TEST_F(DropletTest, TwoSpawnersShareTheCountdown)
{
    Spawner(-2.0f, -4.0f);
    Spawner(3.0f, -4.0f);
    GAME::LevelEnvironment env;
    env.InitCave();
    const auto drops = RunDrops(env, 250);
    ASSERT_EQ(drops.size(), 4u);
    EXPECT_EQ(drops[0].first, 61);
    for (size_t i = 1; i < drops.size(); ++i) EXPECT_EQ(drops[i].first - drops[i - 1].first, 61);
    for (const auto& drop : drops) EXPECT_EQ(drop.second, 3.0f);
}

TEST_F(DropletTest, ASpawnerBehindAFreeSlotNeverDrips)
{
    GAME::LevelEnvironment env;
    env.InitCave();
    Entity* gap = GAME::CreateEntityWith({ComponentType::TRANSFORM});
    Spawner(1.0f, -4.0f);
    EntityManager::GetInstance()->DeleteEntity(gap);
    EXPECT_TRUE(RunDrops(env, 400).empty());
}

// A droplet goes in the first frame below y 10, and its record with it:
// whatever takes the slot next stays where it is put.
TEST_F(DropletTest, AFallenDropletLeavesNothingBehind)
{
    Spawner(1.0f, -4.0f);
    GAME::LevelEnvironment env;
    env.InitCave();
    ASSERT_EQ(RunDrops(env, 122).size(), 1u);
    Entity* drop = env.m_droplets.front().entity;
    drop->GetTransform()->SetPosY(9.95f);
    RunDrops(env, 1);
    EXPECT_TRUE(drop->IsActive());
    EXPECT_FLOAT_EQ(At(drop).Y, 10.05f);
    RunDrops(env, 1);
    EXPECT_FALSE(drop->IsActive());
    EXPECT_TRUE(env.m_droplets.empty());
    Entity* next = GAME::CreateEntityWith({ComponentType::TRANSFORM});
    ASSERT_EQ(next, drop);
    next->GetTransform()->SetPosition(1.0f, 1.0f, 0.0f);
    RunDrops(env, 5);
    EXPECT_EQ(At(next).Y, 1.0f);
}

TEST_F(DropletTest, ACaveWithoutStalagmitesNeverShakes)
{
    GAME::LevelEnvironment env;
    env.InitCave();
    harness.Run(800, [&] {
        env.UpdateCave(false);
        EXPECT_EQ(At(Camera()).X, 0.0f);
        EXPECT_EQ(At(Camera()).Y, 0.0f);
    });
    EXPECT_EQ(CountSounds(harness, kShake), 0);
    EXPECT_TRUE(env.m_allDropped);
}

// The Cave's own pieces are skipped when the scene lacks them: no camera
// transform, no smoke prefab entity to move.
TEST_F(DropletTest, MissingPiecesAreSkipped)
{
    Entity* camera = Camera();
    camera->RemoveComponent(ComponentType::TRANSFORM);
    Entity* s = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
    s->SetTag("Stalagmite1");
    GAME::LevelEnvironment env;
    env.InitCave();
    env.m_smoke = {nullptr, nullptr};
    harness.Run(700, [&] { env.UpdateCave(false); });
    EXPECT_TRUE(env.m_allDropped);
}

}  // namespace

namespace {

// Which one falls first is the seed's choice among those hanging.
TEST(CaveSeeds, TheFirstToFallIsChosenAtRandom)
{
    bool fell[2] = {false, false};
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        GAME::ResetHazardGlobals();
        MatchHarness harness(seed);
        ASSERT_TRUE(harness.LoadScene(kCaveScene));
        hazardtest::SeatBirds(2, {"Dodo", "Kiwi"});
        GAME::ArenaMatch arena = GAME::CaveArena();
        arena.Init();
        harness.Run(
            kFirstFall, [&] { arena.Update(); }, [&] { arena.LateUpdate(); });
        for (int i = 0; i < 2; ++i) fell[i] = fell[i] || Falling(GAME::FindEntityByTag(kHanging[i].tag));
        arena.Free();
    }
    GAME::ResetHazardGlobals();
    EXPECT_TRUE(fell[0]);
    EXPECT_TRUE(fell[1]);
}

}  // namespace
