// Each bird's special, frame by frame on the headless match. Frame S is the
// frame whose late update presses the special key; the special's update runs
// for the k-th time in frame S + k, so the bird's own effect comes in S + 44
// (a 0.7 s wind-up: 43 steps take it to 0), S + 14 (0.2 s) or S + 1 (none).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"
#include "game/birds/CharacterData.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchGlobals.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::EntityOf;
using testsupport::MatchHarness;
using testsupport::MatchSeats;
using testsupport::PositionOf;
using testsupport::VelocityOf;

namespace {

// Seconds per frame, slightly under a sixtieth, so round times take one step more than expected:
// 12 steps make 0.199992 s, and a 0.2 s wind-up needs the 13th.
constexpr float kStep = 0.016666f;

class Specials : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, which return from the function, so a scene that
    // fails to load is reported and the test goes on.
    Specials() { EXPECT_TRUE(match.LoadScene()); }

    // A seat whose bird has landed on the test scene's ground.
    GAME::Player& Seat(int type)
    {
        GAME::Player& player = seats.Add(type, 1);
        // About 1.5 s for the bird to fall and settle, so that its position is steady when the
        // special is pressed.
        seats.Run(90);
        return player;
    }
    // Presses the seat's special key for one frame; returns that frame, S.
    int PressSpecial(const GAME::Player& player)
    {
        // The press goes in before the frame is run, so the frame number read after Run is the one
        // in which the key was down.
        match.Press(player.m_specialKey);
        seats.Run(1);
        return match.Frame();
    }
    // The active entities made from a prefab, found by the name it gives them.
    std::vector<Entity*> Named(const std::string& name)
    {
        std::vector<Entity*> found;
        // The result keeps the order of the entity list. The tests rely on it when they tell the
        // chicks apart by index.
        for (Entity& entity : match.Entities().GetEntities())
            if (entity.IsActive() && entity.GetName() == name) found.push_back(&entity);
        return found;
    }
    static void ExpectAt(const Entity* entity, float x, float y, float z, const std::string& what)
    {
        // An ASSERT leaves this helper, not the test that called it: it protects the dereference
        // below, and the test carries on with its next check.
        ASSERT_NE(entity, nullptr) << what;
        const Vector2D at = PositionOf(*entity);
        EXPECT_FLOAT_EQ(at.X, x) << what;
        EXPECT_FLOAT_EQ(at.Y, y) << what;
        EXPECT_FLOAT_EQ(at.Z, z) << what;
    }
    static void ExpectPenetratableCircle(const Entity& entity, const std::string& what)
    {
        const ECSCollider& collider = *entity.GetCollider();
        EXPECT_TRUE(collider.IsPenetratable()) << what;
        ASSERT_EQ(collider.GetCollider()->GetType(), ColliderType::Circle) << what;
        // The cast is valid because the line above has returned for any other collider type.
        EXPECT_FLOAT_EQ(static_cast<const Collider_Circle&>(*collider.GetCollider()).GetRadius(),
                        collider.GetWidth() / 2)
            << what;
    }

    // Declared before seats, which is built from it: members are constructed in this order and
    // destroyed in the reverse one.
    MatchHarness match;
    MatchSeats seats{match};
};

}  // namespace

