// A seat's statuses and input, update by update on the headless match: hits
// and dizziness, knockback, the status holds, the fall-speed caps, the keys of
// each control scheme and what pressing and holding them does.
#include "game/birds/CharacterData.h"
#include "game/match/Player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "game/birds/CharacterClass.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchGlobals.h"
#include "game/match/MatchRules.h"
#include "support/game/MatchHarness.h"
#include "support/game/MatchSeats.h"

using namespace ENGINE;
using testsupport::EntityOf;
using testsupport::MatchHarness;
using testsupport::MatchSeats;

namespace {

constexpr float kStep = 0.016666f;
constexpr const char* kDizzySound = "SFX_N_KTK Sound effects_Dizzy";

// Fixture shared by the cases below: a loaded match scene, the seats that play in it, and helpers
// that read the sounds and the engine log. The harness drives the frames, so timings can be stated
// as exact update counts.
class Seat : public ::testing::Test {
protected:
    // PlayerSchemes belongs to a singleton that outlives a test, so the four entries are written
    // afresh for each one: player 1 gets scheme 0, player 4 gets scheme 3. A test that changes an
    // entry therefore need not restore it. The load check is an EXPECT because the ASSERT macros
    // return from the function and cannot be used in a constructor.
    Seat()
    {
        EXPECT_TRUE(match.LoadScene());
        for (int p = 0; p < 4; ++p) ControllerSystem::GetInstance()->PlayerSchemes()[p] = p;
    }

    // A Dodo on the ground, ready for input.
    GAME::Player& Dodo(int playerNumber = 1)
    {
        GAME::Player& player = seats.Add(GAME::CT_DODO, playerNumber);
        // A new seat needs frames to drop to the ground and settle before its keys are tested.
        seats.Run(90);
        return player;
    }
    // Frames in which the dizzy sound started.
    std::vector<int> DizzySoundFrames() const
    {
        // Searching backwards from position 0 can only match at the start of the name, so this is
        // a prefix test and whatever follows the prefix is ignored. The list covers the whole life
        // of the harness, so callers that run several cases must drop the earlier frames
        // themselves.
        std::vector<int> frames;
        for (const testsupport::SoundEvent& sound : match.Sounds())
            if (sound.name.rfind(kDizzySound, 0) == 0) frames.push_back(sound.frame);
        return frames;
    }
    static bool Logged(const std::string& line)
    {
        return std::find(EngineLog.begin(), EngineLog.end(), line) != EngineLog.end();
    }

    // Declaration order matters: seats is built from match, so match must be constructed first and
    // destroyed last.
    MatchHarness match;
    MatchSeats seats{match};
};

}  // namespace

