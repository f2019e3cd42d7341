// The Volcano's geysers, lava flows and clouds on its scene and on small
// fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "support/FixedSteps.h"
#include "support/game/ArenaFixture.h"

using namespace ENGINE;
using hazardtest::At;
using hazardtest::CountSounds;
using testsupport::MatchHarness;
using testsupport::StepsToRunOut;

namespace {

constexpr const char* kVolcanoScene = "Assets\\Scene\\Volcano4P.json";

Entity* Named(const std::string& tag, const std::string& name)
{
    for (Entity& e : EntityManager::GetInstance()->GetEntities())
        if (e.IsActive() && e.GetTag() == tag && e.GetName() == name) return &e;
    return nullptr;
}

class VolcanoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness.LoadScene(kVolcanoScene));
        platform = Named("GeyserPlatform", "GeyserPlatform");
        ASSERT_NE(platform, nullptr);
        sceneY = At(platform).Y;
    }
    void Init() { env.InitVolcano(); }
    void Run(int frames, const std::function<void()>& each = {})
    {
        harness.Run(frames, [&] {
            env.UpdateGeysers();
            env.UpdateLavaFlow();
            env.UpdateVolcanoClouds();
            if (each) each();
        });
    }
    void RunTo(int frame) { Run(frame - harness.Frame()); }
    MatchHarness harness;
    GAME::LevelEnvironment env;
    Entity* platform = nullptr;
    float sceneY = 0.0f;
};

