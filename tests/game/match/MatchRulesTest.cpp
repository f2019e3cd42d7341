// The interaction rules on small fixtures: seats with real birds on the
// headless match, their contacts written into the touch lists as physics
// would leave them, and each rule run once as the arena's frame runs it.
#include "game/birds/CharacterData.h"
#include "game/common/EntityQueries.h"
#include "game/match/MatchRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityHelpers.h"
#include "game/match/Hats.h"
#include "game/match/MatchController.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::EntityOf;
using testsupport::MatchHarness;
using testsupport::MatchSeats;
using testsupport::PositionOf;
using testsupport::VelocityOf;

namespace {

// Checks the rules that run between birds, hats and hazards by setting up seats, writing contacts
// into touch lists by hand and calling a rule once. Physics does not run in these tests, so
// velocities and positions are exactly what a rule wrote. Most cases call a single rule; All runs
// the complete pass, for results that depend on how the rules follow one another. Tests that loop
// over cases remove their seats, and hazards or hats that could be counted again, before the next
// case.
class MatchRules : public ::testing::Test {
protected:
    MatchRules()
    {
        EXPECT_TRUE(match.LoadScene());
        ControllerSystem* pads = ControllerSystem::GetInstance();
        // The controller system is a singleton, so pads and rumble set by an earlier test could
        // still be there. A value of -1 means the seat holds no pad.
        for (int p = 0; p < ControllerSystem::PadCount; ++p) {
            pads->PlayerPads()[p] = -1;
            pads->SetRumble(p, 0.0f, 0.0f);
        }
    }

    GAME::Player& Seat(int bird, float x, float y = 0.0f)
    {
        // Seats are numbered from 1 by the current list size, so a test that removes its seats
        // gets the same numbers in its next case. Seat n uses index n - 1 in the pad table.
        GAME::Player& player = seats.Add(bird, int(seats.List().size()) + 1);
        EntityOf(player).GetTransform()->SetPosition(x, y, 0.0f);
        // No physics step runs to carry the transform over to the collider, so both are placed by
        // hand.
        EntityOf(player).GetCollider()->SetGlobalPosition(x, y, 0.0f);
        // The contacts are the test's to write.
        EntityOf(player).GetCollider()->GetTouchList().clear();
        return player;
    }
    // A plain entity with a collider, as a scene or a prefab makes them.
    Entity& Thing(const std::string& tag, float x = 0.0f, float y = 0.0f)
    {
        Entity* thing = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
        thing->SetTag(tag);
        thing->GetTransform()->SetPosition(x, y, 0.0f);
        return *thing;
    }
    // Contacts are one-way: b goes into a's list and not the reverse. An attacker lists its
    // victim, a bird lists the hat, hazard or floor it meets, and a Hoiho's area lists the birds
    // inside it.
    static void Touch(Entity& a, Entity& b) { a.GetCollider()->GetTouchList().push_back(&b); }
    static void Touch(GAME::Player& a, Entity& b) { Touch(EntityOf(a), b); }
    static void Touch(GAME::Player& a, GAME::Player& b) { Touch(EntityOf(a), EntityOf(b)); }
    // The Hoihos' own area entities, in id order: each Hoiho makes one.
    static std::vector<Entity*> Areas()
    {
        // A copy of the pointers, so a caller may delete the areas while walking the result.
        std::vector<Entity*> areas;
        for (Entity& e : EntityManager::GetInstance()->GetEntities())
            if (e.IsActive() && e.GetTag() == "GT_HoihoAOE") areas.push_back(&e);
        return areas;
    }
    static void Wear(GAME::Player& player, const char* tag)
    {
        // The tag says which kind of hat is worn and the flag that one is worn; the rules clear
        // both when it is lost, so both are set here.
        EntityOf(player).SetTag(tag);
        player.m_character->m_hasHat = true;
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        // The bool adds 0 or 1. Inactive slots are left out, so a deleted entity is not counted
        // even if it keeps its name.
        for (const Entity& e : EntityManager::GetInstance()->GetEntities()) n += e.IsActive() && e.GetName() == name;
        return n;
    }
    // Fake hats are counted by tag, real ones by the name Tipare.
    int CountTagged(const std::string& tag) const
    {
        int n = 0;
        for (const Entity& e : EntityManager::GetInstance()->GetEntities()) n += e.IsActive() && e.GetTag() == tag;
        return n;
    }
    // The hat id and the invulnerability timer are the fixture's own and carry over between calls
    // in one test.
    void All() { GAME::UpdateMatchInteractions(seats.List(), hatId, invulnerability, GAME::kHatInvulnerabilityLimit); }

