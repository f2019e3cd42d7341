// The birds' shared behaviour, on the headless match: the basic attack, the
// special's life cycle, running and jumping, the aura, the effects, textures
// and footsteps.
#include "game/birds/CharacterClass.h"
#include "game/common/SpriteSheets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FixedSteps.h"

#include <algorithm>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/ResourceManager.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityHelpers.h"
#include "game/common/Random.h"
#include "game/match/GameSettings.h"
#include "support/game/MatchHarness.h"
#include "support/JsonSupport.h"
#include "support/TempAssetTree.h"

using namespace ENGINE;
using ::testing::ElementsAre;
using testsupport::MatchHarness;

namespace {

using testsupport::StepsToRunOut;

// A bird as the real ones are built: an entity from its prefab, tagged as a
// player, and a special that records when it fires.
constexpr const char* kBirdPrefab = R"({"ARCHETYPE": {
    "NAME": "TestBird", "IS_ACTIVE": true, "TAG": "",
    "TRANSFORM": {"POSITION": [0.0, 0.0, 0.0], "ROTATION": [0.0, 0.0, 0.0], "SCALE": [1.5, 1.5, 0.0]},
    "GRAPHICS": {"TEXTURE_NAME": "Dodo_Idle", "PATH": "Assets\\Arts\\Characters\\Dodo\\Dodo_Idle.png",
                 "TYPE": "ResTexture", "ALPHA": true, "LAYER_ORDER": 2, "Z_INDEX": 5},
    "RIGID_BODY": {"FRICTION": [0.0, 0.99, 0.0], "MASS": 1.0, "DYNAMIC": true, "GRAVITY": true},
    "COLLIDER": {"COLLIDER_X": 1.0, "COLLIDER_Y": 1.0, "COLLIDERTYPE": 1.0},
    "ANIMATION": {"ANIMATIONLOOP": true, "FRAMES_WIDTH": 3, "FRAMES_HEIGHT": 3, "ANIMATOR_TIMER": 0.1,
                  "FRAMES_TOTAL": 9, "FRAMES_MISSING": 2}
}})";

// The type given picks the bird's data, such as voice, aura offset and textures, while the entity
// is built from the one prefab above whatever the type. A type with no data, such as 7, can
// therefore still be built and tested.
class TestBird : public GAME::CharacterClass {
public:
    explicit TestBird(int type, float windUp = 0.7f) : CharacterClass(type)
    {
        // The entity starts with no components; reading the prefab into it adds them. The prefab's
        // tag is empty, so the player tag is set afterwards.
        Entity* entity = GAME::CreateEntityWith({});
        const Json::Document prefab = testsupport::ParseJson(kBirdPrefab);
        EntityManager::GetInstance()->DeserializeArchetype(entity, prefab);
        entity->SetTag("GT_Player");
        // The base class finds its entity through this id, so it must be set before a test calls
        // GetEntity or moves the bird.
        m_entityId = entity->GetId();
        m_specialWindUp = windUp;
    }
    // The durations every bird sets, in the machine's order.
    void SetDurations(const std::array<float, GAME::kStateCount>& seconds)
    {
        // Storing the array is not enough: the states get their durations when ApplyStateDurations
        // runs, so the two lines belong together in this order.
        m_stateDurations = seconds;
        ApplyStateDurations();
    }
    // Adds one entry per firing, so a special that fired twice would show as two numbers and not
    // be hidden by a flag.
    void Special() override { firedInCall.push_back(specialCalls); }
    // Entities the test makes for the bird's own special.
    void Adopt(Entity* entity) { AdoptEntity(entity); }

    // It has to be set before UpdateSpecial is called, since Special reads it during that call.
    // Tests that don't count leave it at 0.
    int specialCalls = 0;  // UpdateSpecial calls, counted by the test
    std::vector<int> firedInCall;
};

// Tests hold their birds as locals, which go before the match member does. Most tests step a bird
// by hand, calling its methods inside the callback of match.Run, which runs once per frame.
class Character : public ::testing::Test {
protected:
    Entity& EntityOf(const GAME::CharacterClass& bird) { return *bird.GetEntity(); }
    static Vector2D Position(const Entity* entity) { return entity->GetTransform()->GetPosition(); }
    // A resource that isn't loaded counts as 0, so a test can compare counts before and after a
    // load without asking whether the resource exists.
    int Count(const std::string& name) const
    {
        const Resource* resource = ResourceManager::GetInstance()->Peek(name);
        return resource ? resource->GetReferenceCount() : 0;
    }
    // Matches a whole line, not a part of one, so the text must be exactly what the engine logged.
    static bool Logged(const std::string& line)
    {
        return std::find(EngineLog.begin(), EngineLog.end(), line) != EngineLog.end();
    }
    // A bird standing on the ground with its effects, as the arena sets it up.
    std::unique_ptr<TestBird> GroundedBird(int type = GAME::CT_DODO, int player = 1)
    {
        auto bird = std::make_unique<TestBird>(type);
        bird->m_playerNumber = player;
        bird->CreateEffects();
        bird->m_grounded = true;
        EntityOf(*bird).GetTransform()->SetPosition(1.0f, 2.0f, 0.0f);
        return bird;
    }
    // The scene's own entities are counted too, so a single result means little; tests use the
    // difference between two calls.
    int ActiveEntities()
    {
        int active = 0;
        for (const Entity& entity : match.Entities().GetEntities()) active += entity.IsActive();
        return active;
    }