TEST_F(VolcanoTest, TheNamedGeyserPiecesStartAtTheirPlaces)
{
    const Vector2D platformAt = At(platform);
    Init();
    const struct {
        const char* tag;
        const char* name;
        float x, y;
    } pieces[] = {
        {"GeyserPlatform", "GeyserStrip", 2.06f, 5.67f},       {"GeyserPlatform", "GeyserTopSplash", 2.06f, 4.4f},
        {"GeyserPlatform", "GeyserCollider", 2.07f, 4.2f},     {"GeyserPlatform2", "GeyserStrip", -1.49f, 5.6f},
        {"GeyserPlatform2", "GeyserTopSplash", -1.49f, 4.41f}, {"GeyserPlatform2", "GeyserCollider", -1.48f, 4.19f}};
    for (const auto& p : pieces) {
        SCOPED_TRACE(std::string(p.tag) + " " + p.name);
        const Entity* e = Named(p.tag, p.name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(At(e).X, p.x);
        EXPECT_EQ(At(e).Y, p.y);
    }
    EXPECT_EQ(At(platform).X, platformAt.X);  // other names keep their scene places
    EXPECT_EQ(At(platform).Y, platformAt.Y);
}

// Geyser 1: 151 frames up by 0.015, 181 waiting, 151 down, 181 waiting, and
// home again; every piece of its tag moves alike.
TEST_F(VolcanoTest, AGeyserRisesWaitsSinksAndComesHome)
{
    Init();
    const Entity* strip = Named("GeyserPlatform", "GeyserStrip");
    const float stripY = At(strip).Y;
    std::vector<float> ys{sceneY};
    Run(151 + 181 + 151 + 181, [&] { ys.push_back(At(platform).Y); });
    for (int f = 1; f <= 151; ++f) ASSERT_NEAR(ys[size_t(f)], ys[size_t(f - 1)] - 0.015f, 1e-5f) << f;
    EXPECT_NEAR(ys[151], sceneY - 2.265f, 1e-4f);
    for (int f = 152; f <= 332; ++f) ASSERT_EQ(ys[size_t(f)], ys[151]) << f;
    for (int f = 333; f <= 483; ++f) ASSERT_NEAR(ys[size_t(f)], ys[size_t(f - 1)] + 0.015f, 1e-5f) << f;
    for (int f = 484; f <= 664; ++f) ASSERT_EQ(ys[size_t(f)], ys[483]) << f;
    EXPECT_NEAR(ys[664], sceneY, 1e-4f);
    EXPECT_NEAR(At(strip).Y, stripY, 1e-4f);
    // The next cycle, with either timing set, starts rising after one choosing frame.
    Run(2);
    EXPECT_LT(At(platform).Y, ys[664]);
}

// Flow 2 first: its start, flowing, end and off phases, each first frame
// showing or parking and each later frame counting down or moving on; then
// flow 1. A flow's colliders stand in place from the second frame of flowing
// to the first frame of off.
TEST_F(VolcanoTest, TheFlowsTakeTurnsWithTheirCollidersInPlaceOnlyWhileFlowing)
{
    Init();
    const int S = StepsToRunOut(1.4f), F = StepsToRunOut(5.0f), E = StepsToRunOut(0.5f), O = StepsToRunOut(3.0f);
    const int cycle = 8 + S + F + E + O;
    Entity* piece1 = GAME::FindEntityByTag("LavaFlow1");
    Entity* piece2 = GAME::FindEntityByTag("LavaFlow2");
    Entity* collider1 = GAME::FindEntityByTag("LavaFlowCollider1");
    Entity* collider2 = GAME::FindEntityByTag("LavaFlowCollider2");
    const Vector2D home1 = At(collider1), home2 = At(collider2), piece1Home = At(piece1);
    const auto placed = [](const Entity* e, const Vector2D& home) { return At(e).X == home.X && At(e).Y == home.Y; };

    Run(1);
    EXPECT_EQ(piece2->GetGraphics()->GetTexName(), "Lava_Start");
    EXPECT_EQ(At(piece1).X, 100.0f);
    EXPECT_EQ(At(collider1).X, 100.0f);
    EXPECT_TRUE(placed(collider2, home2));  // the very first flow's collider stands from the start
    EXPECT_EQ(piece2->GetAnimator()->GetTotalFrames(), 15);
    EXPECT_EQ(piece2->GetAnimator()->GetMissingFrames(), 1);
    EXPECT_FALSE(piece2->GetAnimator()->GetLoop());

    const int flowing2 = 3 + S, off2 = 7 + S + F + E;
    RunTo(flowing2);
    EXPECT_EQ(piece2->GetGraphics()->GetTexName(), "Lava_Flow");
    EXPECT_TRUE(piece2->GetAnimator()->GetLoop());
    EXPECT_EQ(piece2->GetAnimator()->GetMissingFrames(), 1);
    RunTo(5 + S + F);
    EXPECT_EQ(piece2->GetGraphics()->GetTexName(), "Lava_End");
    RunTo(off2 - 1);
    EXPECT_TRUE(placed(collider2, home2));
    Run(1);
    EXPECT_EQ(At(collider2).X, 100.0f);
    EXPECT_EQ(At(piece2).X, 100.0f);
    RunTo(cycle);
    EXPECT_EQ(At(piece1).X, piece1Home.X);  // every piece back, flow 1 next
    EXPECT_EQ(At(piece2).X, At(GAME::FindEntityByTag("LavaFlow2")).X);
    EXPECT_EQ(At(collider1).X, 100.0f);

    Run(1);
    EXPECT_EQ(piece1->GetGraphics()->GetTexName(), "Lava_Start");
    EXPECT_EQ(At(piece2).X, 100.0f);
    for (int f = cycle + 2; f <= cycle + off2 + 1; ++f) {
        Run(1);
        SCOPED_TRACE(f - cycle);
        EXPECT_EQ(placed(collider1, home1), f - cycle > flowing2 && f - cycle < off2);
    }
    // One start of the flow's sound each, on its first frame.
    EXPECT_EQ(CountSounds(harness, "SFX_E_LavaFlow"), 2);
    EXPECT_EQ(CountSounds(harness, "SFX_E_LavaFlow", 1, 1), 1);
    EXPECT_EQ(CountSounds(harness, "SFX_E_LavaFlow", cycle + 1, cycle + 1), 1);
}

TEST_F(VolcanoTest, ACloudPastTheLeftEdgeComesBackAtTheRight)
{
    Init();
    Entity* cloud = GAME::FindEntityByTag("BG_Cloud");
    Entity* cloud3 = GAME::FindEntityByTag("BG_Cloud3");
    cloud->GetTransform()->SetPosition(-13.001f, -3.5f, 0.0f);
    cloud3->GetTransform()->SetPosition(0.0f, -2.0f, 0.0f);
    Run(1);
    EXPECT_EQ(At(cloud).X, 13.0f);
    EXPECT_EQ(At(cloud).Y, -3.5f);
    EXPECT_FLOAT_EQ(At(cloud3).X, -0.0058331f);
    Run(1);
    EXPECT_FLOAT_EQ(At(cloud).X, 13.0f - 0.0049998f);
}

// Flows of unequal sizes, with clouds and colliders missing: every list is
// walked by its own length and the absent pieces are skipped.
TEST(VolcanoFixture, UnequalFlowsAndMissingPiecesRun)
{
    MatchHarness harness;
    ASSERT_TRUE(harness.LoadScene());
    const auto make = [](const char* tag, float x) {
        Entity* e =
            GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::ANIMATION});
        e->SetTag(tag);
        e->GetTransform()->SetPosition(x, 1.0f, 0.0f);
        return e;
    };
    std::vector<Entity*> flow1 = {make("LavaFlow1", -1.0f), make("LavaFlow1", -2.0f), make("LavaFlow1", -3.0f)};
    Entity* flow2 = make("LavaFlow2", 4.0f);
    Entity* collider1 = make("LavaFlowCollider1", -1.0f);
    GAME::LevelEnvironment env;
    env.InitVolcano();
    harness.Run(1, [&] { env.UpdateLavaFlow(); });
    for (const Entity* e : flow1) EXPECT_EQ(At(e).X, 100.0f);
    EXPECT_EQ(At(collider1).X, 100.0f);
    EXPECT_EQ(flow2->GetGraphics()->GetTexName(), "Lava_Start");
    harness.Run(2500, [&] {
        env.UpdateGeysers();
        env.UpdateLavaFlow();
        env.UpdateVolcanoClouds();
    });
    EXPECT_EQ(env.m_volcanoClouds[0], nullptr);
}

}  // namespace