TEST_F(Specials, TheDodoThrowsSixFakeHatsThatExpireOnePerFrameWhenLeftAlone)
{
    GAME::Player& dodo = Seat(GAME::CT_DODO);
    const int S = PressSpecial(dodo);
    seats.RunTo(S + 43);
    EXPECT_TRUE(GAME::FakeHats.empty());

    seats.RunTo(S + 44);
    EXPECT_TRUE(dodo.m_character->m_animation.m_special);
    ASSERT_EQ(GAME::FakeHats.size(), 6u);
    // The hats already have their speed but are still exactly at the Dodo's position when the
    // frame ends, so their flight shows from the next frame on.
    const Vector2D at = PositionOf(EntityOf(dodo));
    // Three to the right and three to the left in mirrored speeds, listed in the order of the
    // records.
    const float throws[6] = {8.0f, 5.0f, 2.0f, -2.0f, -5.0f, -8.0f};
    for (size_t i = 0; i < 6; ++i) {
        const GAME::TimedEntity& record = GAME::FakeHats[i];
        ExpectAt(record.entity, at.X, at.Y, at.Z, "fake hat " + std::to_string(i));
        EXPECT_EQ(record.entity->GetTag(), "GT_Fake_Hat");
        EXPECT_FLOAT_EQ(VelocityOf(*record.entity).X, throws[i]) << i;
        EXPECT_FLOAT_EQ(VelocityOf(*record.entity).Y, -5.0f) << i;
        EXPECT_FLOAT_EQ(record.lifetime, 5.0f);
        EXPECT_FLOAT_EQ(record.age, kStep) << "aged once in the frame it was thrown";
        ExpectPenetratableCircle(*record.entity, "fake hat");
    }

    // 301 ageing calls, S + 44 to S + 344, reach 5.0 s; from then on one
    // expires per frame, in the order they were thrown.
    const Entity* first = GAME::FakeHats.front().entity;
    // 300 steps make 4.9998 s, just short of the lifetime. The 301st passes it in S + 344, but a
    // hat is removed on a later call, so all six are still there.
    seats.RunTo(S + 344);
    EXPECT_EQ(GAME::FakeHats.size(), 6u);
    // S + 345 leaves five hats and S + 350 leaves none.
    for (int gone = 1; gone <= 6; ++gone) {
        seats.Run(1);
        EXPECT_EQ(GAME::FakeHats.size(), size_t(6 - gone)) << "frame S + " << 344 + gone;
    }
    // Leaving the list also makes the entity inactive. The pointer was taken while the list still
    // held the record.
    EXPECT_FALSE(first->IsActive());
}

TEST_F(Specials, TheKiwiSpraysNineParticlesTheWayItFaces)
{
    for (const bool facingLeft : {false, true}) {
        SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
        GAME::Player& kiwi = Seat(GAME::CT_KIWI);
        // The spray takes its direction from the bird's picture, so the flip has to be set before
        // the special takes effect.
        EntityOf(kiwi).GetGraphics()->SetFlipX(facingLeft);
        const int S = PressSpecial(kiwi);
        seats.RunTo(S + 43);
        EXPECT_TRUE(GAME::TimedEntities.empty());

        seats.RunTo(S + 44);
        EXPECT_TRUE(kiwi.m_character->m_animation.m_special);
        ASSERT_EQ(GAME::TimedEntities.size(), 9u);
        const Vector2D at = PositionOf(EntityOf(kiwi));
        // Even particles go to the minus side and odd ones to the plus side, 0.2 further for each
        // pair. The same offset serves X and Y, so the nine lie on a diagonal: particle 4 is at
        // -0.4, -0.4.
        const float offsets[9] = {0.0f, -0.2f, 0.2f, -0.4f, 0.4f, -0.6f, 0.6f, -0.8f, 0.8f};
        for (int i = 1; i <= 9; ++i) {
            const GAME::TimedEntity& record = GAME::TimedEntities[size_t(i - 1)];
            const Entity& particle = *record.entity;
            const std::string what = "particle " + std::to_string(i);
            EXPECT_EQ(particle.GetTag(), "GT_Kiwi_Particle") << what;
            // A tolerance is used because the position is a sum of floats, which may round
            // differently from the sum made here.
            EXPECT_NEAR(PositionOf(particle).X, at.X + offsets[i - 1], 1e-5f) << what;
            EXPECT_NEAR(PositionOf(particle).Y, at.Y + offsets[i - 1], 1e-5f) << what;
            EXPECT_FLOAT_EQ(VelocityOf(particle).X, facingLeft ? -6.0f : 6.0f) << what;
            // Y grows downward, so later particles rise faster: the first starts level and the
            // ninth at -8.
            EXPECT_FLOAT_EQ(VelocityOf(particle).Y, -float(i - 1)) << what;
            EXPECT_FLOAT_EQ(record.lifetime, 1.5f + 0.01f * float(i - 1)) << what;
            ExpectPenetratableCircle(particle, what);
            EXPECT_TRUE(particle.GetRigidBody()->HasGravity()) << what;
            EXPECT_FLOAT_EQ(particle.GetRigidBody()->GetFricX(), 0.98f) << what;
            EXPECT_FLOAT_EQ(particle.GetRigidBody()->GetFricY(), 0.98f) << what;
        }
        // Gone again well before the next special.
        seats.Run(120);
        // The 120 frames last just under 2 s, and the longest lifetime, the ninth particle's, is
        // 1.58 s.
        EXPECT_TRUE(GAME::TimedEntities.empty());
        // The seat is given up so that the second round starts with a new Kiwi and not two of
        // them.
        seats.Remove(kiwi);
    }
}

