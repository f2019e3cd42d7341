// The Rock's sheep: the bounce off each of them, the walk after a bounce, the
// shared sleep timer, and the clouds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/match/ArenaHazards.h"
#include "game/match/Player.h"
#include "support/FixedSteps.h"
#include "support/game/ArenaFixture.h"

using namespace ENGINE;
using hazardtest::At;
using hazardtest::CountSounds;
using testsupport::MatchHarness;

namespace {

constexpr const char* kRockScene = "Assets\\Scene\\Rock4P.json";

// Each test gets a fresh harness and environment, so the timers start at their defaults. The tests
// either call the contact check alone, on touch lists filled by hand, or run whole frames through
// Step, where all the Rock's updates take part.
class RockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scene comes first because InitSheep works on the entities loaded; on a failed load
        // the assertion leaves SetUp before it.
        ASSERT_TRUE(harness.LoadScene(kRockScene));
        GAME::InitSheep();
    }
    // A bird touching the sheep, falling at vy.
    Entity& BirdOn(Entity& sheep, const char* tag, float vy)
    {
        Entity* bird = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
        bird->SetTag(tag);
        bird->GetRigidBody()->SetDynamic(true);
        bird->GetRigidBody()->SetVelY(vy);
        bird->GetCollider()->GetTouchList().push_back(&sheep);
        sheep.GetCollider()->GetTouchList().push_back(bird);
        return *bird;
    }
    void Step(int frames)
    {
        harness.Run(frames, [&] {
            env.UpdateSheep();
            env.UpdateSheepContacts();
            env.UpdateRockClouds();
        });
    }
    MatchHarness harness;
    // The sleep timer in here starts at 3.0 s, which the frame 91 test counts on.
    GAME::LevelEnvironment env;
};

