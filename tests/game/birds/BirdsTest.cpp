// Building and deleting the seven birds, and their prefabs, on the headless
// match.
#include "game/birds/BirdFactory.h"

#include <gtest/gtest.h>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityHelpers.h"
#include "game/match/GameSettings.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::MatchHarness;

namespace {

// The match is a member and the birds are locals of the tests, so a bird is destroyed, and deletes
// its entities, while the match still exists. The loaded scene has active entities of its own,
// which is why the tests compare counts with a number they read first.
class Birds : public ::testing::Test {
protected:
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and can't be used
    // in a constructor.
    Birds() { EXPECT_TRUE(match.LoadScene()); }
    // Deleted entities stay in the list as inactive slots, so the list's size would not show a
    // deletion. Adding the bool counts 1 for an active slot and 0 for a free one.
    int ActiveEntities()
    {
        int active = 0;
        for (const Entity& entity : match.Entities().GetEntities()) active += entity.IsActive();
        return active;
    }

    MatchHarness match;
};

}  // namespace

TEST_F(Birds, EachIsOnePlayerEntityFromItsPrefabWithAWhiteSpriteAndACircleBody)
{
    for (const GAME::CharacterData& data : GAME::Characters()) {
        SCOPED_TRACE(data.name);
        // A slot left with a tint and a box shows that both are the bird's own.
        Entity* old =
            GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER});
        // This tint adds up to 1.6, so a bird that inherited it would miss the sum of 3 checked
        // below.
        old->GetGraphics()->SetRGB(0.4f, 0.8f, 0.4f);
        // The pointer is kept after the delete just to be compared: the bird is expected to land
        // in this same slot.
        match.Entities().DeleteEntity(old);

        const auto bird = GAME::CreateCharacter(data.type);
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->m_characterType, data.type);
        const Entity* entity = bird->GetEntity();
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity, old) << "the first free entity";
        EXPECT_EQ(entity->GetName(), data.name);
        EXPECT_EQ(entity->GetTag(), "GT_Player");
        const Vector2D colour = entity->GetGraphics()->GetRGB();
        // White is 1 + 1 + 1, so one sum covers the three channels.
        EXPECT_EQ(colour.X + colour.Y + colour.Z, 3.0f);
        EXPECT_EQ(entity->GetGraphics()->GetTexName(), std::string(data.name) + "_Idle");
        ASSERT_NE(entity->GetAnimator(), nullptr);
        const ECSCollider& collider = *entity->GetCollider();
        // Fatal on purpose: the cast to Collider_Circle in the next check is valid for a circle
        // and nothing else.
        ASSERT_EQ(collider.GetCollider()->GetType(), ColliderType::Circle);
        EXPECT_FLOAT_EQ(static_cast<const Collider_Circle&>(*collider.GetCollider()).GetRadius(),
                        collider.GetWidth() / 2);
        EXPECT_FALSE(collider.IsPenetratable()) << "players push each other";
        const ECSRigidBody& body = *entity->GetRigidBody();
        EXPECT_TRUE(body.IsDynamic());
        EXPECT_TRUE(body.HasGravity());
        EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);
        EXPECT_FLOAT_EQ(body.GetFricY(), 0.99f);
        // The sideways friction is checked as a range, not a value. Both ends are excluded: the
        // body must slow down, yet neither at once nor not at all.
        EXPECT_GT(body.GetFricX(), 0.0f);
        EXPECT_LT(body.GetFricX(), 1.0f);
        // This compares addresses, so it holds because the loop takes the table's entries by
        // reference. A copy in the loop variable would fail here even with equal contents.
        EXPECT_EQ(GAME::FindCharacterByName(entity->GetName()), &data) << "the winner's name reads back as this bird";
    }
    // One type past the end and one below zero: both must give a null pointer, not a bird without
    // data.
    EXPECT_EQ(GAME::CreateCharacter(7), nullptr);
    EXPECT_EQ(GAME::CreateCharacter(-1), nullptr);
}

// The expected count is one bird entity, eight effects and the bird's own entities. For the Teal
// that is 1 + 8 + 7 = 16 above the scene.
TEST_F(Birds, DeletingABirdDeletesItsEntityItsEffectsAndItsOwnEntities)
{
    struct Row {
        int type;
        int ownEntities;
    };
    const Row rows[] = {{GAME::CT_DODO, 0},      {GAME::CT_KIWI, 0},  {GAME::CT_KAKAPO, 4}, {GAME::CT_TAKAHE, 0},
                        {GAME::CT_CASSOWARY, 1}, {GAME::CT_HOIHO, 1}, {GAME::CT_TEAL, 7}};
    const int scene = ActiveEntities();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        auto bird = GAME::CreateCharacter(row.type);
        bird->CreateEffects();
        EXPECT_EQ(ActiveEntities(), scene + 1 + 8 + row.ownEntities);
        // The destructor does the deleting. The count must be back at the scene's number after
        // each row, as the next row's sum starts from the same number.
        bird.reset();
        EXPECT_EQ(ActiveEntities(), scene);
    }
}