TEST_F(Specials, TheKakapoIsShieldedFromTheUpdateAfterItsShieldRisesForThreeSeconds)
{
    GAME::Player& kakapo = Seat(GAME::CT_KAKAPO);
    const std::vector<Entity*> shields = Named("KakapoShield");
    ASSERT_EQ(shields.size(), 1u);
    const Entity* shield = shields.front();
    std::vector<Entity*> leaves = Named("KakapoParticle2");
    const std::vector<Entity*> leaf1 = Named("KakapoParticle1");
    ASSERT_EQ(leaves.size(), 2u);
    ASSERT_EQ(leaf1.size(), 1u);
    // The search by name returns the two kinds apart. Putting the single leaf in the middle
    // restores the order they were made in, which the offsets below are matched to.
    leaves.insert(leaves.begin() + 1, leaf1.front());  // made 2, 1, 2
    for (const Entity* leaf : leaves) ExpectAt(leaf, 15.0f, 15.0f, 15.0f, "a spare leaf");
    ExpectAt(shield, 0.0f, 100.0f, 0.0f, "100 below where the Kakapo was made");

    const int S = PressSpecial(kakapo);
    EXPECT_FALSE(kakapo.m_character->m_shielded);
    // The shield is in place one frame before the bird counts as shielded, so S + 1 is checked
    // apart from the loop.
    seats.RunTo(S + 1);
    Vector2D at = PositionOf(EntityOf(kakapo));
    ExpectAt(shield, at.X, at.Y, at.Z, "the shield in S + 1");
    EXPECT_EQ(shield->GetAnimator()->GetFrameCounter(), 0);
    EXPECT_FALSE(kakapo.m_character->m_shielded) << "shielded is taken before the special runs";

    const float offsets[3][2] = {{0.3f, 0.2f}, {-0.4f, 0.0f}, {-0.1f, -0.4f}};
    // 181 frames, because 180 steps make 2.99988 s and one more is needed to reach 3 s.
    for (int frame = S + 2; frame <= S + 182; ++frame) {
        seats.RunTo(frame);
        ASSERT_TRUE(kakapo.m_character->m_shielded) << "S + " << frame - S;
        at = PositionOf(EntityOf(kakapo));
        ExpectAt(shield, at.X, at.Y, at.Z, "shield");
        for (size_t i = 0; i < 3; ++i) {
            ExpectAt(leaves[i], at.X + offsets[i][0], at.Y + offsets[i][1], at.Z, "leaf " + std::to_string(i));
            // The turn starts at 1 degree in S + 2 and comes to 181 in S + 182.
            EXPECT_FLOAT_EQ(leaves[i]->GetTransform()->GetRotZ(), float(frame - S - 1)) << "a degree a frame";
        }
    }
    seats.RunTo(S + 183);
    EXPECT_FALSE(kakapo.m_character->m_shielded);
    at = PositionOf(EntityOf(kakapo));
    // Put away means 100 below the bird's present position, not at a fixed spot as for the leaves.
    ExpectAt(shield, at.X, at.Y + 100.0f, at.Z, "the shield put away");
    for (const Entity* leaf : leaves) ExpectAt(leaf, 15.0f, 15.0f, 15.0f, "a leaf put away");
}