    MatchHarness match;
    MatchSeats seats{match};
    // Names no entity, so by default no hat counts as the arena's.
    int hatId = -1;
    float invulnerability = 0.0f;
};

TEST_F(MatchRules, ARealHatIsTakenOverAFakeOneInTheSameFrame)
{
    GAME::Player& p = Seat(GAME::CT_KIWI, 0.0f);
    Entity& fake = Thing("GT_Fake_Hat");
    Entity& hat = Thing("GT_Hat");
    // The fake hat is written first, so the real one must win by rule and not by its place in the
    // touch list.
    Touch(p, fake);
    Touch(p, hat);
    All();
    EXPECT_EQ(EntityOf(p).GetTag(), "GT_Player_Hat");
    EXPECT_TRUE(p.m_character->m_hasHat);
    EXPECT_FALSE(hat.IsActive());
    EXPECT_TRUE(fake.IsActive());
}

TEST_F(MatchRules, DodosAndShieldedBirdsWalkThroughFakeHats)
{
    struct Case {
        int bird;
        bool shielded;
        const char* tagAfter;
    };
    // The Kakapo appears twice, with and without its shield, to show that the shield and not the
    // bird makes the difference.
    for (const Case c : {Case{GAME::CT_DODO, false, "GT_Player"}, Case{GAME::CT_KAKAPO, true, "GT_Player"},
                         Case{GAME::CT_KAKAPO, false, "GT_Player_FakeHat"}}) {
        SCOPED_TRACE(c.bird);
        GAME::Player& p = Seat(c.bird, 0.0f);
        p.m_character->m_shielded = c.shielded;
        Entity& fake = Thing("GT_Fake_Hat");
        Touch(p, fake);
        GAME::UpdateHatPickup(seats.List(), hatId);
        EXPECT_EQ(EntityOf(p).GetTag(), c.tagAfter);
        // Converted to std::string to compare text and not addresses. The hat stays on the ground
        // exactly when the bird did not take it.
        EXPECT_EQ(fake.IsActive(), c.tagAfter == std::string("GT_Player"));
        seats.Remove(p);
    }
}

TEST_F(MatchRules, AHitKnocksTheVictimAwayAndCountsIt)
{
    // The victim stands once on each side, so the push must point away from the attacker: +60 on
    // the right and -60 on the left. A negative Y is upward.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        GAME::Player& a = Seat(GAME::CT_DODO, 0.0f);
        GAME::Player& v = Seat(GAME::CT_KIWI, side);
        a.m_character->m_attackHitboxLive = true;
        Touch(a, v);
        GAME::ResolveAttacks(seats.List());
        EXPECT_EQ(VelocityOf(EntityOf(v)).X, side * 60.0f);
        EXPECT_EQ(VelocityOf(EntityOf(v)).Y, -7.0f);
        EXPECT_EQ(v.m_hits, 1);
        EXPECT_TRUE(v.m_knockedBack);
        EXPECT_EQ(v.m_knockbackTimer, 0.5f);
        EXPECT_EQ(v.m_character->m_actionState, GAME::ACTION_KNOCKED_BACK);
        EXPECT_TRUE(v.m_character->m_animation.m_knockback);
        // The effect is moved to the victim, not to the attacker at 0.
        EXPECT_EQ(PositionOf(*v.m_character->GetEffect("KnockbackPrefab")).X, side);
        EXPECT_EQ(match.Sounds().back().name, "SFX_V_Kiwi_Knockback");
        EXPECT_EQ(a.m_hits, 0);
        seats.Remove(a);
        seats.Remove(v);
    }
}