TEST_F(Seat, TwoHitsInsideTheWindowMakeTheSeatDizzyForItsDizzyTime)
{
    // Hits land after the seat's update, where the interaction rules run, in
    // frames counted from the case's start; update k after a hit is the k-th
    // update of the seat that sees it.
    struct Case {
        const char* what;
        std::vector<int> hits;              // frames of the hits
        std::vector<int> stunnedRuns;       // lengths, in updates, of each dizziness
        std::vector<int> soundsAfterFirst;  // dizzy sounds, by updates after the first hit
    };
    // A hit made in frame f is first seen by the update of frame f + 1. With hits at 1 and 61 the
    // sound comes in frame 62, which is 61 updates after the first hit. In the 294 case the second
    // hit is seen in frame 296 and the window closes in frame 302, leaving frames 296 to 301: 6
    // stunned updates.
    const Case cases[] = {
        // The first dizziness lasts 92 updates (3.0 s at twice the step),
        // every later one 62 (the 2.0 s reload).
        {"60 apart, then again", {1, 61, 400, 401}, {92, 62}, {61, 401}},
        // The window closes in the 301st update after the first hit and ends
        // the dizziness as its own end would: the next one is heard and full.
        {"294 apart", {1, 295, 400, 401}, {6, 62}, {295, 401}},
        {"306 apart", {1, 307}, {}, {}},
        // A window that closes on one hit ran no dizziness: the next is a
        // first one, whole.
        {"one hit, the window closes, then two", {1, 400, 401}, {92}, {401}},
        {"one hit of a burning Cassowary", {1}, {92}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GAME::Player& player = seats.Add(GAME::CT_DODO, 1);
        const int start = match.Frame();
        // A case with a single hit stands for an attack that adds three at once, which passes the
        // two-hit threshold by itself.
        const int weight = c.hits.size() == 1 ? 3 : 1;
        // The rule captures the case and the player by reference, so it has to be cleared before
        // either goes away at the end of the pass.
        seats.SetRules([&] {
            if (std::count(c.hits.begin(), c.hits.end(), match.Frame() - start)) player.m_hits += weight;
        });
        std::vector<int> runs;
        int run = 0;
        // A run is recorded only once it has ended, so the loop must outlast the latest dizziness.
        // That one starts in frame 402 and lasts 92 updates at most, well short of 700.
        for (int frame = 1; frame <= 700; ++frame) {
            seats.Run(1);
            if (player.m_character->m_animation.m_stun) {
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
        EXPECT_EQ(runs, c.stunnedRuns);
        std::vector<int> sounds;
        // Sounds of earlier cases are still in the list; those after start are kept and counted
        // from the first hit. Frame 402 with a first hit at 1 gives 401.
        for (const int frame : DizzySoundFrames())
            if (frame > start) sounds.push_back(frame - start - c.hits.front());
        EXPECT_EQ(sounds, c.soundsAfterFirst);
        seats.SetRules({});
        seats.Remove(player);
    }
}

TEST_F(Seat, ADizzySeatIsStunnedBusyAndDeafToItsKeys)
{
    GAME::Player& player = Dodo();
    GAME::CharacterClass& bird = *player.m_character;
    // Writing the count directly skips the hit itself; the next update finds two hits and starts
    // the dizziness.
    player.m_hits = 2;
    seats.Run(1);
    ASSERT_TRUE(player.m_dizzy);
    EXPECT_EQ(bird.m_actionState, GAME::ACTION_STUNNED);
    EXPECT_TRUE(bird.m_busy);
    EXPECT_EQ(DizzySoundFrames(), std::vector<int>{match.Frame()});
    // The update that starts the dizziness already charges it, and at twice the step: 2 x 0.016666
    // = 0.033332 s.
    EXPECT_EQ(player.m_dizzyTimer, 3.0f - 0.033332f);

    const float y = EntityOf(player).GetTransform()->GetPosY();
    for (const std::uint8_t key : {player.m_attackKey, player.m_specialKey, player.m_jumpKey}) {
        match.Press(key);
        seats.Run(2);
    }
    bird.m_grounded = true;
    // Running needs a key that is held, not just pressed, and a held key is only seen as such from
    // its second frame. Five frames give the run ample chance to show.
    match.Hold(player.m_leftKey);
    seats.Run(5);
    match.Release(player.m_leftKey);
    EXPECT_TRUE(player.m_dizzy);
    EXPECT_FALSE(bird.m_attackRequested);
    EXPECT_FALSE(bird.m_specialRunning);
    EXPECT_FALSE(bird.m_airborne);
    EXPECT_NEAR(EntityOf(player).GetTransform()->GetPosY(), y, 0.01f) << "no jump";
    EXPECT_NEAR(EntityOf(player).GetRigidBody()->GetVelX(), 0.0f, 1e-3f) << "no run";
}

TEST_F(Seat, WhenADizzinessEndsTheSeatAnswersItsKeys)
{
    struct Case {
        const char* what;
        float windowTime;  // of the hit window, when the second hit lands
        int stunned;       // updates until the dizziness is over
    };
    // The timer case takes 3.0 s in steps of 0.033332 s: 90 steps leave about 0.0001 s, the 91st
    // goes below zero, and the 92nd update ends the dizziness. In the window case 0.1 s of the 5.0
    // s window is left, and 6 steps of 0.016666 s cover only 0.099996 s, so it closes in the 7th
    // update.
    const Case cases[] = {
        {"its own timer runs out", 0.0f, 92},
        {"the hit window closes", 4.9f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GAME::Player& player = Dodo();
        GAME::CharacterClass& bird = *player.m_character;
        const ECSRigidBody& body = *EntityOf(player).GetRigidBody();
        // The key goes down before the dizziness begins, so it already counts as held when the
        // seat wakes and the run can start in that very frame.
        match.Hold(player.m_leftKey);
        player.m_hits = 2;
        player.m_hitWindowTime = c.windowTime;
        int stunned = 0;
        // The body runs before the test, so the count includes the update that ends the dizziness.
        // The bound turns a dizziness that never ends into a failure instead of an endless loop.
        do {
            seats.Run(1);
            ++stunned;
            ASSERT_LT(stunned, 200);
        } while (player.m_dizzy);
        EXPECT_EQ(stunned, c.stunned);
        EXPECT_NE(bird.m_actionState, GAME::ACTION_STUNNED);
        EXPECT_FALSE(bird.m_busy);
        EXPECT_FLOAT_EQ(body.GetVelX(), -4.5f) << "the held key runs in the frame the dizziness ends";
        match.Release(player.m_leftKey);
        match.Press(player.m_attackKey);
        seats.Run(1);
        EXPECT_TRUE(bird.m_attackRequested);
        EXPECT_EQ(bird.m_actionState, GAME::ACTION_ATTACKING);
        seats.Remove(player);
    }
}

TEST_F(Seat, AKnockbackRunsForItsHalfSecondOfUpdates)
{
    GAME::Player& player = Dodo();
    GAME::CharacterClass& bird = *player.m_character;
    // A knockback is the seat's flag and timer together with the bird's action state, set here by
    // hand. The bird's own m_knockedBack and m_busy are left alone, because the update is expected
    // to raise them from the seat's flag.
    player.m_knockedBack = true;
    player.m_knockbackTimer = 0.5f;
    bird.m_actionState = GAME::ACTION_KNOCKED_BACK;
    // 30 steps of 0.016666 s take off 0.49998 s, so the timer first drops below zero in the 31st
    // update. The flags still stand after that one and fall in the 32nd.
    for (int update = 1; update <= 31; ++update) {
        seats.Run(1);
        ASSERT_TRUE(player.m_knockedBack) << update;
        ASSERT_TRUE(bird.m_knockedBack) << update;
        ASSERT_TRUE(bird.m_busy) << update;
    }
    seats.Run(1);
    EXPECT_FALSE(player.m_knockedBack);
    EXPECT_FALSE(bird.m_knockedBack);
    EXPECT_FALSE(bird.m_busy);
    EXPECT_EQ(bird.m_actionState, GAME::ACTION_IDLE);
}

// The two holds are expected to behave alike, so one body runs for both and the case only selects
// the field. While a hold runs, the slow timer stands still; the slow then lasts its full 5.0 s,
// and its effects are undone together at the end.
TEST_F(Seat, ASlowCountsOnlyWhileNeitherEffectHoldRunsThenEverythingComesBack)
{
    struct Case {
        const char* hold;
        float GAME::CharacterClass::*field;
    };
    const Case cases[] = {{"hold A", &GAME::CharacterClass::m_effectHoldA},
                          {"hold B", &GAME::CharacterClass::m_effectHoldB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        GAME::Player& player = Dodo();
        GAME::CharacterClass& bird = *player.m_character;
        ECSGraphics& sprite = *EntityOf(player).GetGraphics();
        // As a Kiwi particle leaves a bird, with a hold running beside it.
        bird.m_slowTimer = 5.0f;
        bird.m_moveSpeed = 2.0f;
        bird.m_jumpVelocity = 0.0f;
        sprite.SetRGB(0.4f, 0.8f, 0.4f);
        // 6 steps cover 0.099996 s, so the hold needs a 7th to run out.
        bird.*c.field = 0.1f;  // 7 updates
        for (int update = 1; update <= 7; ++update) {
            seats.Run(1);
            ASSERT_FLOAT_EQ(bird.m_slowTimer, 5.0f) << update;
        }
        // 301 steps take 5.0 s to 0; speed, jump and colour come back with the last.
        for (int update = 8; update <= 307; ++update) {
            seats.Run(1);
            ASSERT_GT(bird.m_slowTimer, 0.0f) << update;
            ASSERT_FLOAT_EQ(bird.m_moveSpeed, 2.0f) << update;
            ASSERT_FLOAT_EQ(sprite.GetRGB().X, 0.4f) << update;
        }
        seats.Run(1);
        EXPECT_LE(bird.m_slowTimer, 0.0f);
        EXPECT_FLOAT_EQ(bird.m_moveSpeed, bird.m_baseMoveSpeed);
        EXPECT_FLOAT_EQ(bird.m_jumpVelocity, -12.0f);
        // The tint set above adds up to 1.6; a sum of 3.0 means the three channels are back at
        // full.
        EXPECT_FLOAT_EQ(sprite.GetRGB().X + sprite.GetRGB().Y + sprite.GetRGB().Z, 3.0f);
        seats.Remove(player);
    }
}

// Positive y velocity is downwards, as the jump velocity of -12 shows. The update caps a fall at
// 11 and the input pass at 13, so the two limits have to be measured separately.
TEST_F(Seat, TheFallSpeedIsCappedAfterTheUpdateAndAgainAfterTheInputPass)
{
    GAME::Player& player = seats.Add(GAME::CT_KIWI, 1);
    ECSRigidBody& body = *EntityOf(player).GetRigidBody();
    float afterUpdate = 0.0f;
    match.Run(
        1,
        [&] {
            body.SetVelY(40.0f);
            player.Update();
            afterUpdate = body.GetVelY();
            // The speed is raised again between the passes. Otherwise the input pass would start
            // from 11, already under its own limit of 13, and its cap would not show.
            body.SetVelY(40.0f);
        },
        [&] { player.HandleInput(); });
    EXPECT_FLOAT_EQ(afterUpdate, 11.0f);
    EXPECT_FLOAT_EQ(body.GetVelY(), 13.0f);
    body.SetVelY(-20.0f);
    player.Update();
    EXPECT_FLOAT_EQ(body.GetVelY(), -20.0f) << "rising is not limited";
}

// The table pins how held keys combine. Attack or special leaves no run speed in the same pass.
// Jump goes together with left and attack but is lost with right and attack, so the result depends
// on the order in which the input pass handles the keys.
TEST_F(Seat, HeldKeysRunJumpAndAttackInTheOrderThatGivesTheGameItsFeel)
{
    struct Case {
        const char* what;
        // Members of the seat rather than key codes, because the codes come from the seat's
        // control scheme and are known only once it exists.
        std::vector<std::uint8_t(GAME::Player::*)> keys;
        bool jumps;
        bool attacks;
        float runSpeed;  // x velocity after the input pass
    };
    using P = GAME::Player;
    const Case cases[] = {
        {"left, jump and attack", {&P::m_leftKey, &P::m_jumpKey, &P::m_attackKey}, true, true, 0.0f},
        {"right, jump and attack", {&P::m_rightKey, &P::m_jumpKey, &P::m_attackKey}, false, true, 0.0f},
        {"left and jump", {&P::m_leftKey, &P::m_jumpKey}, true, false, -4.5f},
        {"right and jump", {&P::m_rightKey, &P::m_jumpKey}, true, false, 4.5f},
        {"left", {&P::m_leftKey}, false, false, -4.5f},
        {"right and special", {&P::m_rightKey, &P::m_specialKey}, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GAME::Player& player = Dodo();
        GAME::CharacterClass& bird = *player.m_character;
        ECSRigidBody& body = *EntityOf(player).GetRigidBody();
        // Down since the intro, when input was frozen: held now, not pressed.
        for (auto key : c.keys) match.Hold(player.*key);
        GAME::InputFrozen = true;
        seats.Run(1);
        GAME::InputFrozen = false;
        float vx = 0.0f, vy = 0.0f;
        // The frame is driven through the harness here, so that the test can step in between the
        // update and the input pass.
        match.Run(
            1, [&] { player.Update(); },
            [&] {
                bird.m_grounded = true;  // the ground rule's part
                // With the velocity cleared just before the input pass and read just after it, vx
                // and vy hold only what the keys caused; gravity and earlier motion play no part.
                body.SetVelocity(0.0f, 0.0f, 0.0f);
                player.HandleInput();
                vx = body.GetVelX();
                vy = body.GetVelY();
            });
        EXPECT_EQ(vy == -12.0f, c.jumps);
        EXPECT_EQ(bird.m_attackRequested, c.attacks);
        if (c.attacks) {
            EXPECT_EQ(bird.m_actionState, GAME::ACTION_ATTACKING);
        }
        EXPECT_FLOAT_EQ(vx, c.runSpeed);
        for (auto key : c.keys) match.Release(player.*key);
        seats.Remove(player);
    }
}

TEST_F(Seat, PressingStartsAMoveButRunningNeedsTheKeyHeld)
{
    GAME::Player& player = Dodo();
    GAME::CharacterClass& bird = *player.m_character;
    ECSRigidBody& body = *EntityOf(player).GetRigidBody();
    match.Press(player.m_leftKey);
    seats.Run(1);
    EXPECT_NEAR(body.GetVelX(), 0.0f, 1e-3f) << "a one-frame tap does not run";
    // One more frame lets the tap pass, so that the Hold below begins with a fresh press.
    seats.Run(1);

    match.Hold(player.m_leftKey);
    seats.Run(1);
    EXPECT_NEAR(body.GetVelX(), 0.0f, 1e-3f) << "pressed";
    seats.Run(1);
    EXPECT_FLOAT_EQ(body.GetVelX(), -4.5f) << "held";
    match.Release(player.m_leftKey);

    match.Press(player.m_attackKey);
    seats.Run(1);
    EXPECT_TRUE(bird.m_attackRequested) << "the press of attack requests one at once";
    // 14 updates of delay, 13 busy ones and the one that clears the busy flag make 28, so 30 are
    // enough.
    seats.Run(30);  // the attack fires, then its busy time runs out
    match.Press(player.m_specialKey);
    seats.Run(1);
    EXPECT_TRUE(bird.m_specialRunning);
}

// With no key down the input pass clears the moving flag and puts the action state back to idle,
// without asking whether a knockback is running. Only the action state is reset; the seat's flag
// and timer go on.
TEST_F(Seat, AllKeysUpStopsTheRunEvenWhileKnockedBack)
{
    GAME::Player& player = Dodo();
    GAME::CharacterClass& bird = *player.m_character;
    player.m_knockedBack = true;
    player.m_knockbackTimer = 0.5f;
    bird.m_actionState = GAME::ACTION_KNOCKED_BACK;
    // Set by hand so that there is a running animation for the input pass to stop.
    bird.m_animation.m_moving = true;
    seats.Run(1);
    EXPECT_FALSE(bird.m_animation.m_moving);
    EXPECT_EQ(bird.m_actionState, GAME::ACTION_IDLE);
    EXPECT_TRUE(player.m_knockedBack) << "the knockback itself runs on";
}

TEST_F(Seat, EachSchemeGivesTheSeatItsFiveKeys)
{
    struct Case {
        int scheme;
        std::uint8_t jump, left, right, special, attack;
    };
    // The codes are Windows virtual keys, in which letters equal their capital characters; scheme
    // 1 uses the arrow keys and scheme 3 the numeric pad. Scheme 7 does not exist: it leaves the
    // five keys at 0 and is reported.
    const Case cases[] = {
        {0, 'W', 'A', 'D', 'G', 'F'}, {1, 0x26, 0x25, 0x27, 0xBE, 0xBF},
        {2, 'Z', 'C', 'V', 'N', 'B'}, {3, 0x68, 0x64, 0x66, 0x69, 0x67},
        {7, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        // Index 1 belongs to player 2. The constructor reads the scheme, so the entry has to be in
        // place before the seat is built.
        ControllerSystem::GetInstance()->PlayerSchemes()[1] = c.scheme;
        // Emptied for each case, so a report found afterwards can only come from the seat built
        // here. The same message is expected in the log and on standard output, hence the capture
        // around the constructor.
        EngineLog.clear();
        testing::internal::CaptureStdout();
        GAME::Player player(GAME::CT_TEAL, 2);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(player.m_jumpKey, c.jump);
        EXPECT_EQ(player.m_leftKey, c.left);
        EXPECT_EQ(player.m_rightKey, c.right);
        EXPECT_EQ(player.m_specialKey, c.special);
        EXPECT_EQ(player.m_attackKey, c.attack);
        const bool reported = c.scheme == 7;
        EXPECT_EQ(Logged("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE"), reported);
        EXPECT_EQ(out.find("CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE") != std::string::npos, reported);
        EXPECT_EQ(player.m_character->m_playerNumber, 2);
    }
    // Player 5 lies beyond the four seats that have a scheme and gets no keys. The codes are
    // unsigned, so their sum is 0 only if each of them is 0.
    GAME::Player fifth(GAME::CT_DODO, 5);
    EXPECT_EQ(fifth.m_jumpKey + fifth.m_leftKey + fifth.m_rightKey + fifth.m_specialKey + fifth.m_attackKey, 0);
}

TEST_F(Seat, SchemeOneAttacksWithSlashAndSpecialsWithFullStop)
{
    // Player 2 uses scheme 1 from the fixture. The keys are pressed by their raw codes instead of
    // through the seat's fields, so the whole path from key to action is checked.
    GAME::Player& player = Dodo(2);
    GAME::CharacterClass& bird = *player.m_character;
    match.Press(0xBF);
    seats.Run(1);
    EXPECT_TRUE(bird.m_attackRequested);
    seats.Run(30);  // the attack fires, then its busy time runs out
    match.Press(0xBE);
    seats.Run(1);
    EXPECT_TRUE(bird.m_specialRunning);
}

TEST_F(Seat, ASeatBuildsItsBirdAndClearsFrozenInput)
{
    for (const int type : {GAME::CT_DODO, GAME::CT_CASSOWARY, GAME::CT_TEAL}) {
        // Frozen again on each pass, because the constructor under test clears the global flag.
        GAME::InputFrozen = true;
        GAME::Player player(type, 3);
        EXPECT_FALSE(GAME::InputFrozen);
        EXPECT_EQ(player.m_character->m_characterType, type);
        EXPECT_EQ(player.m_points, 0);
        // The timer starts at 3.0 s and is reloaded with 2.0 s, which is why a seat's first
        // dizziness is longer than its later ones.
        EXPECT_FLOAT_EQ(player.m_dizzyDuration, 2.0f);
        EXPECT_FLOAT_EQ(player.m_dizzyTimer, 3.0f);
        EXPECT_FLOAT_EQ(player.m_hitWindow, 5.0f);
    }
}

TEST_F(Seat, ACharacterTypeThatNamesNoBirdGetsADodoAndALogLine)
{
    for (const int type : {7, -1, 42}) {
        EngineLog.clear();
        GAME::Player player(type, 1);
        ASSERT_NE(player.m_character, nullptr);
        EXPECT_EQ(player.m_character->m_characterType, GAME::CT_DODO);
        EXPECT_EQ(player.m_character->GetEntity()->GetName(), "Dodo");
        EXPECT_TRUE(Logged("Player::Player: character type " + std::to_string(type) +
                           " is not a bird; the seat plays a Dodo."));
        // The replacement bird must be playable, not merely present: an update and an input pass
        // have to run on it.
        player.Update();
        player.HandleInput();
    }
}

TEST_F(Seat, AHeldAttackHitsOnlyInTheFrameItFiresAndRestsForTheBusyTimeBetween)
{
    // The attacker holds its keys for 400 frames; the victim keeps walking
    // into it, turning back toward it after each push.
    using P = GAME::Player;
    struct Case {
        const char* what;
        std::vector<std::uint8_t(P::*)> keys;
        float victimStart;  // x; the attacker stands at 0
        int victimHits;     // each in a frame an attack fired
    };
    const Case cases[] = {
        {"left and attack", {&P::m_leftKey, &P::m_attackKey}, -2.5f, 4},
        {"right and attack", {&P::m_rightKey, &P::m_attackKey}, 2.5f, 4},
        {"left, jump and attack", {&P::m_leftKey, &P::m_jumpKey, &P::m_attackKey}, -2.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GAME::Player& attacker = seats.Add(GAME::CT_DODO, 1);
        GAME::Player& victim = seats.Add(GAME::CT_KIWI, 2);
        EntityOf(attacker).GetTransform()->SetPosition(0.0f, 2.5f, 0.0f);
        EntityOf(victim).GetTransform()->SetPosition(c.victimStart, 2.5f, 0.0f);
        std::vector<int> live, hits;
        int frame = 0;
        // This rule resolves the ground contacts and attacks itself, so it can compare the
        // victim's hits right before and after the attacks of one frame. While frame is 0 it stops
        // there: nothing is recorded and the victim does not walk, which covers the time both
        // birds need to land.
        seats.SetRules([&] {
            GAME::UpdateGroundContacts(seats.List());
            const int hitsBefore = victim.m_hits;
            GAME::ResolveAttacks(seats.List());
            if (frame == 0) return;
            if (attacker.m_character->m_attackHitboxLive) live.push_back(frame);
            if (victim.m_hits > hitsBefore) hits.push_back(frame);
            const bool leftOf =
                testsupport::PositionOf(EntityOf(victim)).X < testsupport::PositionOf(EntityOf(attacker)).X;
            // The key leading away is released and the one leading towards the attacker held,
            // chosen anew each frame, since a push or a jump can change which side the victim is
            // on.
            match.Release(leftOf ? victim.m_leftKey : victim.m_rightKey);
            match.Hold(leftOf ? victim.m_rightKey : victim.m_leftKey);
        });
        seats.Run(60);  // both on the ground
        for (auto key : c.keys) match.Hold(attacker.*key);
        const int start = match.Frame();
        // The loop counts in the outer variable, which the rule sees by reference. Frame 1 is
        // start + 1, so the recorded frames compare directly with the sound frames less start.
        for (frame = 1; frame <= 400; ++frame) seats.Run(1);
        frame = 0;

        std::vector<int> fires;
        // The attack sound marks a firing independently of the hitbox flag, which lets the two
        // lists check each other.
        for (const testsupport::SoundEvent& sound : match.Sounds())
            if (sound.name == "SFX_V_Dodo_Attack" && sound.frame > start) fires.push_back(sound.frame - start);
        EXPECT_EQ(live, fires) << "the hitbox is live in the frames the attack fires, and only in them";
        // Stops here on an empty list, on which front() below would be undefined.
        ASSERT_FALSE(fires.empty());
        // The first attack fires in frame 15 and the others follow every 28 frames. The 14th comes
        // at 15 + 13 x 28 = 379, and a 15th would fall in frame 407, past the 400 that are run.
        EXPECT_EQ(fires.size(), 14u);
        EXPECT_EQ(fires.front(), 15) << "the press, read in frame 1, fires on the 14th update after it";
        for (std::size_t i = 1; i < fires.size(); ++i)
            EXPECT_EQ(fires[i] - fires[i - 1], 28) << "13 busy updates, the one that clears it, then 14 of delay";
        for (const int hit : hits) EXPECT_TRUE(std::count(fires.begin(), fires.end(), hit)) << hit;
        EXPECT_EQ(int(hits.size()), c.victimHits);
        for (auto key : c.keys) match.Release(attacker.*key);
        match.Release(victim.m_rightKey);
        match.Release(victim.m_leftKey);
        // The rule refers to both seats, so it goes before they do.
        seats.SetRules({});
        seats.Remove(attacker);
        seats.Remove(victim);
        // Frames without seats let the key releases pass before the next case holds some of the
        // same keys again.
        seats.Run(2);
    }
}