TEST_F(Specials, TheTakahesBodyHitsForThreeSeconds)
{
    GAME::Player& takahe = Seat(GAME::CT_TAKAHE);
    const int S = PressSpecial(takahe);
    std::vector<int> live;
    // Runs past the expected end in S + 195, so a hitbox that stayed live too long would show up
    // in the list.
    for (int frame = S + 1; frame <= S + 200; ++frame) {
        seats.RunTo(frame);
        if (takahe.m_character->m_specialHitboxLive) live.push_back(frame - S);
    }
    // front and back are undefined on an empty vector, so the test has to stop here if the hitbox
    // was not live at all.
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live.front(), 15);
    EXPECT_EQ(live.back(), 195);
    // From 15 to 195 is 181 frames, so first, last and count together leave no room for a gap.
    EXPECT_EQ(live.size(), 181u) << "one stretch";
}

TEST_F(Specials, TheCassowaryBurnsForEightSecondsAtSixUnitsASecond)
{
    GAME::Player& cassowary = Seat(GAME::CT_CASSOWARY);
    GAME::CharacterClass& bird = *cassowary.m_character;
    const std::vector<Entity*> fires = Named("Fire");
    ASSERT_EQ(fires.size(), 1u);
    const Entity* fire = fires.front();
    ExpectAt(fire, 15.0f, 15.0f, 0.0f, "the fire before the special");
    EXPECT_FLOAT_EQ(fire->GetTransform()->GetScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(fire->GetTransform()->GetScaleY(), 1.5f);

    const int S = PressSpecial(cassowary);
    seats.RunTo(S + 13);
    EXPECT_FALSE(bird.m_specialEffectOn);
    seats.RunTo(S + 14);
    EXPECT_TRUE(bird.m_specialEffectOn);
    ExpectAt(fire, 15.0f, 15.0f, 0.0f, "lit in S + 14, placed from S + 15: the bird's own timers run first");

    // 481 frames: 480 steps make 7.99968 s, a little short of the 8 s.
    for (int frame = S + 15; frame <= S + 495; ++frame) {
        seats.RunTo(frame);
        const Vector2D at = PositionOf(EntityOf(cassowary));
        ExpectAt(fire, at.X, at.Y - 0.1f, at.Z, "S + " + std::to_string(frame - S));
        // ASSERT here and below ends the test at the first wrong frame instead of repeating the
        // failure for the rest of the loop.
        ASSERT_FLOAT_EQ(bird.m_moveSpeed, 6.0f) << "S + " << frame - S;
        // Set to 6.0 by the bird, then counted once by the seat.
        ASSERT_FLOAT_EQ(bird.m_effectHoldA, 6.0f - kStep) << "S + " << frame - S;
        ASSERT_TRUE(bird.m_specialEffectOn);
    }
    // 481 additions reach the 8.0 s; the next update puts the fire out, the one
    // after parks it.
    seats.RunTo(S + 496);
    // The end lags by a frame just as the start did: the effect is off in S + 496, while the fire
    // is not yet parked and the bird keeps its raised speed until S + 497.
    EXPECT_FALSE(bird.m_specialEffectOn);
    EXPECT_FLOAT_EQ(bird.m_moveSpeed, 6.0f);
    EXPECT_NE(PositionOf(*fire).X, 15.0f);
    seats.RunTo(S + 497);
    ExpectAt(fire, 15.0f, 15.0f, 0.0f, "parked");
    EXPECT_FLOAT_EQ(bird.m_moveSpeed, 4.5f);
}

TEST_F(Specials, TheHoihosAreaActsForOneSecondWhereItStood)
{
    GAME::Player& hoiho = Seat(GAME::CT_HOIHO);
    const std::vector<Entity*> areas = Named("HoihoAOE");
    ASSERT_EQ(areas.size(), 1u);
    Entity* area = areas.front();
    EXPECT_EQ(area->GetTag(), "GT_HoihoAOE");
    EXPECT_TRUE(area->GetRigidBody()->IsDynamic());
    EXPECT_FALSE(area->GetRigidBody()->HasGravity());
    ExpectPenetratableCircle(*area, "the area shoves nobody");
    ExpectAt(area, 15.0f, 15.0f, 0.0f, "parked by the first update");

    const int S = PressSpecial(hoiho);
    seats.RunTo(S + 14);
    const Vector2D spot = PositionOf(EntityOf(hoiho));
    // Unlike the Cassowary's fire, the area is placed in the same frame in which the effect comes
    // on.
    ExpectAt(area, spot.X, spot.Y, spot.Z, "S + 14");
    EXPECT_TRUE(hoiho.m_character->m_specialEffectOn);
    // The Hoiho walks off; the area stays on the spot.
    match.Hold(hoiho.m_rightKey);
    // The 61 frames from S + 15 to S + 75 are needed because 60 steps make 0.99996 s, short of one
    // second.
    seats.RunTo(S + 75);
    // The Hoiho must have clearly moved, or an area that followed it would pass the next check as
    // well.
    EXPECT_GT(PositionOf(EntityOf(hoiho)).X, spot.X + 1.0f);
    ExpectAt(area, spot.X, spot.Y, spot.Z, "S + 75");
    seats.RunTo(S + 76);
    ExpectAt(area, 15.0f, 15.0f, 0.0f, "S + 76");
    match.Release(hoiho.m_rightKey);
    seats.Run(600);
    // For the Hoiho this flag says that the special has taken effect, not that the area is out; it
    // outlasts the area by these 600 frames, so it cannot be used to tell when the area ends.
    EXPECT_TRUE(hoiho.m_character->m_specialEffectOn) << "stays set";
}

TEST_F(Specials, TheTealsEggHatchesSixChicksThatRunOffAndHatchAgainFromTheNextEgg)
{
    GAME::Player& teal = Seat(GAME::CT_TEAL);
    const std::vector<Entity*> eggs = Named("TealEgg");
    const std::vector<Entity*> chicks = Named("TealChick");
    ASSERT_EQ(eggs.size(), 1u);
    ASSERT_EQ(chicks.size(), 6u);
    Entity* egg = eggs.front();
    EXPECT_FLOAT_EQ(egg->GetTransform()->GetScaleX(), 2.0f);
    EXPECT_EQ(egg->GetAnimator()->GetWidth(), 5);
    EXPECT_EQ(egg->GetAnimator()->GetHeight(), 5);
    // A 5 by 5 grid less 3 leaves 22 frames for the egg.
    EXPECT_EQ(egg->GetAnimator()->GetMissingFrames(), 3);
    EXPECT_FLOAT_EQ(egg->GetCollider()->GetOffsetY(), 0.3f);
    for (const Entity* chick : chicks) {
        EXPECT_EQ(chick->GetTag(), "GT_TealChicks");
        EXPECT_FLOAT_EQ(chick->GetCollider()->GetWidth(), 0.5f);
        EXPECT_FLOAT_EQ(chick->GetCollider()->GetOffsetX(), 0.05f);
        ExpectAt(chick, 15.0f, 15.0f, 0.0f, "a chick waiting");
    }

    // The second round lays with the Teal turned the other way, and it shows that the same egg and
    // six chicks are used again, since the pointers were looked up once.
    for (int clutch = 1; clutch <= 2; ++clutch) {
        SCOPED_TRACE("clutch " + std::to_string(clutch));
        EntityOf(teal).GetGraphics()->SetFlipX(clutch == 2);
        const int S = PressSpecial(teal);
        seats.RunTo(S + 14);
        const Vector2D at = PositionOf(EntityOf(teal));
        ExpectAt(egg, at.X, at.Y - 1.0f, at.Z, "the egg in S + 14");
        EXPECT_EQ(egg->GetGraphics()->GetFlipX(), clutch == 2) << "the Teal's facing";

        seats.RunTo(S + 159);
        for (const Entity* chick : chicks) {
            ExpectAt(chick, 15.0f, 15.0f, 0.0f, "not hatched in S + 159");
            EXPECT_FALSE(chick->GetRigidBody()->HasGravity());
        }
        seats.RunTo(S + 160);
        // Read in the hatching frame, because the chicks are set out from where the egg is now,
        // not from where the Teal stood when it laid.
        const Vector2D laid = PositionOf(*egg);
        for (size_t k = 0; k < 6; ++k) {
            const Entity& chick = *chicks[k];
            const std::string what = "chick " + std::to_string(k);
            // The row runs from 1.0 left of the egg to 1.5 right of it in steps of 0.5, so it is
            // not centred on the egg.
            ExpectAt(&chick, laid.X - 1.0f + 0.5f * float(k), laid.Y - 0.1f, 0.0f, what);
            // The first three run left and the last three right, with the picture flipped for
            // those going left.
            EXPECT_FLOAT_EQ(VelocityOf(chick).X, k < 3 ? -2.0f : 2.0f) << what;
            EXPECT_EQ(chick.GetGraphics()->GetFlipX(), k < 3) << what;
            EXPECT_TRUE(chick.GetRigidBody()->HasGravity()) << what;
        }
        seats.RunTo(S + 195);
        // The egg stays for 35 frames after the chicks have come out, then goes back to its
        // waiting place.
        ExpectAt(egg, laid.X, laid.Y, laid.Z, "S + 195");
        seats.RunTo(S + 196);
        ExpectAt(egg, 15.0f, 15.0f, 0.0f, "S + 196");

        // They run off the ground and out of the area, and wait for the next egg.
        const auto waiting = [&] {
            // An exact comparison works because a waiting chick is put at 15.0 itself and does not
            // drift there.
            for (const Entity* chick : chicks)
                if (PositionOf(*chick).X != 15.0f) return false;
            return true;
        };
        while (!waiting() && match.Frame() < S + 1200) seats.Run(1);
        if (match.Frame() < S + 482) seats.RunTo(S + 482);  // the special's 8.0 s before the next egg
        // The wait above gives up at S + 1200, so a chick that has not come back fails here
        // instead of hanging the test.
        for (const Entity* chick : chicks) {
            ExpectAt(chick, 15.0f, 15.0f, 0.0f, "back in waiting");
            EXPECT_FALSE(chick->GetRigidBody()->HasGravity());
        }
    }
}

TEST_F(Specials, ABirdWithoutTheEntitiesItNeedsStillPlays)
{
    // Leaves this many entities free for a bird and its own entities.
    for (const int free : {0, 1, 2, 4}) {
        for (int type = GAME::CT_DODO; type <= GAME::CT_TEAL; ++type) {
            SCOPED_TRACE("type " + std::to_string(type) + " with " + std::to_string(free) + " free");
            // Takes entities until CreateEntity returns null, so the pool is full whatever its
            // size; the loop below then frees the exact number wanted.
            std::vector<Entity*> filler;
            while (Entity* entity = match.Entities().CreateEntity()) filler.push_back(entity);
            for (int i = 0; i < free; ++i) {
                match.Entities().DeleteEntity(filler.back());
                filler.pop_back();
            }
            // With 0 free there is nothing left even for the bird's own entity, yet the seat must
            // still have a character whose special can start.
            GAME::Player& player = seats.Add(type, 1);
            const int S = PressSpecial(player);
            EXPECT_TRUE(player.m_character->m_specialRunning);
            // 500 frames are about 8.3 s, enough for the longest special, which runs for 8 s.
            seats.RunTo(S + 500);
            EXPECT_FALSE(player.m_character->m_specialRunning) << "the special ran its course";
            seats.Remove(player);
            // Returned after each case, so that the next one can fill the pool again from the same
            // start.
            for (Entity* entity : filler) match.Entities().DeleteEntity(entity);
            // Lists such as FakeHats are global and outlive the seat, so a record left in them
            // would carry an entity from this case into the next.
            GAME::ClearMatchEntityLists();
        }
    }
}
