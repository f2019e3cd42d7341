// Short-lived effect entities on the headless match: they live their lifetime
// in fixed steps, go one per frame, leave their slot clean, and the end of a
// match clears what is still listed.
#include "game/match/TimedEntities.h"

#include <gtest/gtest.h>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "game/common/EntityHelpers.h"
#include "game/match/Hats.h"
#include "game/match/MatchGlobals.h"
#include "support/game/MatchHarness.h"

using namespace ENGINE;
using testsupport::MatchHarness;

namespace {

class TimedEntities : public ::testing::Test {
protected:
    TimedEntities() { EXPECT_TRUE(match.LoadScene()); }

    Entity* Particle(float lifetime, float x = 0.0f)
    {
        return GAME::SpawnTimedEntity({x, 0.0f, 0.0f}, {6.0f, -2.0f, 0.0f}, lifetime, "KiwiParticlePrefab");
    }
    void Age(int frames)
    {
        match.Run(frames, [] {
            GAME::UpdateFakeHats({});
            GAME::UpdateTimedEntities();
        });
    }

    MatchHarness match;
};

}  // namespace

TEST_F(TimedEntities, AnEntityLivesItsLifetimeAndIsThenDeletedCleanly)
{
    Entity* particle = Particle(1.5f, 2.0f);
    ASSERT_NE(particle, nullptr);
    ASSERT_EQ(GAME::TimedEntities.size(), 1u);
    EXPECT_FLOAT_EQ(GAME::TimedEntities[0].lifetime, 1.5f);
    EXPECT_FLOAT_EQ(particle->GetTransform()->GetPosX(), 2.0f);
    EXPECT_FLOAT_EQ(particle->GetRigidBody()->GetVelX(), 6.0f);
    EXPECT_FLOAT_EQ(particle->GetRigidBody()->GetVelY(), -2.0f);

    // 91 ageing calls reach 1.5 s; the 92nd deletes it.
    Age(91);
    EXPECT_TRUE(particle->IsActive());
    EXPECT_EQ(particle->GetTag(), "GT_Kiwi_Particle");
    Age(1);
    EXPECT_TRUE(GAME::TimedEntities.empty());
    EXPECT_FALSE(particle->IsActive());
    EXPECT_EQ(particle->GetTag(), "") << "a slot handed out again carries nothing of the particle";
    EXPECT_EQ(particle->GetName(), "New Entity");
    EXPECT_FALSE(particle->GetRigidBody()->HasGravity());
    EXPECT_FLOAT_EQ(particle->GetRigidBody()->GetVelX(), 0.0f);

    // The next entity in that slot is no particle, for the slow rule or anyone.
    Entity* next = GAME::CreateEntityWith({ComponentType::TRANSFORM});
    EXPECT_EQ(next, particle);
    EXPECT_EQ(next->GetTag(), "");
    EXPECT_EQ(next->GetCollider(), nullptr);
}

TEST_F(TimedEntities, TwoThatExpireTogetherGoInConsecutiveFrames)
{
    Entity* first = Particle(0.5f);
    Entity* second = Particle(0.5f);
    Entity* later = Particle(0.6f);
    Age(31);  // 30 calls age them to 0.49998 s, the 31st to 0.5 s
    EXPECT_TRUE(first->IsActive());
    Age(1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(second->IsActive()) << "the expiry ends the walk";
    Age(1);
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(later->IsActive());
    EXPECT_EQ(GAME::TimedEntities.size(), 1u);
}

TEST_F(TimedEntities, TheEndOfAMatchDeletesWhatIsListedAndForgetsIt)
{
    Entity* particle = Particle(1.0f);
    Entity* lying = GAME::CreateFakeHat({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2.0f, GAME::kFakeHatPrefab);
    Entity* taken = GAME::CreateFakeHat({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2.0f, GAME::kFakeHatPrefab);
    Age(20);
    // A fake hat taken without its record being dropped: its slot is someone
    // else's now.
    taken->SetTag("");
    match.Entities().DeleteEntity(taken);
    Entity* other = GAME::CreateEntityWith({ComponentType::TRANSFORM});
    other->SetTag("GT_CharacterEffects");
    ASSERT_EQ(other, taken);

    GAME::ClearMatchEntityLists();
    EXPECT_TRUE(GAME::TimedEntities.empty());
    EXPECT_TRUE(GAME::FakeHats.empty());
    EXPECT_FALSE(particle->IsActive());
    EXPECT_FALSE(lying->IsActive());
    EXPECT_TRUE(other->IsActive()) << "not the list's to delete";

    // The next match's entities in those slots live undisturbed.
    Entity* effect = GAME::CreatePrefabEntity("KiwiParticlePrefab");
    Entity* hat = GAME::CreatePrefabEntity(GAME::kFakeHatPrefab);
    ASSERT_EQ(effect, particle);
    ASSERT_EQ(hat, lying);
    Age(300);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_TRUE(hat->IsActive());
    EXPECT_EQ(hat->GetTag(), "GT_Fake_Hat");
}