TEST_F(MatchRules, BurningCassowaryCountsThreeHits)
{
    GAME::Player& a = Seat(GAME::CT_CASSOWARY, 0.0f);
    GAME::Player& v = Seat(GAME::CT_KIWI, 1.0f);
    a.m_character->m_attackHitboxLive = true;
    // With the special effect on, one contact adds 3 to the count instead of the 1 a plain hit
    // adds.
    a.m_character->m_specialEffectOn = true;
    Touch(a, v);
    GAME::ResolveAttacks(seats.List());
    EXPECT_EQ(v.m_hits, 3);
}

TEST_F(MatchRules, LavaPushesHalfAsHardThroughShieldsWithoutCountingAHit)
{
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        GAME::Player& v = Seat(GAME::CT_KAKAPO, side);
        // The shield is set to show that lava ignores it.
        v.m_character->m_shielded = true;
        Entity& lava = Thing("LavaCraterCollider", 0.0f);
        Touch(v, lava);
        GAME::ApplyLavaKnockback(seats.List());
        // Half of an attack's 60 and 7, pointing away from the lava at 0.
        EXPECT_EQ(VelocityOf(EntityOf(v)).X, side * 30.0f);
        EXPECT_EQ(VelocityOf(EntityOf(v)).Y, -3.5f);
        EXPECT_EQ(v.m_hits, 0);
        seats.Remove(v);
    }
}

TEST_F(MatchRules, ADizzyVictimOnlyRumblesAndStillCountsTheHit)
{
    GAME::Player& a = Seat(GAME::CT_DODO, 0.0f);
    GAME::Player& v = Seat(GAME::CT_KIWI, 1.0f);
    // The victim is the second seat, at index 1, and holds pad 0.
    ControllerSystem::GetInstance()->PlayerPads()[1] = 0;
    v.m_dizzy = true;
    a.m_character->m_attackHitboxLive = true;
    Touch(a, v);
    GAME::ResolveAttacks(seats.List());
    EXPECT_EQ(v.m_hits, 1);
    EXPECT_FALSE(v.m_knockedBack);
    EXPECT_EQ(VelocityOf(EntityOf(v)).X, 0.0f);
    // A dizzy victim's pad shakes for 1.0 s where a plain hit gives 0.3 s; the strength is the
    // same.
    EXPECT_EQ(ControllerSystem::GetInstance()->GetRumbleTime(0), 1.0f);
    EXPECT_EQ(ControllerSystem::GetInstance()->GetRumbleStrength(0), 35000.0f);
}

// The rumble belongs to the pad the victim holds, not to the pad numbered
// like the seat; a keyboard seat holds none.
TEST_F(MatchRules, AHitRumblesTheVictimsOwnPadOnly)
{
    struct Case {
        int victimPad;
    };
    // Pad 2 differs from the victim's seat index, 1, so mixing up the two would shake the wrong
    // pad. With -1 no pad may shake at all.
    for (const Case c : {Case{2}, Case{-1}}) {
        SCOPED_TRACE(c.victimPad);
        ControllerSystem* pads = ControllerSystem::GetInstance();
        // The previous case has left its rumble on a pad, which would be read again below.
        for (int p = 0; p < ControllerSystem::PadCount; ++p) pads->SetRumble(p, 0.0f, 0.0f);
        GAME::Player& a = Seat(GAME::CT_DODO, 0.0f);
        GAME::Player& v = Seat(GAME::CT_KIWI, 1.0f);
        // The attacker holds a real pad, so its staying still is checked as well.
        pads->PlayerPads()[0] = 0;
        pads->PlayerPads()[1] = c.victimPad;
        a.m_character->m_attackHitboxLive = true;
        Touch(a, v);
        GAME::ResolveAttacks(seats.List());
        for (int p = 0; p < ControllerSystem::PadCount; ++p) {
            SCOPED_TRACE(p);
            const bool shakes = p == c.victimPad;
            EXPECT_EQ(pads->GetRumbleStrength(p), shakes ? 35000.0f : 0.0f);
            EXPECT_EQ(pads->GetRumbleTime(p), shakes ? 0.3f : 0.0f);
        }
        seats.Remove(a);
        seats.Remove(v);
    }
}

