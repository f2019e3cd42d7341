// The Waterfall: the wraps at the view's edges, the sinking under a bird, the
// dragonflies' legs and their buzz.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityHelpers.h"
#include "support/game/ArenaFixture.h"

using namespace ENGINE;
using hazardtest::At;
using hazardtest::CountSounds;
using testsupport::MatchHarness;

namespace {

class WaterfallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GAME::ResetHazardGlobals();
        ASSERT_TRUE(harness.LoadScene());
    }
    void TearDown() override { GAME::ResetHazardGlobals(); }
    Entity& Make(const char* tag, float x, float y)
    {
        Entity* e =
            GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER});
        e->SetTag(tag);
        e->GetTransform()->SetPosition(x, y, 0.0f);
        return *e;
    }
    MatchHarness harness;
};

// Out at the bottom, in at the top: every seat's bird and a takeable hat; a
// new round's hat stays where it is.
TEST_F(WaterfallTest, WhatFallsOutAtTheBottomComesInAtTheTop)
{
    const struct {
        const char* tag;
        float y;
        float after;
    } cases[] = {{"GT_Player", 7.5f, -5.5f}, {"GT_Player_Hat", 8.0f, -5.5f}, {"GT_Player_FakeHat", 7.6f, -5.5f},
                 {"GT_Hat", 7.5f, -5.5f},    {"GT_Hat_Invul", 8.0f, 8.0f},   {"GT_Player", 7.49f, 7.49f}};
    std::vector<Entity*> made;
    for (const auto& c : cases) made.push_back(&Make(c.tag, 1.0f, c.y));
    GAME::UpdateDragonflyContacts();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].tag) + " " + std::to_string(cases[i].y));
        EXPECT_EQ(At(made[i]).Y, cases[i].after);
        EXPECT_EQ(At(made[i]).X, 1.0f);
    }
}

