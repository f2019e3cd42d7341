// The hat and the fake hats on the headless match: how a hat is made, new and
// dropped, and how fake hats age, expire and strip their wearers.
#include "game/birds/CharacterData.h"
#include "game/match/Hats.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityHelpers.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::EntityOf;
using testsupport::MatchHarness;
using testsupport::MatchSeats;
using testsupport::PositionOf;

namespace {

// Creates real and fake hats on a headless match and checks their parts, their motion and the life
// of fake hats frame by frame. Creating a fake hat adds a record to the global GAME::FakeHats,
// UpdateFakeHats ages those records once per call, and taking a hat must remove its record. The
// match is declared before the seats because the seats are built on it and must be destroyed
// first. The player list is read afresh in each frame and stays empty unless a test fills it, in
// which case an expiry has nobody to strip.
class Hats : public ::testing::Test {
protected:
    // EXPECT is used because googletest's ASSERT macros return from the function, which a
    // constructor does not allow; after a failed load the test body still runs.
    Hats() { EXPECT_TRUE(match.LoadScene()); }

    std::vector<Entity*> Sparkles()
    {
        // Pointers are gathered in storage order, and the sparkle test relies on that order to
        // match each one to its place.
        std::vector<Entity*> found;
        for (Entity& entity : match.Entities().GetEntities())
            if (entity.IsActive() && entity.GetName() == "TipareSpark") found.push_back(&entity);
        return found;
    }
    void RunFakeHats(int frames)
    {
        match.Run(frames, [this] { GAME::UpdateFakeHats(players); });
    }
    Entity* FakeHat(float lifetime)
    {
        return GAME::CreateFakeHat({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, lifetime, GAME::kFakeHatPrefab);
    }
    // What the pickup rule does with a fake hat it gives a wearer.
    void Take(Entity* fakeHat, GAME::Player& wearer)
    {
        // Tag and flag change together: the tag tells a fake hat from a real one, while m_hasHat
        // is true for both.
        EntityOf(wearer).SetTag("GT_Player_FakeHat");
        wearer.m_character->m_hasHat = true;
        fakeHat->SetTag("");
        match.Entities().DeleteEntity(fakeHat);
        // The pointer serves here as a key after the deletion. A record left behind would point at
        // a slot that the next fake hat can take, and would pass its old age on to that hat.
        GAME::ForgetFakeHat(fakeHat);
    }
    static bool Listed(const Entity* entity)
    {
        // Records are matched by address alone, so a deleted hat can still be asked about.
        return std::any_of(GAME::FakeHats.begin(), GAME::FakeHats.end(),
                           [entity](const GAME::TimedEntity& record) { return record.entity == entity; });
    }

    MatchHarness match;
    MatchSeats seats{match};
    std::vector<GAME::Player*> players;
};

// Holds what both kinds of CreateHat share; gravity, velocity and sparkles differ and stay with
// the callers. The hat must have graphics, a transform, a collider and a body, since they are
// dereferenced unchecked. A failed ASSERT in here leaves this helper, not the test that called it.
void ExpectHatParts(const Entity& hat)
{
    EXPECT_EQ(hat.GetName(), "Tipare");
    EXPECT_EQ(hat.GetTag(), "GT_Hat_Invul");
    // The tag has to be in the engine's global list too, not just on the entity.
    EXPECT_NE(std::find(TagList.begin(), TagList.end(), "GT_Hat_Invul"), TagList.end());
    const ECSGraphics& graphics = *hat.GetGraphics();
    EXPECT_EQ(graphics.GetTexName(), "Tipare");
    EXPECT_NE(graphics.GetTexture(), nullptr);
    EXPECT_EQ(graphics.GetLayerType(), LayerType::GAMEOBJECTS);
    EXPECT_EQ(graphics.GetZIndex(), 6);
    EXPECT_FLOAT_EQ(hat.GetTransform()->GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(hat.GetTransform()->GetScaleY(), 1.0f);
    const ECSCollider& collider = *hat.GetCollider();
    EXPECT_TRUE(collider.IsPenetratable());
    EXPECT_FLOAT_EQ(collider.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(collider.GetHeight(), 1.0f);
    // Stops before the cast below, which is valid only for a circle. The radius is half the width:
    // 1.0 / 2 = 0.5.
    ASSERT_EQ(collider.GetCollider()->GetType(), ColliderType::Circle);
    EXPECT_FLOAT_EQ(static_cast<const Collider_Circle&>(*collider.GetCollider()).GetRadius(), 0.5f);
    const ECSRigidBody& body = *hat.GetRigidBody();
    EXPECT_TRUE(body.IsDynamic());
    EXPECT_FLOAT_EQ(body.GetFricX(), 0.965f);
    EXPECT_FLOAT_EQ(body.GetFricY(), 0.99f);
    // Built by hand in a slot another entity used: exactly its own parts.
    EXPECT_EQ(hat.GetAnimator(), nullptr);
    EXPECT_EQ(hat.GetScript(), nullptr);
}

}  // namespace

TEST_F(Hats, ARoundsHatFloatsBetweenTwoSparkles)
{
    // Leaves a freed slot that once held an animator and scripts. The hat must land in that very
    // slot, or the null checks at the end of ExpectHatParts would say nothing about leftovers.
    Entity* old = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::ANIMATION, ComponentType::SCRIPTS});
    match.Entities().DeleteEntity(old);