TEST_F(MatchRules, AShieldedBirdTakesNoPlainHit)
{
    GAME::Player& a = Seat(GAME::CT_DODO, 0.0f);
    GAME::Player& v = Seat(GAME::CT_KAKAPO, 1.0f);
    // The victim holds a pad; without one, the zero rumble below would hold for any hit.
    ControllerSystem::GetInstance()->PlayerPads()[1] = 0;
    v.m_character->m_shielded = true;
    a.m_character->m_attackHitboxLive = true;
    Touch(a, v);
    // Counted after seating and before the attack, so a sound from the setup is not taken for a
    // knockback voice.
    const std::size_t sounds = match.Sounds().size();
    GAME::ResolveAttacks(seats.List());
    EXPECT_EQ(v.m_hits, 0);
    EXPECT_FALSE(v.m_knockedBack);
    EXPECT_NE(v.m_character->m_actionState, GAME::ACTION_KNOCKED_BACK);
    EXPECT_FALSE(v.m_character->m_animation.m_knockback);
    EXPECT_EQ(VelocityOf(EntityOf(v)).X, 0.0f);
    EXPECT_EQ(match.Sounds().size(), sounds) << "no knockback voice";
    EXPECT_EQ(ControllerSystem::GetInstance()->GetRumbleTime(0), 0.0f);
    EXPECT_EQ(ControllerSystem::GetInstance()->GetRumbleStrength(0), 0.0f);
}

TEST_F(MatchRules, AShieldedCarrierEndsTheFramesAttacks)
{
    GAME::Player& first = Seat(GAME::CT_DODO, 0.0f);
    GAME::Player& carrier = Seat(GAME::CT_KAKAPO, 1.0f);
    GAME::Player& second = Seat(GAME::CT_KIWI, 3.0f);
    GAME::Player& target = Seat(GAME::CT_TEAL, 4.0f);
    Wear(carrier, "GT_Player_Hat");
    carrier.m_character->m_shielded = true;
    first.m_character->m_attackHitboxLive = true;
    second.m_character->m_attackHitboxLive = true;
    // The shielded carrier is met by the first attacker in seat order. That contact ends the whole
    // call, so the second pair's otherwise good hit is dropped.
    Touch(first, carrier);
    Touch(second, target);
    GAME::ResolveAttacks(seats.List());
    EXPECT_EQ(EntityOf(carrier).GetTag(), "GT_Player_Hat");
    EXPECT_FALSE(carrier.m_knockedBack);
    EXPECT_EQ(target.m_hits, 0);
    EXPECT_FALSE(target.m_knockedBack);
}

