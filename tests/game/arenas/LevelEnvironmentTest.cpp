// The level environment: the start values, the whole-text tag walk, the box
// rebuild, and the Forest's event with the random draws it makes.
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityQueries.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"
#include "game/common/EntityHelpers.h"
#include "game/common/Random.h"
#include "support/game/MatchHarness.h"

using namespace ENGINE;
using testsupport::MatchHarness;

namespace {

Entity& Body(const char* tag, bool dynamic)
{
    Entity* e = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
    e->SetTag(tag);
    e->GetRigidBody()->SetDynamic(dynamic);
    return *e;
}

TEST(LevelEnvironment, StartsWithEveryArenasValues)
{
    const GAME::LevelEnvironment env;
    EXPECT_EQ(env.m_eventCooldown, 10.0f);
    EXPECT_FALSE(env.m_eventActive);
    EXPECT_EQ(env.m_dropCountdown, 6.0f);
    EXPECT_EQ(env.m_dropletPeriod, 2.0f);
    EXPECT_EQ(env.m_geyser1Rise, 2.5f);
    EXPECT_EQ(env.m_geyser2BottomWait, 2.0f);
    EXPECT_EQ(env.m_lavaPhase, 1);
    EXPECT_EQ(env.m_startTimer, 1.4f);
    EXPECT_EQ(env.m_offTime, 3.0f);
    EXPECT_EQ(env.m_walkTimer2, 1.5f);
    EXPECT_EQ(env.m_sleepTimer, 3.0f);
    EXPECT_EQ(env.m_phase1, GAME::DragonflyPhase::C);
}

TEST(LevelEnvironment, TagsAreComparedAsWholeTexts)
{
    MatchHarness harness;
    Body("Stalagmite1", false);
    Entity& exact = Body("Stalagmite", false);
    EXPECT_EQ(GAME::FindAnyEntityByTag("Stalagmite"), &exact);
    EXPECT_EQ(GAME::FindAnyEntityByTag("Stalag"), nullptr);
}

TEST(LevelEnvironment, ABoxRebuildUsesTheCollidersSizeAndPlace)
{
    MatchHarness harness;
    Entity& e = Body("Stalagmite1", true);
    ECSCollider& c = *e.GetCollider();
    c.SetWidth(1.0f);
    c.SetHeight(2.5f);
    c.SetGlobalPosition(5.0f, -4.5f, 0.0f);
    c.SetRotation(30.0f);
    GAME::RebuildBoxCollider(&e);
    ASSERT_NE(dynamic_cast<Collider_AABB*>(c.GetCollider()), nullptr);
    EXPECT_EQ(c.GetRotation(), 0.0f);
    GAME::RebuildBoxCollider(GAME::CreateEntityWith({ComponentType::TRANSFORM}));  // no collider: nothing
}

// The roll is drawn every frame; an event starts on the first frame after
// the 10 s cooldown (601 decrements) whose roll is above 20 and runs 121
// frames; every event frame each dynamic body draws once more, twice unless
// it is a player.
TEST(LevelEnvironment, TheForestEventFollowsTheRollsAndItsCooldown)
{
    constexpr std::uint32_t kSeed = 7;
    std::vector<int> sequence;
    GAME::SeedRandom(kSeed);
    for (int i = 0; i < 20000; ++i) sequence.push_back(GAME::Rand());

    MatchHarness harness(kSeed);
    ASSERT_TRUE(harness.LoadScene());
    Body("GT_Player", true);
    Body("GT_Fake_Hat", true);
    Body("Ground", false);
    const int stepDraws = 1 + 2;  // the player's one, the fake hat's two

    GAME::LevelEnvironment env;
    size_t next = 0;
    int firstStart = 0, lastEnd = 0;
    for (int frame = 1; frame <= 2500; ++frame) {
        SCOPED_TRACE(frame);
        const bool wasActive = env.m_eventActive;
        env.UpdateForestEvent();
        ASSERT_EQ(env.m_lastRoll, sequence[next] % 100);
        const bool started = !wasActive && env.m_eventActive;
        if (started && !firstStart) {
            firstStart = frame;
            EXPECT_GE(frame, 602);
            EXPECT_GT(env.m_lastRoll, 20);
        }
        if (wasActive && !env.m_eventActive && !lastEnd) lastEnd = frame;
        if (!firstStart && frame >= 602) {
            EXPECT_LE(env.m_lastRoll, 20);
        }
        next += 1 + ((wasActive || started) ? stepDraws : 0);
    }
    ASSERT_NE(firstStart, 0);
    EXPECT_EQ(lastEnd - firstStart, 121);
    EXPECT_EQ(GAME::Rand(), sequence[next]);
}

// Only a roll above 20 starts an event once the cooldown has run out.
TEST(LevelEnvironment, AForestRollOfExactlyTwentyStartsNoEvent)
{
    MatchHarness harness;
    ASSERT_TRUE(harness.LoadScene());
    // A seed whose first draw rolls the wanted number.
    const auto seedRolling = [](int roll) {
        for (std::uint32_t seed = 1;; ++seed) {
            GAME::SeedRandom(seed);
            if (GAME::Rand() % 100 == roll) return seed;
        }
    };
    const struct {
        int roll;
        bool starts;
    } cases[] = {{19, false}, {20, false}, {21, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        GAME::LevelEnvironment env;
        env.m_eventCooldown = 0.0f;
        GAME::SeedRandom(seedRolling(c.roll));
        env.UpdateForestEvent();
        ASSERT_EQ(env.m_lastRoll, c.roll);
        EXPECT_EQ(env.m_eventActive, c.starts);
    }
}

TEST(LevelEnvironment, TheEventStepDrawsOnlyForDynamicBodies)
{
    MatchHarness harness(3);
    const struct {
        const char* tag;
        bool dynamic;
        int draws;
    } cases[] = {{"GT_Player", true, 1}, {"GT_Hat", true, 2}, {"Ground", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        Entity& e = Body(c.tag, c.dynamic);
        GAME::SeedRandom(11);
        std::vector<int> expected;
        for (int i = 0; i < 3; ++i) expected.push_back(GAME::Rand());
        GAME::SeedRandom(11);
        GAME::ForestEventStep(e);
        EXPECT_EQ(GAME::Rand(), expected[size_t(c.draws)]);
    }
    GAME::ForestEventStep(*GAME::CreateEntityWith({ComponentType::TRANSFORM}));  // no body: no draw
}

}  // namespace