TEST_F(WaterfallTest, DragonfliesWrapAtEveryEdge)
{
    const struct {
        float x, y, toX, toY;
    } cases[] = {{9.6f, 0.0f, -9.0f, 0.0f}, {-9.1f, 0.0f, 9.0f, 0.0f}, {0.0f, 7.6f, 0.0f, -5.5f},
                 {0.0f, -5.6f, 0.0f, 7.5f}, {9.5f, 7.5f, 9.5f, 7.5f},  {-9.0f, -5.5f, -9.0f, -5.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        for (const char* tag : {"Dragonfly", "Dragonfly2"}) {
            Entity& fly = Make(tag, c.x, c.y);
            GAME::UpdateDragonflyContacts();
            EXPECT_EQ(At(&fly).X, c.toX) << tag;
            EXPECT_EQ(At(&fly).Y, c.toY) << tag;
            EntityManager::GetInstance()->DeleteEntity(&fly);
        }
    }
}

TEST_F(WaterfallTest, ABirdOnADragonflySinksIt)
{
    for (const char* bird : {"GT_Player", "GT_Player_Hat", "GT_Player_FakeHat"}) {
        SCOPED_TRACE(bird);
        Entity& fly = Make("Dragonfly2", 0.0f, 1.0f);
        Entity& rider = Make(bird, 0.0f, 0.5f);
        rider.GetCollider()->GetTouchList().push_back(&fly);
        GAME::UpdateDragonflyContacts();
        EXPECT_FLOAT_EQ(At(&fly).Y, 1.01f);
        EntityManager::GetInstance()->DeleteEntity(&fly);
        EntityManager::GetInstance()->DeleteEntity(&rider);
    }
}

// In steady cycles dragonfly 1 flies legs of 120, 120 and 150 frames and
// dragonfly 2, once its own reloads took over, 108, 90 and 120: each cycle
// moves them by the same amount. Each buzz starts only when the last one
// went silent and is stopped once, as its leg ends.
TEST_F(WaterfallTest, TheDragonfliesFlyTheirLegsAndBuzzWhileFlying)
{
    Entity& fly1 = Make("Dragonfly", 0.0f, 0.0f);
    Entity& fly2 = Make("Dragonfly2", 0.0f, 0.0f);
    GAME::LevelEnvironment env;
    EngineLog.clear();
    std::vector<Vector2D> cycleStart1, cycleStart2;
    int moving1 = 0;
    int legFrames1[3] = {0, 0, 0}, legFrames2[3] = {0, 0, 0};
    bool buzzOverlap = false, buzzWhileHovering = false;
    harness.Run(3 * 7 * 60 * 4, [&] {
        const GAME::DragonflyPhase before1 = env.m_phase1, before2 = env.m_phase2;
        const Vector2D a = At(&fly1), b = At(&fly2);
        const bool playing1 = GAME::IsChannelPlaying(GAME::Dragonflies[0].channel);
        const size_t sounds = harness.Sounds().size();
        env.UpdateDragonflies();
        if (env.m_phase1 == GAME::DragonflyPhase::A && before1 != GAME::DragonflyPhase::A) cycleStart1.push_back(a);
        if (env.m_phase2 == GAME::DragonflyPhase::A && before2 != GAME::DragonflyPhase::A) cycleStart2.push_back(b);
        if (At(&fly1).X == a.X && GAME::IsChannelPlaying(GAME::Dragonflies[0].channel)) buzzWhileHovering = true;
        if (At(&fly1).X != a.X) {
            ++moving1;
            if (cycleStart1.size() == 2) ++legFrames1[int(env.m_phase1)];
        }
        if (At(&fly2).X != b.X && cycleStart2.size() == 3) ++legFrames2[int(env.m_phase2)];
        for (size_t i = sounds; i < harness.Sounds().size(); ++i)
            if (harness.Sounds()[i].name == "SFX_E_Dragonfly_1" && playing1) buzzOverlap = true;
    });
    ASSERT_GE(cycleStart1.size(), 3u);
    ASSERT_GE(cycleStart2.size(), 4u);
    EXPECT_EQ(legFrames1[0], 120);
    EXPECT_EQ(legFrames1[1], 120);
    EXPECT_EQ(legFrames1[2], 150);
    EXPECT_EQ(legFrames2[0], 108);
    EXPECT_EQ(legFrames2[1], 90);
    EXPECT_EQ(legFrames2[2], 120);
    EXPECT_NEAR(cycleStart1[2].X - cycleStart1[1].X, 4.65f, 1e-3f);
    EXPECT_NEAR(cycleStart1[2].Y - cycleStart1[1].Y, -4.05f, 1e-3f);
    EXPECT_NEAR(cycleStart2[3].X - cycleStart2[2].X, -3.27f, 1e-3f);
    EXPECT_NEAR(cycleStart2[3].Y - cycleStart2[2].Y, 1.56f, 1e-3f);
    EXPECT_FALSE(buzzOverlap);
    EXPECT_FALSE(buzzWhileHovering);
    EXPECT_GT(CountSounds(harness, "SFX_E_Dragonfly_1"), 0);
    EXPECT_GT(CountSounds(harness, "SFX_E_Dragonfly_2"), 0);
    for (const std::string& line : EngineLog) EXPECT_EQ(line.find("Channel not found"), std::string::npos) << line;
    EXPECT_GT(moving1, 0);
}

// The legs and the buzz channels are the program's: a second match goes on
// where the first left them.
TEST_F(WaterfallTest, TheLegTimersCarryOverIntoTheNextMatch)
{
    Make("Dragonfly2", 0.0f, 0.0f);
    {
        GAME::LevelEnvironment env;
        harness.Run(200, [&] { env.UpdateDragonflies(); });
    }
    EXPECT_EQ(GAME::Dragonflies[1].legs[1], 1.5f);  // reloaded by leg A, not its start value 2.0
    EXPECT_LT(GAME::Dragonflies[1].legs[0], 0.0f);
}

}  // namespace