TEST_F(MatchRules, KnockingOffAHatDropsItTowardTheAttacker)
{
    GAME::Player& a = Seat(GAME::CT_DODO, 0.0f);
    GAME::Player& v = Seat(GAME::CT_KIWI, 2.0f, 1.0f);
    Wear(v, "GT_Player_Hat");
    a.m_character->m_attackHitboxLive = true;
    Touch(a, v);
    GAME::ResolveAttacks(seats.List());
    EXPECT_EQ(EntityOf(v).GetTag(), "GT_Player");
    EXPECT_FALSE(v.m_character->m_hasHat);
    // Losing the hat takes the place of the hit, which is not counted.
    EXPECT_EQ(v.m_hits, 0);
    Entity* hat = GAME::FindEntityByTag("GT_Hat_Invul");
    ASSERT_NE(hat, nullptr);
    // From above the victim, 0.3 toward the middle.
    EXPECT_FLOAT_EQ(PositionOf(*hat).X, 1.7f);
    EXPECT_FLOAT_EQ(PositionOf(*hat).Y, -0.5f);
    EXPECT_EQ(VelocityOf(*hat).X, -5.0f);
    EXPECT_EQ(VelocityOf(*hat).Y, -5.0f);
    EXPECT_EQ(Count("TipareSpark"), 0);
}