TEST_F(Birds, TheDodoAndTheKiwiMakeNothingOnTheirOwnWithoutASeatsSpawns)
{
    // What their specials make is the match's; a bird with no seat has no way
    // to make it, and its special leaves the world as it was.
    for (const int type : {GAME::CT_DODO, GAME::CT_KIWI}) {
        SCOPED_TRACE(type);
        const auto bird = GAME::CreateCharacter(type);
        const int before = ActiveEntities();
        bird->Special();
        // The raised flag shows that the special did run, so the unchanged count below isn't that
        // of a call that was refused.
        EXPECT_TRUE(bird->m_animation.m_special);
        EXPECT_EQ(ActiveEntities(), before);
    }
}

TEST_F(Birds, AKnockbackCarriesABirdAFewUnitsAlongTheGround)
{
    for (const GAME::CharacterData& data : GAME::Characters()) {
        SCOPED_TRACE(data.name);
        const auto bird = GAME::CreateCharacter(data.type);
        Entity& entity = *bird->GetEntity();
        match.Run(90);  // landed
        const float from = entity.GetTransform()->GetPosX();
        // The speed is written straight to the body and the test never calls the bird's Update, so
        // the distance measured is what friction leaves of a push of 60.
        entity.GetRigidBody()->SetVelX(60.0f);
        match.Run(120);
        const float distance = entity.GetTransform()->GetPosX() - from;
        EXPECT_GT(distance, 2.0f);
        EXPECT_LT(distance, 5.0f);
        // The bird must be at rest by now. If it still moved after 120 frames, the distance above
        // would be part of the slide and not the whole of it.
        EXPECT_NEAR(entity.GetRigidBody()->GetVelX(), 0.0f, 1e-3f);
    }
}

// In rows without a collider the dynamic and gravity columns are not read; there the test asks
// that no rigid body exists.
TEST_F(Birds, TheSpecialsPrefabsCarryWhatTheRulesAndPhysicsLookFor)
{
    struct Row {
        const char* prefab;
        const char* name;
        const char* tag;
        bool collider;  // a rigid body comes with every collider
        bool animator;
        bool dynamic;
        bool gravity;
    };
    const Row rows[] = {
        {"FakeHatPrefab", "FakeHat", "GT_Fake_Hat", true, false, true, true},
        {"KiwiParticlePrefab", "KiwiParticle", "GT_Kiwi_Particle", true, false, true, true},
        {"Kakapo_Particle1", "KakapoParticle1", "", false, false, false, false},
        {"Kakapo_Particle2", "KakapoParticle2", "", false, false, false, false},
        {"KakapoShieldPrefab", "KakapoShield", "", false, true, false, false},
        {"Fire", "Fire", "", false, true, false, false},
        {"Hoiho_AOE", "HoihoAOE", "GT_HoihoAOE", true, true, true, false},
        {"TealEgg", "TealEgg", "", true, true, true, false},
        {"TealChicks", "TealChick", "GT_TealChicks", true, true, true, false},
        {"TipareSparkPrefab", "TipareSpark", "", false, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefab);
        Entity* entity = GAME::CreatePrefabEntity(row.prefab);
        ASSERT_NE(entity, nullptr);
        EXPECT_TRUE(entity->IsActive());
        EXPECT_EQ(entity->GetName(), row.name);
        EXPECT_EQ(entity->GetTag(), row.tag);
        ASSERT_NE(entity->GetTransform(), nullptr);
        ASSERT_NE(entity->GetGraphics(), nullptr);
        // The name alone would not prove that the image was found, so the texture pointer is
        // checked, and the name is printed if it is null.
        EXPECT_NE(entity->GetGraphics()->GetTexture(), nullptr) << entity->GetGraphics()->GetTexName();
        EXPECT_EQ(entity->GetCollider() != nullptr, row.collider);
        EXPECT_EQ(entity->GetAnimator() != nullptr, row.animator);
        if (row.collider) {
            EXPECT_EQ(entity->GetRigidBody()->IsDynamic(), row.dynamic);
            EXPECT_EQ(entity->GetRigidBody()->HasGravity(), row.gravity);
        } else {
            EXPECT_EQ(entity->GetRigidBody(), nullptr);
        }
        // Frees the slot again, so the ten prefabs don't pile up in the scene.
        match.Entities().DeleteEntity(entity);
    }
}