    Entity* hat = GAME::CreateHat({2.0f, -3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
    ASSERT_EQ(hat, old);
    ExpectHatParts(*hat);
    EXPECT_FALSE(hat->GetRigidBody()->HasGravity());

    const std::vector<Entity*> sparkles = Sparkles();
    ASSERT_EQ(sparkles.size(), 2u);
    // Offsets from the hat at (2, -3): the first sparkle is at +0.2, -0.1 and the second at -0.1,
    // +0.1.
    const float at[2][2] = {{2.2f, -3.1f}, {1.9f, -2.9f}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sparkles[i]->GetTag(), "GT_Sparkler");
        EXPECT_FLOAT_EQ(PositionOf(*sparkles[i]).X, at[i][0]) << i;
        EXPECT_FLOAT_EQ(PositionOf(*sparkles[i]).Y, at[i][1]) << i;
        EXPECT_FLOAT_EQ(PositionOf(*sparkles[i]).Z, 0.0f) << i;
    }
    EXPECT_NE(std::find(TagList.begin(), TagList.end(), "GT_Sparkler"), TagList.end());

    match.Run(120);
    EXPECT_FLOAT_EQ(PositionOf(*hat).X, 2.0f);
    EXPECT_FLOAT_EQ(PositionOf(*hat).Y, -3.0f) << "waits where it was made";
}

TEST_F(Hats, ADroppedHatFallsWithoutSparklesAndLandsOnTheGround)
{
    Entity* hat = GAME::CreateHat({2.0f, -3.0f, 0.0f}, {5.0f, -5.0f, 0.0f}, true);
    ASSERT_NE(hat, nullptr);
    ExpectHatParts(*hat);
    EXPECT_TRUE(hat->GetRigidBody()->HasGravity());
    // Read before any frame runs, so this is the launch velocity untouched by friction or gravity.
    EXPECT_FLOAT_EQ(hat->GetRigidBody()->GetVelX(), 5.0f);
    EXPECT_FLOAT_EQ(hat->GetRigidBody()->GetVelY(), -5.0f);
    EXPECT_TRUE(Sparkles().empty());

    // Y grows downward, so the launch at -5 lifts the hat and a smaller Y means higher.
    match.Run(10);
    EXPECT_LT(PositionOf(*hat).Y, -3.0f) << "thrown up first";
    match.Run(170);
    // The position is the circle's centre, which rests one radius above the ground: 3.5 - 0.5 =
    // 3.0.
    EXPECT_NEAR(PositionOf(*hat).Y, 3.0f, 0.05f) << "on the ground, whose top is at 3.5";
    EXPECT_GT(PositionOf(*hat).X, 2.0f);
}

TEST_F(Hats, AFakeHatIsAPenetratableCircleThatLiesWhereItLands)
{
    Entity* fake = GAME::CreateFakeHat({1.0f, 0.0f, 0.0f}, {-4.0f, -4.0f, 0.0f}, 2.0f, GAME::kFakeHatPrefab);
    ASSERT_NE(fake, nullptr);
    ASSERT_EQ(GAME::FakeHats.size(), 1u);
    EXPECT_EQ(GAME::FakeHats[0].entity, fake);
    EXPECT_FLOAT_EQ(GAME::FakeHats[0].age, 0.0f);
    EXPECT_FLOAT_EQ(GAME::FakeHats[0].lifetime, 2.0f);
    EXPECT_EQ(fake->GetTag(), "GT_Fake_Hat");
    EXPECT_EQ(fake->GetGraphics()->GetZIndex(), 6);
    EXPECT_TRUE(fake->GetCollider()->IsPenetratable());
    ASSERT_EQ(fake->GetCollider()->GetCollider()->GetType(), ColliderType::Circle);
    // Compared with half its own width instead of a fixed number, so the check holds for whatever
    // size the prefab gives.
    EXPECT_FLOAT_EQ(static_cast<const Collider_Circle&>(*fake->GetCollider()->GetCollider()).GetRadius(),
                    fake->GetCollider()->GetWidth() / 2);
    EXPECT_FLOAT_EQ(fake->GetRigidBody()->GetFricX(), 0.98f);
    EXPECT_FLOAT_EQ(fake->GetRigidBody()->GetVelX(), -4.0f);
    match.Run(100);
    EXPECT_NEAR(PositionOf(*fake).Y, 3.5f - fake->GetCollider()->GetWidth() / 2, 0.05f) << "on the ground";
}

TEST_F(Hats, FakeHatsExpireOnePerFrameAndEachExpiryStripsEveryWornFakeHat)
{
    GAME::Player& wearer = seats.Add(GAME::CT_KIWI, 1);
    GAME::Player& carrier = seats.Add(GAME::CT_TEAL, 2);
    // Both birds go to UpdateFakeHats, so the expiry has the chance to strip the real hat as well
    // and must pass it by.
    players = {&wearer, &carrier};
    EntityOf(carrier).SetTag("GT_Player_Hat");
    carrier.m_character->m_hasHat = true;

    // Taken at once, so its record is gone and the 5 s never run out; that is why three records
    // are counted below, not four.
    Entity* worn = FakeHat(5.0f);
    Take(worn, wearer);
    // Two that reach 0.1 s together (7 ageing calls), and one that lives on.
    Entity* first = FakeHat(0.1f);
    Entity* second = FakeHat(0.1f);
    Entity* later = FakeHat(1.0f);
    // The seventh call brings both ages to the limit, yet nothing expires until the call after it.
    RunFakeHats(7);
    EXPECT_EQ(GAME::FakeHats.size(), 3u);
    EXPECT_EQ(EntityOf(wearer).GetTag(), "GT_Player_FakeHat");

    // The wearer loses a hat whose own record is long gone: an expiry strips by the player's tag,
    // not by the hat that ran out.
    RunFakeHats(1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(second->IsActive()) << "the expiry ends the walk";
    EXPECT_EQ(EntityOf(wearer).GetTag(), "GT_Player");
    EXPECT_FALSE(wearer.m_character->m_hasHat);
    EXPECT_EQ(EntityOf(carrier).GetTag(), "GT_Player_Hat") << "the real hat stays";
    EXPECT_TRUE(carrier.m_character->m_hasHat);

    // The second hat was due in the call before but was not reached, so it goes one frame late.
    RunFakeHats(1);
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(later->IsActive());
    EXPECT_EQ(GAME::FakeHats.size(), 1u);
}

TEST_F(Hats, ATakenFakeHatsSlotGoesToTheNextFakeHatForItsWholeLifetime)
{
    Entity* taken = FakeHat(1.0f);
    // Half a second of age on the old record. Had it outlived Take, the next hat in this slot
    // would expire far too early.
    RunFakeHats(30);
    GAME::Player& wearer = seats.Add(GAME::CT_HOIHO, 1);
    Take(taken, wearer);
    EXPECT_FALSE(Listed(taken));

    // The next entity made takes the freed slot.
    Entity* next = FakeHat(1.0f);
    // The rest of the test means something only if the slot really is reused.
    ASSERT_EQ(next, taken);
    // 61 ageing calls reach 1.0 s; it expires in the 62nd call.
    RunFakeHats(61);
    EXPECT_TRUE(next->IsActive());
    EXPECT_EQ(next->GetTag(), "GT_Fake_Hat");
    RunFakeHats(1);
    EXPECT_FALSE(next->IsActive());
    EXPECT_TRUE(GAME::FakeHats.empty());
}

TEST_F(Hats, ARecordWhoseHatLostItsTagIsPassedOver)
{
    Entity* other = FakeHat(0.05f);
    other->SetTag("GT_Something_Else");
    Entity* lying = FakeHat(0.05f);
    // Ten calls are well past 0.05 s. The mistagged record comes first in the list, so the hat
    // behind it can expire only if the walk goes on past the skipped one.
    RunFakeHats(10);
    EXPECT_TRUE(other->IsActive());
    EXPECT_FLOAT_EQ(GAME::FakeHats.front().age, 0.0f) << "not aged";
    EXPECT_FALSE(lying->IsActive());
    EXPECT_EQ(GAME::FakeHats.size(), 1u);
}