TEST_F(RockTest, ABirdFallingOntoASheepBouncesUp)
{
    const struct {
        const char* sheep;
        const char* bird;
        const char* shows;
        const char* bleat;
    } cases[] = {{"WalkSheep", "GT_Player", "Sheep_WalkBounce", "SFX_E_Sheep1"},
                 {"WalkSheep2", "GT_Player_Hat", "Sheep_WalkBounce", "SFX_E_Sheep2"},
                 {"SleepSheep", "GT_Player_FakeHat", "Sheep_Bounce", "SFX_E_Sheep3"},
                 {"SleepSheep2", "GT_Player", "Sheep_Bounce", "SFX_E_Sheep4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sheep) + " " + c.bird);
        Entity& sheep = *GAME::FindEntityByTag(c.sheep);
        Entity& bird = BirdOn(sheep, c.bird, 2.0f);
        // The sound log keeps growing over the cases, so each one looks only at what was added
        // after this point.
        const size_t before = harness.Sounds().size();
        env.UpdateSheepContacts();
        // Negative is upwards: the fall of 2.0 is replaced by the bounce speed, not added to it.
        EXPECT_EQ(bird.GetRigidBody()->GetVelY(), -18.0f);
        EXPECT_EQ(sheep.GetGraphics()->GetTexName(), c.shows);
        EXPECT_FALSE(sheep.GetAnimator()->GetLoop());
        ASSERT_EQ(harness.Sounds().size(), before + 2);
        // A find at position 0 is a starts-with test; the rest of the jump sound's name is left
        // open. The jump comes before the bleat.
        EXPECT_EQ(harness.Sounds()[before].name.rfind("SFX_N_KTK Sound effects_Jump", 0), 0u);
        EXPECT_EQ(harness.Sounds()[before + 1].name, c.bleat);
        // A freed entity slot can be taken by the next bird. A pointer left in this sheep's list
        // would then name that bird, and it could bounce off two sheep in one check.
        EntityManager::GetInstance()->DeleteEntity(&bird);
        sheep.GetCollider()->GetTouchList().clear();
    }
}

TEST_F(RockTest, ABirdStandingOnASheepDoesNotBounce)
{
    Entity& sheep = *GAME::FindEntityByTag("WalkSheep");
    // 0.5 is still downwards but too slow to count as a fall, while the 2.0 of the test above is
    // enough. Speed, picture and sound log must all stay untouched.
    Entity& bird = BirdOn(sheep, "GT_Player", 0.5f);
    env.UpdateSheepContacts();
    EXPECT_EQ(bird.GetRigidBody()->GetVelY(), 0.5f);
    EXPECT_EQ(sheep.GetGraphics()->GetTexName(), "Sheep_Walk");
    EXPECT_TRUE(harness.Sounds().empty());
}

// A bounced walker stands for 2.0 s and walks on in the frame its timer
// falls below 0 (the 121st decrement).
TEST_F(RockTest, ABouncedSheepStandsThenWalksOn)
{
    Entity& sheep = *GAME::FindEntityByTag("WalkSheep");
    Step(10);
    EXPECT_EQ(sheep.GetRigidBody()->GetVelX(), 0.4f);
    EXPECT_TRUE(sheep.GetCollider()->IsPenetratable());
    Entity& bird = BirdOn(sheep, "GT_Player", 3.0f);
    env.UpdateSheepContacts();
    // Step checks contacts in every frame, so a bird left in the list could be handled as a new
    // contact during the wait.
    EntityManager::GetInstance()->DeleteEntity(&bird);
    sheep.GetCollider()->GetTouchList().clear();
    const int stands = testsupport::StepsToRunOut(2.0f);
    // Frames 1 to 120 must all show the standing sheep; the single step after the loop is the
    // 121st.
    for (int f = 1; f < stands; ++f) {
        Step(1);
        ASSERT_EQ(sheep.GetGraphics()->GetTexName(), "Sheep_WalkBounce") << f;
        ASSERT_EQ(sheep.GetRigidBody()->GetVelX(), 0.0f) << f;
    }
    Step(1);
    EXPECT_EQ(sheep.GetGraphics()->GetTexName(), "Sheep_Walk");
    EXPECT_NE(sheep.GetRigidBody()->GetVelX(), 0.0f);
}

// Both sleepers count the one timer down: 3.0 s run out in frame 91.
TEST_F(RockTest, TheSleepingPairFallsAsleepTogetherInFrame91)
{
    const Entity* a = GAME::FindEntityByTag("SleepSheep");
    const Entity* b = GAME::FindEntityByTag("SleepSheep2");
    // 3.0 s take 181 decrements. Two sleepers make 180 of them in 90 frames, so the last one
    // needed falls in frame 91, where the second sleeper finds the timer already run out.
    Step(90);
    EXPECT_NE(a->GetGraphics()->GetTexName(), "Sheep_Sleep");
    EXPECT_NE(b->GetGraphics()->GetTexName(), "Sheep_Sleep");
    Step(1);
    EXPECT_EQ(a->GetGraphics()->GetTexName(), "Sheep_Sleep");
    EXPECT_EQ(b->GetGraphics()->GetTexName(), "Sheep_Sleep");
    EXPECT_EQ(a->GetAnimator()->GetTime(), 0.4f);
}

// The walkers pace about their places: half a leg right, then whole legs.
TEST_F(RockTest, TheWalkersPaceAndTurn)
{
    Entity& sheep = *GAME::FindEntityByTag("WalkSheep");
    // The first leg lasts 2.0 s, or 121 frames: frame 120 still walks right, and by frame 122 the
    // sheep has turned, its picture flipped along with its speed.
    const int firstLeg = testsupport::StepsToRunOut(2.0f);
    Step(firstLeg - 1);
    EXPECT_EQ(sheep.GetRigidBody()->GetVelX(), 0.4f);
    EXPECT_FALSE(sheep.GetGraphics()->GetFlipX());
    Step(2);
    EXPECT_EQ(sheep.GetRigidBody()->GetVelX(), -0.4f);
    EXPECT_TRUE(sheep.GetGraphics()->GetFlipX());
}

TEST_F(RockTest, TheCloudsDriftAndWrap)
{
    // Distance to the left per frame, a different one for each cloud.
    const float steps[] = {0.0049998f, 0.0066664f, 0.0074997f, 0.0041665f};
    const char* tags[] = {"BG_Cloud", "BG_Cloud2", "BG_Cloud3", "BG_Cloud4"};
    float xs[4];
    for (int i = 0; i < 4; ++i) xs[i] = At(GAME::FindEntityByTag(tags[i])).X;
    Step(1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(At(GAME::FindEntityByTag(tags[i])).X, xs[i] - steps[i]) << tags[i];
    Entity* cloud = GAME::FindEntityByTag("BG_Cloud4");
    cloud->GetTransform()->SetPosX(-13.5f);
    Step(1);
    // Exactly 13.0: the frame that wraps a cloud neither drifts it as well nor carries over the
    // 0.5 it was past -13.0.
    EXPECT_EQ(At(cloud).X, 13.0f);
}

// On a scene without sheep or clouds nothing is found and nothing breaks.
TEST(RockFixture, ASceneWithoutSheepOrCloudsRuns)
{
    MatchHarness harness;
    ASSERT_TRUE(harness.LoadScene());
    GAME::InitSheep();
    GAME::LevelEnvironment env;
    harness.Run(200, [&] {
        env.UpdateSheep();
        env.UpdateSheepContacts();
        env.UpdateRockClouds();
    });
    EXPECT_EQ(env.m_rockClouds[3], nullptr);
}

}  // namespace

namespace {

// The sheep's bodies rest on the floor and the platforms, walking or not.
TEST_F(RockTest, TheSheepRestOnTheirFloors)
{
    const char* tags[] = {"WalkSheep", "WalkSheep2", "SleepSheep", "SleepSheep2"};
    float ys[4];
    // Heights as the scene places them, before any physics; the tolerance below leaves room for
    // settling but not for dropping through a floor.
    for (int i = 0; i < 4; ++i) ys[i] = At(GAME::FindEntityByTag(tags[i])).Y;
    Step(600);
    for (int i = 0; i < 4; ++i) {
        const Entity* sheep = GAME::FindEntityByTag(tags[i]);
        EXPECT_NEAR(At(sheep).Y, ys[i], 0.3f) << tags[i];
        EXPECT_LT(std::abs(At(sheep).X), 9.0f) << tags[i];
    }
}

}  // namespace

namespace {

// Runs the whole arena with a seated bird, so here the contact has to come from the physics and
// not from a prepared touch list.
class RockArenaTest : public hazardtest::ArenaFixture {
protected:
    RockArenaTest() : ArenaFixture(GAME::RockArena()) {}
};

// A bird dropped over the walking sheep falls into it and is thrown back up.
TEST_F(RockArenaTest, ABirdDroppedOnAWalkingSheepBouncesOffIt)
{
    Start(kRockScene, 1, {"Dodo"});
    RunTo(171);
    Entity* sheep = GAME::FindEntityByTag("WalkSheep");
    Entity* bird = arena.Players()[0]->m_character->GetEntity();
    // Smaller y is higher, so this puts the bird 2.0 above the sheep.
    bird->GetTransform()->SetPosition(At(sheep).X, At(sheep).Y - 2.0f, 0.0f);
    int bounced = 0;
    Run(90, [&] {
        // Keeps only the first frame with the exact bounce speed. 0 can mean "not yet" because the
        // frame count is already past 171.
        if (!bounced && bird->GetRigidBody()->GetVelY() == -18.0f) bounced = harness.Frame();
    });
    ASSERT_NE(bounced, 0);
    EXPECT_EQ(CountSounds(harness, "SFX_E_Sheep1", bounced, bounced), 1);
    // Still the bounce picture: at most 90 frames have passed, and a bounced walker stands for
    // 121.
    EXPECT_EQ(sheep->GetGraphics()->GetTexName(), "Sheep_WalkBounce");
}

}  // namespace