// While a point is shown, hats are lost but only an attack's fake hat falls.
TEST_F(MatchRules, WhileAPointIsShownOnlyAnAttackDropsAFakeHat)
{
    // Constructing the controller makes it the current match, which is where the rules look up
    // whether a point is shown.
    GAME::MatchController shown(3, 9.0f, 4);
    shown.m_pointShown = true;
    struct Case {
        const char* name;
        const char* worn;
        int hatsDropped;
        int fakeHatsDropped;
        const char* source;  // an attacker's bird, or the tag the victim touches
    };
    const Case cases[] = {
        {"attack, real hat", "GT_Player_Hat", 0, 0, "attack"},
        {"attack, fake hat", "GT_Player_FakeHat", 0, 1, "attack"},
        {"lava, real hat", "GT_Player_Hat", 0, 0, "LavaFlowCollider1"},
        {"lava, fake hat", "GT_Player_FakeHat", 0, 0, "LavaFlowCollider2"},
        {"hoiho, real hat", "GT_Player_Hat", 0, 0, "hoiho"},
        {"hoiho, fake hat", "GT_Player_FakeHat", 0, 0, "hoiho"},
        {"chicks, real hat", "GT_Player_Hat", 0, 0, "GT_TealChicks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GAME::Player& v = Seat(GAME::CT_KIWI, 2.0f);
        Wear(v, c.worn);
        // Made a std::string so the comparisons below go by text.
        const std::string source = c.source;
        GAME::Player* other = nullptr;
        Entity* thing = nullptr;
        if (source == "attack") {
            other = &Seat(GAME::CT_DODO, 0.0f);
            other->m_character->m_attackHitboxLive = true;
            Touch(*other, v);
        } else if (source == "hoiho") {
            other = &Seat(GAME::CT_HOIHO, 0.0f);
            other->m_character->m_specialEffectOn = true;
            Touch(*Areas().front(), EntityOf(v));
        } else {
            thing = &Thing(source);
            Touch(v, *thing);
        }
        // The complete pass runs, so the zeros below hold for all the rules together and not just
        // for the one being provoked.
        All();
        EXPECT_EQ(EntityOf(v).GetTag(), "GT_Player");
        EXPECT_FALSE(v.m_character->m_hasHat);
        EXPECT_EQ(Count("Tipare"), c.hatsDropped);
        EXPECT_EQ(CountTagged("GT_Fake_Hat"), c.fakeHatsDropped);
        seats.Remove(v);
        if (other) seats.Remove(*other);
        if (thing) EntityManager::GetInstance()->DeleteEntity(thing);
        // The fake hat dropped in one case must not be counted in the next, which expects none.
        GAME::ClearMatchEntityLists();
    }
}

TEST_F(MatchRules, ATakaheChargeCountsAHitInEveryFrameOfContact)
{
    GAME::Player& a = Seat(GAME::CT_TAKAHE, 0.0f);
    GAME::Player& v = Seat(GAME::CT_KIWI, 1.0f);
    // A charge uses the special hitbox; the plain attack hitbox stays as it was.
    a.m_character->m_specialHitboxLive = true;
    Touch(a, v);
    // The touch list is left alone between calls, so one unbroken contact is resolved three times
    // and nothing holds back the repeats.
    for (int frame = 0; frame < 3; ++frame) GAME::ResolveAttacks(seats.List());
    EXPECT_EQ(v.m_hits, 3);
}

TEST_F(MatchRules, ChicksKnockOffOnlyARealHat)
{
    struct Case {
        const char* worn;
        const char* tagAfter;
        int hats;
    };
    for (const Case c : {Case{"GT_Player_Hat", "GT_Player", 1}, Case{"GT_Player_FakeHat", "GT_Player_FakeHat", 0}}) {
        SCOPED_TRACE(c.worn);
        GAME::Player& v = Seat(GAME::CT_KIWI, 2.0f);
        Wear(v, c.worn);
        // The chick stands to the right of the victim at 2, so the push goes left, at the full 60
        // of an attack.
        Entity& chick = Thing("GT_TealChicks", 3.0f);
        Touch(v, chick);
        GAME::ApplyTealChicksKnockback(seats.List());
        EXPECT_EQ(VelocityOf(EntityOf(v)).X, -60.0f);
        // A fake hat stays on although the bird is pushed just as hard.
        EXPECT_EQ(EntityOf(v).GetTag(), c.tagAfter);
        EXPECT_EQ(Count("Tipare"), c.hats);
        if (Entity* hat = GAME::FindEntityByTag("GT_Hat_Invul")) {
            EXPECT_EQ(VelocityOf(*hat).X, -5.0f);  // away from the chick
            // A hat left lying would be counted as dropped in the next case.
            EntityManager::GetInstance()->DeleteEntity(hat);
        }
        seats.Remove(v);
        EntityManager::GetInstance()->DeleteEntity(&chick);
    }
}

TEST_F(MatchRules, TwoHoihosShareTheFirstAreaAndNeitherFreezes)
{
    GAME::Player& h1 = Seat(GAME::CT_HOIHO, 0.0f);
    GAME::Player& h2 = Seat(GAME::CT_HOIHO, 4.0f);
    GAME::Player& nearFirst = Seat(GAME::CT_KIWI, 1.0f);
    GAME::Player& nearSecond = Seat(GAME::CT_DODO, 5.0f);
    h1.m_character->m_specialEffectOn = true;
    h2.m_character->m_specialEffectOn = true;
    // Each Hoiho must have made its own area; otherwise the indexing below would have nothing to
    // point at.
    ASSERT_EQ(Areas().size(), 2u);
    Entity& first = *Areas()[0];
    Entity& second = *Areas()[1];
    Touch(first, EntityOf(nearFirst));
    // Both areas list a Hoiho as well, to show that the contact does not freeze it.
    Touch(first, EntityOf(h1));
    Touch(second, EntityOf(nearSecond));
    Touch(second, EntityOf(h2));
    // Both effects are on, but the contacts of the first area are the ones that count, so the bird
    // listed in the second area alone stays free.
    GAME::ApplyHoihoAoe(seats.List());
    EXPECT_TRUE(nearFirst.m_character->m_frozen);
    // Freezing works by zeroing speed and jump and setting a hold of 1.0.
    EXPECT_EQ(nearFirst.m_character->m_moveSpeed, 0.0f);
    EXPECT_EQ(nearFirst.m_character->m_jumpVelocity, 0.0f);
    EXPECT_EQ(nearFirst.m_character->m_effectHoldB, 1.0f);
    EXPECT_FALSE(nearSecond.m_character->m_frozen);
    EXPECT_FALSE(h1.m_character->m_frozen);
    EXPECT_FALSE(h2.m_character->m_frozen);
    EXPECT_EQ(VelocityOf(EntityOf(nearFirst)).X, 0.0f);  // no knockback
}

// Two seats on one bird share the entity name: only the seat whose own
// entity the area touches is frozen, and its hat falls once.
TEST_F(MatchRules, TheAreaFreezesTheTouchedSeatOfTwoOnOneBird)
{
    GAME::Player& hoiho = Seat(GAME::CT_HOIHO, 0.0f);
    GAME::Player& untouched = Seat(GAME::CT_DODO, -5.0f);
    GAME::Player& touched = Seat(GAME::CT_DODO, 1.0f);
    // The case needs two birds with equal names; a rule that looked its victim up by name could
    // pick the untouched one.
    ASSERT_EQ(EntityOf(untouched).GetName(), EntityOf(touched).GetName());
    hoiho.m_character->m_specialEffectOn = true;
    Wear(touched, "GT_Player_Hat");
    Entity& area = *Areas().front();
    Touch(area, EntityOf(touched));
    GAME::ApplyHoihoAoe(seats.List());
    EXPECT_TRUE(touched.m_character->m_frozen);
    EXPECT_FALSE(untouched.m_character->m_frozen);
    EXPECT_EQ(EntityOf(touched).GetTag(), "GT_Player");
    // The shared name must not make the hat fall a second time.
    EXPECT_EQ(Count("Tipare"), 1);
    Entity* hat = GAME::FindEntityByTag("GT_Hat_Invul");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(VelocityOf(*hat).X, 5.0f);  // away from the Hoiho
}

TEST_F(MatchRules, NoAreaEntityFreezesNobody)
{
    GAME::Player& hoiho = Seat(GAME::CT_HOIHO, 0.0f);
    GAME::Player& v = Seat(GAME::CT_KIWI, 1.0f);
    hoiho.m_character->m_specialEffectOn = true;
    // The effect stays on, so the rule does go looking for an area and must cope with finding
    // none.
    for (Entity* area : Areas()) EntityManager::GetInstance()->DeleteEntity(area);
    GAME::ApplyHoihoAoe(seats.List());
    EXPECT_FALSE(v.m_character->m_frozen);
}

TEST_F(MatchRules, SparklesGoWithTheFirstPickupOfTheArenasOrTheRoundsHat)
{
    struct Case {
        const char* name;
        bool arenaHat;
        bool roundHat;
        int sparklesLeft;
    };
    for (const Case c : {Case{"arena's hat", true, false, 0}, Case{"round's hat", false, true, 0},
                         Case{"another hat", false, false, 2}}) {
        SCOPED_TRACE(c.name);
        // Made anew in each case, so the rule reads the round's hat id from this controller as the
        // current match.
        GAME::MatchController round(3, 9.0f, 1);
        // A global flag that the pickup sets; it has to be false for a pickup to count as the
        // first.
        GAME::SparklesRemoved = false;
        GAME::Player& p = Seat(GAME::CT_KIWI, 0.0f);
        Entity* hat = GAME::CreateHat({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
        // Skips the wait in which a new hat cannot be picked up.
        hat->SetTag("GT_Hat");
        // In each case the ids that should not match are numbers other than the hat's own.
        hatId = c.arenaHat ? hat->GetId() : 2499;
        round.m_roundHatId = c.roundHat ? hat->GetId() : 2498;
        Touch(p, *hat);
        GAME::UpdateHatPickup(seats.List(), hatId);
        EXPECT_EQ(Count("TipareSpark"), c.sparklesLeft);
        // The flag is set by all three pickups, including the last one, which leaves both sparkles
        // standing.
        EXPECT_TRUE(GAME::SparklesRemoved);
        EXPECT_EQ(EntityOf(p).GetTag(), "GT_Player_Hat");
        seats.Remove(p);
        // The last case leaves two sparkles behind, and any left over would spoil a later count.
        for (Entity& e : EntityManager::GetInstance()->GetEntities())
            if (e.IsActive() && e.GetName() == "TipareSpark") EntityManager::GetInstance()->DeleteEntity(&e);
    }
}

TEST_F(MatchRules, KiwiParticlesSlowOtherBirds)
{
    struct Case {
        int bird;
        bool shielded;
        bool slowed;
    };
    // The Kiwi is immune to the particles by its kind, the Kakapo by its shield.
    for (const Case c :
         {Case{GAME::CT_DODO, false, true}, Case{GAME::CT_KIWI, false, false}, Case{GAME::CT_KAKAPO, true, false}}) {
        SCOPED_TRACE(c.bird);
        GAME::Player& p = Seat(c.bird, 0.0f);
        p.m_character->m_shielded = c.shielded;
        Entity& particle = Thing("GT_Kiwi_Particle");
        Touch(p, particle);
        GAME::ApplyKiwiParticleSlow(seats.List());
        EXPECT_EQ(p.m_character->m_slowTimer, c.slowed ? 5.0f : 0.0f);
        // Slowed birds drop from 4.5 to 2.0 with 5.0 on the timer; for the others both values stay
        // as they were.
        EXPECT_EQ(p.m_character->m_moveSpeed, c.slowed ? 2.0f : 4.5f);
        seats.Remove(p);
        EntityManager::GetInstance()->DeleteEntity(&particle);
    }
}

TEST_F(MatchRules, FloorsGroundABirdAndEndItsJump)
{
    for (const char* floor : {"Ground", "GeyserPlatform", "GeyserPlatform2", "Dragonfly", "Dragonfly2", "Wall"}) {
        SCOPED_TRACE(floor);
        GAME::Player& p = Seat(GAME::CT_KIWI, 0.0f);
        // The bird starts in mid-jump, so each flag has to change for a floor. The wall is the
        // counterexample and must leave the jump running.
        p.m_character->m_airborne = true;
        p.m_character->m_animation.m_jump = true;
        Entity& under = Thing(floor);
        Touch(p, under);
        GAME::UpdateGroundContacts(seats.List());
        // Text comparison again, so the one name that is no floor flips all three expectations.
        const bool isFloor = std::string(floor) != "Wall";
        EXPECT_EQ(p.m_character->m_grounded, isFloor);
        EXPECT_EQ(p.m_character->m_airborne, !isFloor);
        EXPECT_EQ(p.m_character->m_animation.m_jump, !isFloor);
        seats.Remove(p);
        EntityManager::GetInstance()->DeleteEntity(&under);
    }
}

TEST_F(MatchRules, ANewHatIsOutOfReachForAboutASecond)
{
    Entity* hat = GAME::CreateHat({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true);
    int steps = 0;
    // The cap of 100 ends the loop should the tag never change, and the step count then fails.
    while (hat->GetTag() == "GT_Hat_Invul" && steps < 100) {
        GAME::UpdateHatInvulnerability(invulnerability, 1.0f);
        ++steps;
    }
    EXPECT_EQ(steps, 62);  // 61 increments, then the change
    EXPECT_EQ(hat->GetTag(), "GT_Hat");
    // The timer is passed by reference and set back to 0, so the next hat gets its full wait.
    EXPECT_EQ(invulnerability, 0.0f);
}

TEST_F(MatchRules, NoMatchReadsAsNoPointShown)
{
    // Other tests create controllers; this one needs the pointer to be null to mean anything.
    ASSERT_EQ(GAME::CurrentMatch, nullptr);
    GAME::Player& v = Seat(GAME::CT_KIWI, 2.0f);
    Wear(v, "GT_Player_Hat");
    Entity& lava = Thing("LavaFlowCollider1", 3.0f);
    Touch(v, lava);
    // With no match to ask, the rule must neither fail nor hold the hat back: it drops as in
    // normal play.
    GAME::ApplyLavaKnockback(seats.List());
    Entity* hat = GAME::FindEntityByTag("GT_Hat_Invul");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(VelocityOf(*hat).X, 5.0f);  // toward the lava
}

}  // namespace