    Character() { EXPECT_TRUE(match.LoadScene()); }

    MatchHarness match;
};

}  // namespace

TEST_F(Character, TheBirdsDurationsReachItsStatesInTheMachinesOrder)
{
    TestBird bird(GAME::CT_CASSOWARY);
    // In this list 1.5 stands at index 4 alone and 4.0 at index 7 alone, so a shift by one place
    // would show in SpecialAttack or Win. The 0.5 of Jump occurs three times and proves less.
    bird.SetDurations({0.0f, 0.0f, 0.5f, 0.5f, 1.5f, 0.5f, 0.0f, 4.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(bird.m_animation.State(GAME::StateIndex::SpecialAttack).GetDuration(), 1.5f);
    // The timer must be loaded along with the duration, or the state's first run would be shorter
    // than the later ones.
    EXPECT_FLOAT_EQ(bird.m_animation.State(GAME::StateIndex::SpecialAttack).GetTimer(), 1.5f);
    EXPECT_FLOAT_EQ(bird.m_animation.State(GAME::StateIndex::Win).GetDuration(), 4.0f);
    EXPECT_FLOAT_EQ(bird.m_animation.State(GAME::StateIndex::Jump).GetDuration(), 0.5f);
    EXPECT_FLOAT_EQ(bird.m_animation.State(GAME::StateIndex::Stun).GetDuration(), 0.0f);
}

TEST_F(Character, AnAttackFiresOnThe14thUpdateWithItsHitboxLiveForThatUpdateOnly)
{
    // The attack delay takes 13 steps to run out and the hit comes on the update after it, hence
    // 14. Asserting this first makes a changed step length fail here and not as a puzzling hit
    // time.
    ASSERT_EQ(StepsToRunOut(0.2f), 13);
    TestBird bird(GAME::CT_CASSOWARY);
    bird.m_attackRequested = true;
    std::vector<int> live;
    int update = 0;
    // Six updates follow the hit, enough to see that the hitbox goes off again and that one
    // request gives one attack.
    match.Run(20, [&] {
        bird.Update();
        ++update;
        EXPECT_TRUE(bird.m_animation.m_attack) << "raised from the request on, " << update;
        // Read after Update, so the list holds the updates that ended with a live hitbox. A hitbox
        // left on for one update more would give 14, 15.
        if (bird.m_attackHitboxLive) live.push_back(update);
    });
    EXPECT_THAT(live, ElementsAre(14));
    // Frames count from 1, as the updates do here, so the voice belongs to the same step as the
    // hit and not to the request.
    EXPECT_THAT(match.SoundsIn(14), ElementsAre("SFX_V_Casso_Attack"));
    EXPECT_EQ(match.Sounds().size(), 1u);
    EXPECT_FALSE(bird.m_attackRequested);
    EXPECT_FLOAT_EQ(bird.m_attackDelayTimer, 0.2f) << "reloaded for the next attack";
}

TEST_F(Character, AFiredAttackKeepsTheBirdBusyForTheBusyTime)
{
    TestBird bird(GAME::CT_DODO);
    bird.m_attackRequested = true;
    std::vector<bool> busy;
    // The first 14 updates reach the hit; the other 16 cover the busy time and a few free updates
    // behind it.
    match.Run(14 + 16, [&] {
        bird.Update();
        busy.push_back(bird.m_busy);
    });
    // Busy from the hit (update 14); the busy timer's 13 steps, then the update that clears it.
    const int cleared = 14 + StepsToRunOut(0.2f) + 1;
    for (int update = 1; update <= int(busy.size()); ++update)
        EXPECT_EQ(busy[size_t(update - 1)], update >= 14 && update < cleared) << update;
}

TEST_F(Character, AFrozenBirdNeitherAttacksNorHoldsItsHitbox)
{
    TestBird bird(GAME::CT_DODO);
    bird.m_attackRequested = true;
    bird.m_frozen = true;
    // Raised by hand, so that the check below shows Update taking it down. Otherwise it would be
    // false from the start.
    bird.m_attackHitboxLive = true;
    // Well past the 14 updates an attack needs, so a delay that kept counting while frozen would
    // have fired.
    match.Run(30, [&] { bird.Update(); });
    EXPECT_FALSE(bird.m_attackHitboxLive);
    EXPECT_FALSE(bird.m_animation.m_attack);
    EXPECT_TRUE(bird.m_attackRequested) << "the request waits";
    EXPECT_TRUE(match.Sounds().empty());
}

TEST_F(Character, TheSpecialHoldsItsFlagFiresAfterItsWindUpAndEndsAfterEightSeconds)
{
    ASSERT_EQ(StepsToRunOut(8.0f), 481);
    // firesInCall counts UpdateSpecial calls from 1. A wind-up of 0.2 s takes 13 steps and fires
    // on the next call, the 14th; a wind-up of zero fires in the first call. The end does not
    // depend on the wind-up: 481 steps and one call more, 482, in each case.
    const struct {
        float windUp;
        int firesInCall;
    } cases[] = {{0.7f, 44}, {0.2f, 14}, {0.0f, 1}};
    for (const auto& c : cases) {
        TestBird bird(GAME::CT_KIWI, c.windUp);
        for (int special = 0; special < 2; ++special) {  // the first special is like every later one
            bird.StartSpecial();
            ASSERT_TRUE(bird.m_specialRunning) << c.windUp << " special " << special;
            std::vector<int> flagRaised;
            int endedInCall = 0;
            // The bound of 500 lies above the expected 482 and keeps a special that never ends
            // from hanging the test. endedInCall would then still be 0 and fail below.
            for (int call = 1; call <= 500 && !endedInCall; ++call) {
                bird.specialCalls = call;
                bird.UpdateSpecial();
                if (bird.m_animation.m_special) flagRaised.push_back(call);
                if (!bird.m_specialRunning) endedInCall = call;
                // Asking again on each call while it runs is a test in itself: a start that was
                // accepted would reload the timers, and the special would not end in call 482.
                if (bird.m_specialRunning) {
                    bird.StartSpecial();  // refused while it runs
                    EXPECT_TRUE(bird.m_specialRunning);
                }
            }
            // A call adds at most one entry, so 61 entries with 1 in front and 61 at the back mean
            // calls 1 to 61 without a gap.
            EXPECT_EQ(flagRaised.size(), 61u) << c.windUp;
            EXPECT_EQ(flagRaised.front(), 1);
            EXPECT_EQ(flagRaised.back(), 61);
            EXPECT_EQ(endedInCall, 482) << c.windUp;
            EXPECT_THAT(bird.firedInCall, ElementsAre(c.firesInCall)) << c.windUp << " special " << special;
            // Both must be back at their starting values when the special ends, because the second
            // round runs on the same bird without any reset by the test.
            EXPECT_FALSE(bird.m_specialFired);
            EXPECT_FLOAT_EQ(bird.m_specialAnimTimer, 1.0f);
            // The bird keeps this list across rounds; without the clear the second round would
            // find two entries.
            bird.firedInCall.clear();
        }
    }
}

TEST_F(Character, ASpecialIsRefusedWhileBusyOrFrozenAndPlaysTheVoiceWhenTaken)
{
    TestBird bird(GAME::CT_HOIHO);
    // Busy is lifted before frozen is set, so each refusal has a single cause. One check after
    // both is enough, as a special accepted by either call would still be running.
    bird.m_busy = true;
    bird.StartSpecial();
    bird.m_busy = false;
    bird.m_frozen = true;
    bird.StartSpecial();
    EXPECT_FALSE(bird.m_specialRunning);
    bird.m_frozen = false;
    bird.StartSpecial();
    EXPECT_TRUE(bird.m_specialRunning);
    EXPECT_EQ(bird.m_actionState, GAME::ACTION_SPECIAL);
    EXPECT_FLOAT_EQ(bird.m_specialTimer, 8.0f);
    EXPECT_FLOAT_EQ(bird.m_specialWindUpTimer, 0.7f);
    // Three starts were asked for and one sound was played, so a refused start is silent too.
    ASSERT_EQ(match.Sounds().size(), 1u);
    EXPECT_EQ(match.Sounds()[0].name, "SFX_V_Hoiho_Special");
}

TEST_F(Character, VoicesUseTheBirdsVoicePrefix)
{
    for (const GAME::CharacterData& data : GAME::Characters()) {
        TestBird bird(data.type);
        // The sound log grows over the whole loop, so each bird's two sounds are found by their
        // offset from here.
        const size_t before = match.Sounds().size();
        bird.PlayVictoryVoice();
        bird.StartSpecial();
        ASSERT_EQ(match.Sounds().size(), before + 2) << data.name;
        EXPECT_EQ(match.Sounds()[before].name, std::string("SFX_V_") + data.voice + "_Victory");
        EXPECT_EQ(match.Sounds()[before + 1].name, std::string("SFX_V_") + data.voice + "_Special");
    }
    // A type without data must neither play a sound nor fail when asked for its voice.
    TestBird none(7);
    const size_t before = match.Sounds().size();
    none.PlayVictoryVoice();
    none.StartSpecial();
    EXPECT_EQ(match.Sounds().size(), before) << "type 7 has no voice";
}

TEST_F(Character, RunningSetsSpeedFacingDustAndTheRunRequest)
{
    // The hat cuts the speed to three quarters: 4.5 * 0.75 = 3.375. Dust appears 0.7 behind the
    // bird at x = 1: at 1.7 when it runs left, at 0.3 when it runs right. The last two rows keep
    // the two flags apart: airborne holds back the run request, while not being grounded holds
    // back the dust.
    const struct {
        const char* what;
        bool right, hat, grounded, airborne;
        float vx;
        bool flipped;
        int action;
        bool moving;
        float dustX;  // nan: the dust stays parked
    } cases[] = {
        {"left", false, false, true, false, -4.5f, true, GAME::ACTION_RUN_LEFT, true, 1.7f},
        {"right", true, false, true, false, 4.5f, false, GAME::ACTION_RUN_RIGHT, true, 0.3f},
        {"left with the hat", false, true, true, false, -3.375f, true, GAME::ACTION_RUN_LEFT, true, 1.7f},
        {"right with the hat", true, true, true, false, 3.375f, false, GAME::ACTION_RUN_RIGHT, true, 0.3f},
        {"in the air", true, false, false, true, 4.5f, false, GAME::ACTION_IDLE, false, -25.0f},
        {"off the ground, not jumped", false, false, false, false, -4.5f, true, GAME::ACTION_RUN_LEFT, true, -25.0f},
    };
    for (const auto& c : cases) {
        auto bird = GroundedBird();
        bird->m_hasHat = c.hat;
        bird->m_grounded = c.grounded;
        bird->m_airborne = c.airborne;
        Entity* dust = bird->GetEffect("RunDustPrefab");
        ASSERT_NE(dust, nullptr);
        // Starts the dust in mid-animation, so that the 0 expected below comes from a rewind.
        dust->GetAnimator()->SetFrameCounter(4);
        c.right ? bird->MoveRight() : bird->MoveLeft();
        const Entity& entity = EntityOf(*bird);
        EXPECT_FLOAT_EQ(entity.GetRigidBody()->GetVelX(), c.vx) << c.what;
        EXPECT_EQ(entity.GetGraphics()->GetFlipX(), c.flipped) << c.what;
        EXPECT_EQ(bird->m_actionState, c.action) << c.what;
        EXPECT_EQ(bird->m_animation.m_moving, c.moving) << c.what;
        EXPECT_FLOAT_EQ(Position(dust).X, c.dustX) << c.what;
        if (c.grounded) {
            EXPECT_FLOAT_EQ(Position(dust).Y, 2.0f) << c.what;
            EXPECT_EQ(dust->GetAnimator()->GetFrameCounter(), 0) << c.what << ": rewound";
            EXPECT_EQ(dust->GetGraphics()->GetFlipX(), c.flipped) << c.what;
        }
    }
}

// A knocked-back bird has its action set to the knockback again; without a knockback the action
// stays as it was. In no row may speed, moving flag or footsteps change.
TEST_F(Character, RunningWhileBusyOnlyReassertsTheKnockback)
{
    const struct {
        bool busy, frozen, knockedBack;
        int action;
    } cases[] = {
        {true, false, true, GAME::ACTION_KNOCKED_BACK},
        {false, true, true, GAME::ACTION_KNOCKED_BACK},
        {true, false, false, GAME::ACTION_ATTACKING},
    };
    for (const auto& c : cases) {
        auto bird = GroundedBird();
        bird->m_busy = c.busy;
        bird->m_frozen = c.frozen;
        bird->m_knockedBack = c.knockedBack;
        bird->m_actionState = GAME::ACTION_ATTACKING;
        // A speed that running would not set: had MoveLeft gone through, it would read -4.5.
        EntityOf(*bird).GetRigidBody()->SetVelX(1.25f);
        bird->MoveLeft();
        EXPECT_EQ(bird->m_actionState, c.action);
        EXPECT_FLOAT_EQ(EntityOf(*bird).GetRigidBody()->GetVelX(), 1.25f);
        EXPECT_FALSE(bird->m_animation.m_moving);
    }
    EXPECT_TRUE(match.Sounds().empty()) << "no footstep";
}

TEST_F(Character, AGroundedJumpLiftsTheBirdWithDustAndOneOfFiveSounds)
{
    auto bird = GroundedBird(GAME::CT_TEAL);
    Entity* dust = bird->GetEffect("JumpDustPrefab");
    dust->GetAnimator()->SetFrameCounter(3);
    // Draws the number the jump is going to draw, then seeds again so that Jump gets the same one.
    // This works as long as the sound is the first number Jump asks for. The files count from 1,
    // so k = 0 means Jump1.
    GAME::SeedRandom(99);
    const int k = GAME::Rand() % 5;
    GAME::SeedRandom(99);
    bird->Jump();
    EXPECT_TRUE(bird->m_airborne);
    EXPECT_EQ(bird->m_actionState, GAME::ACTION_JUMPING);
    EXPECT_TRUE(bird->m_animation.m_jump);
    // Y grows downwards, so a lift is a negative speed. For the same reason the dust at 1.8 sits
    // slightly above the bird's 2.0.
    EXPECT_FLOAT_EQ(EntityOf(*bird).GetRigidBody()->GetVelY(), -12.0f);
    EXPECT_FLOAT_EQ(Position(dust).X, 1.0f);
    EXPECT_FLOAT_EQ(Position(dust).Y, 1.8f);
    EXPECT_EQ(dust->GetAnimator()->GetFrameCounter(), 0);
    ASSERT_EQ(match.Sounds().size(), 1u);
    EXPECT_EQ(match.Sounds()[0].name, "SFX_N_KTK Sound effects_Jump" + std::to_string(k + 1));
}

// The dust and the hit star play once where they were put, then go back out
// of view: a sheet that plays once stops on its last picture, which would
// otherwise stay for the rest of the match.
TEST_F(Character, DustAndTheHitStarLeaveTheScreenOnceTheyHavePlayed)
{
    struct Case {
        const char* effect;
        int cells;
    };
    // cells is the number of pictures in the sheet and sets the least time on view: 8 pictures
    // need at least 7 * 4 = 28 frames, 6 pictures 5 * 4 = 20.
    const Case cases[] = {{"JumpDustPrefab", 8}, {"RunDustPrefab", 6}, {"KnockbackPrefab", 6}, {"LandDustPrefab", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        auto bird = GroundedBird();
        Entity* effect = bird->GetEffect(c.effect);
        ASSERT_NE(effect, nullptr);
        // As the bird plays it: put where it happens, from its first picture.
        effect->GetTransform()->SetPosition(1.0f, 2.0f, 0.0f);
        effect->GetAnimator()->Rewind();
        int shown = 0;
        match.Run(90, [&] {
            bird->Update();
            // The exact comparison is fine here, since the effect either stands where the test put
            // it or has been moved away.
            if (Position(effect).X == 1.0f) ++shown;
        });
        // Each picture lasts four draws at 0.05 s; the first may be cut short.
        EXPECT_GE(shown, (c.cells - 1) * 4);
        EXPECT_LE(shown, 60) << "gone within a second";
        EXPECT_FLOAT_EQ(Position(effect).X, GAME::kEffectParkX);
        EXPECT_FLOAT_EQ(Position(effect).Y, GAME::kEffectParkY);
    }
}

TEST_F(Character, AJumpInTheAirOrWhileFrozenOnlyMarksTheBirdAirborne)
{
    // Busy is checked ahead of the rest and leaves the bird untouched. In the air or frozen, the
    // jump still marks the bird airborne but gives no lift, dust or sound.
    const struct {
        const char* what;
        bool grounded, frozen, busy, airborne;
    } cases[] = {
        {"in the air", false, false, false, true},
        {"frozen", true, true, false, true},
        {"busy", true, false, true, false},
    };
    for (const auto& c : cases) {
        auto bird = GroundedBird();
        bird->m_grounded = c.grounded;
        bird->m_frozen = c.frozen;
        bird->m_busy = c.busy;
        // A small downward speed that must survive; a jump that went through would replace it with
        // -12.
        EntityOf(*bird).GetRigidBody()->SetVelY(0.5f);
        bird->Jump();
        EXPECT_EQ(bird->m_airborne, c.airborne) << c.what;
        EXPECT_FLOAT_EQ(EntityOf(*bird).GetRigidBody()->GetVelY(), 0.5f) << c.what;
        EXPECT_FALSE(bird->m_animation.m_jump) << c.what;
        EXPECT_EQ(bird->m_actionState, GAME::ACTION_IDLE) << c.what;
    }
    EXPECT_TRUE(match.Sounds().empty());
}

TEST_F(Character, TheAuraFollowsTheBirdInThePlayersColour)
{
    const struct {
        int player;
        const char* aura;
    } colours[] = {
        {1, "SpecialActiveRed"},
        {2, "SpecialActiveBlue"},
        {3, "SpecialActiveGreen"},
        {4, "SpecialActiveYellow"},
    };
    for (const GAME::CharacterData& data : GAME::Characters()) {
        for (const bool flipped : {false, true}) {
            for (const auto& colour : colours) {
                // A new bird for each colour, so the other three auras are still where
                // CreateEffects parked them and not where an earlier player left them.
                auto bird = GroundedBird(data.type, colour.player);
                EntityOf(*bird).GetGraphics()->SetFlipX(flipped);
                bird->UpdateSpecial();
                // Flipping the bird mirrors the sideways offset and leaves the height alone. The
                // table's auraDx is meant for the unflipped sprite.
                const float f = flipped ? -1.0f : 1.0f;
                for (const char* prefab :
                     {"SpecialActiveRed", "SpecialActiveBlue", "SpecialActiveGreen", "SpecialActiveYellow"}) {
                    const Vector2D at = Position(bird->GetEffect(prefab));
                    // One side is made a std::string so that the texts are compared; two const
                    // char pointers would compare addresses.
                    if (prefab == std::string(colour.aura)) {
                        EXPECT_FLOAT_EQ(at.X, 1.0f + f * data.auraDx) << data.name << " " << prefab;
                        EXPECT_FLOAT_EQ(at.Y, 2.0f + data.auraDy) << data.name << " " << prefab;
                        EXPECT_FLOAT_EQ(at.Z, 0.0f);
                    } else {
                        EXPECT_FLOAT_EQ(at.X, -25.0f) << data.name << " player " << colour.player << " " << prefab;
                    }
                }
            }
        }
    }
    // Player 5 has no colour, so no aura may move, and none of the other effects either.
    auto fifth = GroundedBird(GAME::CT_DODO, 5);
    fifth->UpdateSpecial();
    for (const char* prefab : GAME::kEffectPrefabs) EXPECT_FLOAT_EQ(Position(fifth->GetEffect(prefab)).X, -25.0f);
}

TEST_F(Character, EveryAuraIsParkedOutOfViewDuringASpecial)
{
    auto bird = GroundedBird(GAME::CT_KAKAPO, 2);
    // Brings player 2's aura to the bird first, so the special has one to take away. The other
    // three start at -25 and must move to 100 as well, which tells this parking place from the one
    // used at creation.
    bird->UpdateSpecial();
    bird->StartSpecial();
    bird->UpdateSpecial();
    for (const char* prefab : {"SpecialActiveRed", "SpecialActiveBlue", "SpecialActiveGreen", "SpecialActiveYellow"}) {
        const Vector2D at = Position(bird->GetEffect(prefab));
        EXPECT_FLOAT_EQ(at.X, 100.0f) << prefab;
        EXPECT_FLOAT_EQ(at.Y, 100.0f) << prefab;
    }
}

TEST_F(Character, TheEightEffectsAreMadeInOrderParkedAndTagged)
{
    auto bird = std::make_unique<TestBird>(GAME::CT_DODO);
    // The ids follow on from the bird's own because a new entity takes the first free slot and
    // nothing else is created in between.
    const int first = bird->m_entityId + 1;
    bird->CreateEffects();
    ASSERT_EQ(bird->m_effects.size(), 8u);
    for (size_t i = 0; i < GAME::kEffectPrefabs.size(); ++i) {
        const Entity* effect = bird->GetEffect(GAME::kEffectPrefabs[i]);
        ASSERT_NE(effect, nullptr) << GAME::kEffectPrefabs[i];
        EXPECT_EQ(effect->GetId(), first + int(i)) << "made in the listed order";
        EXPECT_TRUE(effect->IsActive());
        EXPECT_EQ(effect->GetTag(), "GT_CharacterEffects");
        EXPECT_FLOAT_EQ(Position(effect).X, -25.0f);
        EXPECT_FLOAT_EQ(Position(effect).Y, -25.0f);
    }
    // The tag list is shared by the entities, so eight effects with one tag must still give a
    // single entry.
    EXPECT_EQ(std::count(TagList.begin(), TagList.end(), "GT_CharacterEffects"), 1);
}

TEST_F(Character, DeletingTheBirdDeletesItsEntityItsEffectsAndWhatItAdopted)
{
    const int scene = ActiveEntities();
    auto bird = std::make_unique<TestBird>(GAME::CT_TEAL);
    bird->CreateEffects();
    Entity* egg = GAME::CreatePrefabEntity("JumpDustPrefab");
    bird->Adopt(egg);
    // Made the same way as the egg but never adopted, so it must outlive the bird.
    Entity* bystander = GAME::CreatePrefabEntity("RunDustPrefab");
    // One bird, eight effects, and the egg with the bystander. After the reset the bystander alone
    // is left above the scene's count.
    EXPECT_EQ(ActiveEntities(), scene + 1 + 8 + 2);
    bird.reset();
    EXPECT_EQ(ActiveEntities(), scene + 1);
    EXPECT_TRUE(bystander->IsActive());
    // The pointer can still be read because a deleted entity remains a slot in the manager and
    // just goes inactive.
    EXPECT_FALSE(egg->IsActive());
}

TEST_F(Character, WithNoFreeEntityTheEffectsAreMissingAndTheBirdStaysUsable)
{
    // The bird comes before the filling, as it needs a free slot for its own entity.
    auto bird = std::make_unique<TestBird>(GAME::CT_DODO);
    bird->m_playerNumber = 1;
    bird->m_grounded = true;
    std::vector<Entity*> filled;
    // Marks the free slots as taken without building anything in them, and remembers which ones,
    // so that the bird's own entity is not among those switched off at the end.
    for (Entity& entity : match.Entities().GetEntities())
        if (!entity.IsActive()) {
            entity.SetActive(true);
            filled.push_back(&entity);
        }
    // Keeps what is printed during the failed creation out of the test's output.
    testing::internal::CaptureStdout();
    bird->CreateEffects();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(bird->m_effects.empty());
    // With no effects made, the dust and aura lookups in these calls come back without an entity,
    // and each call must carry on regardless.
    match.Run(30, [&] {
        bird->MoveRight();
        bird->Jump();
        bird->StartSpecial();
        bird->UpdateSpecial();
        bird->Update();
    });
    EXPECT_TRUE(bird->m_specialRunning);
    EXPECT_TRUE(bird->m_airborne);
    for (Entity* entity : filled) entity->SetActive(false);
}

TEST_F(Character, ABirdWithoutAnEntityOrComponentsSkipsEveryWrite)
{
    // The entity exists but has no components at all, and Special is not overridden, so the base
    // class's own version has to cope as well.
    struct Bare : GAME::CharacterClass {
        Bare() : CharacterClass(GAME::CT_KIWI)
        {
            m_entityId = GAME::CreateEntityWith({})->GetId();
            m_playerNumber = 1;
            m_grounded = true;
        }
    } bare;
    bare.CreateEffects();
    match.Run(10, [&] {
        bare.MoveLeft();
        bare.Jump();
        bare.StartSpecial();
        bare.UpdateSpecial();
        bare.Update();
    });
    // Called directly as well, since this helper is handed an entity id and must cope with an
    // entity that has no graphics or animator.
    GAME::SetSpriteAnimation(bare.m_entityId, "Kiwi_Idle", 4, 2, 0, true);
    // The special runs on timers held by the bird, so it goes on even with nothing to draw or
    // move.
    EXPECT_TRUE(bare.m_specialRunning);
}

TEST_F(Character, FootstepsDrawEveryGroundedFrameButStartOnlyWhenTheLastHasEnded)
{
    auto bird = GroundedBird();
    GAME::SeedRandom(5);
    // A number is drawn in each of these frames, also when the last step is still sounding and the
    // number goes unused. Drawing just at a step's start would shift the random sequence for
    // whatever draws next.
    match.Run(120, [&] { bird->MoveRight(); });
    // 120 numbers were drawn: the sequence continues with the 121st.
    const int next = GAME::Rand();
    GAME::SeedRandom(5);
    for (int i = 0; i < 120; ++i) GAME::Rand();
    EXPECT_EQ(GAME::Rand(), next);

    std::vector<int> startFrames;
    for (const testsupport::SoundEvent& sound : match.Sounds()) {
        ASSERT_THAT(sound.name, ::testing::MatchesRegex("SFX_N_KTK_Footsteps[1-5]"));
        startFrames.push_back(sound.frame);
    }
    // Fatal, because the first two entries are read below to get the gap that the others must
    // match.
    ASSERT_GT(startFrames.size(), 3u);
    EXPECT_LT(startFrames.size(), 30u) << "not one per frame";
    EXPECT_EQ(startFrames.front(), 1);
    // Each step starts in the frame its predecessor was first found silent.
    for (size_t i = 1; i < startFrames.size(); ++i)
        EXPECT_EQ(startFrames[i] - startFrames[i - 1], startFrames[1] - startFrames[0]) << i;
}

TEST_F(Character, TwoRunnersEachKeepTheirOwnFootsteps)
{
    auto first = GroundedBird(GAME::CT_DODO, 1);
    auto second = GroundedBird(GAME::CT_KIWI, 2);
    // The first bird runs alone for one frame, so its step is already sounding when the second
    // bird starts. In frame 2 the first stays silent and the one new sound is the second bird's; a
    // shared channel would have given none.
    match.Run(1, [&] { first->MoveLeft(); });
    match.Run(1, [&] {
        first->MoveLeft();
        second->MoveRight();
    });
    EXPECT_EQ(match.SoundsIn(1).size(), 1u);
    EXPECT_EQ(match.SoundsIn(2).size(), 1u) << "the second bird's first step, while the first's still plays";
}

TEST_F(Character, LoadingAndUnloadingABirdsTexturesGivesTheCountsBack)
{
    TestBird bird(GAME::CT_KIWI);
    // Read before the load because the scene may hold these textures already; the test is about
    // the difference.
    const int idleBefore = Count("Kiwi_Idle");
    const int vfxBefore = Count("VFX_RunDust");
    EngineLog.clear();
    bird.LoadChar();
    EXPECT_TRUE(Logged("CharacterData loaded successfully"));
    EXPECT_EQ(Count("Kiwi_Idle"), idleBefore + 1);
    // An absolute count here: before the load nothing holds this texture, so it goes to 1 and back
    // to 0.
    EXPECT_EQ(Count("Kiwi_SpecialAttack_Col"), 1);
    EXPECT_EQ(Count("VFX_RunDust"), vfxBefore + 1);
    bird.UnloadChar();
    EXPECT_EQ(Count("Kiwi_Idle"), idleBefore);
    EXPECT_EQ(Count("Kiwi_SpecialAttack_Col"), 0);
    EXPECT_EQ(Count("VFX_RunDust"), vfxBefore) << "the effect reference LoadChar took";
    // Shows that the bird remembers whether it holds the textures. Without that, a second unload
    // would take away references that belong to others.
    bird.UnloadChar();
    EXPECT_EQ(Count("VFX_RunDust"), vfxBefore) << "a second unload gives back nothing it did not take";
}

TEST_F(Character, AnUnknownBirdLoadsAndUnloadsNothing)
{
    TestBird bird(7);
    const std::size_t before = ResourceManager::GetInstance()->Size();
    EngineLog.clear();
    bird.LoadChar();
    bird.UnloadChar();
    // One line from LoadChar and one from UnloadChar, which both log this same text for a type
    // with no data.
    EXPECT_EQ(std::count(EngineLog.begin(), EngineLog.end(), "CharacterClass::LoadChar : character not found"), 2);
    EXPECT_EQ(ResourceManager::GetInstance()->Size(), before);
}

TEST(CharacterTextures, ABirdWhoseFolderIsMissingSaysSoAndLoadsNoEffects)
{
    // An asset tree with the Dodo's folder only.
    testsupport::TempAssetTree tree;
    // The file's contents don't matter to this test, which looks at names and reference counts and
    // never at pixels.
    tree.Write("Assets/Arts/Characters/Dodo/Dodo_Idle.png", "not decoded");
    tree.Write("Assets/Arts/VFX/VFX_RunDust.png", "not decoded");
    MatchHarness match;
    const auto logged = [](const char* line) { return std::count(EngineLog.begin(), EngineLog.end(), line); };

    const auto count = [](const char* name) {
        const Resource* resource = ResourceManager::GetInstance()->Peek(name);
        return resource ? resource->GetReferenceCount() : 0;
    };
    const int effects = count("VFX_RunDust");

    // The entity itself uses the Dodo's picture, which exists, so the missing Kiwi folder matters
    // to LoadChar alone.
    TestBird kiwi(GAME::CT_KIWI);
    EngineLog.clear();
    kiwi.LoadChar();
    EXPECT_EQ(logged("CharacterData failed to load"), 1);
    EXPECT_EQ(logged("CharacterData loaded successfully"), 0);
    EXPECT_EQ(count("VFX_RunDust"), effects) << "no effect textures without the bird's";
    // An unload after a failed load must not lower the count, or it would give back references
    // this bird never took.
    kiwi.UnloadChar();
    EXPECT_EQ(count("VFX_RunDust"), effects) << "and none given back";

    TestBird dodo(GAME::CT_DODO);
    const int idle = count("Dodo_Idle");  // the bird's prefab holds one
    dodo.LoadChar();
    // The log was last cleared before the Kiwi's load, which left no such line, so the one counted
    // here is the Dodo's.
    EXPECT_EQ(logged("CharacterData loaded successfully"), 1);
    EXPECT_EQ(count("Dodo_Idle"), idle + 1);
    EXPECT_EQ(count("VFX_RunDust"), effects + 1);
    dodo.UnloadChar();
    EXPECT_EQ(count("Dodo_Idle"), idle);
    EXPECT_EQ(count("VFX_RunDust"), effects);
}
