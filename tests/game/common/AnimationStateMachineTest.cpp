// The animation machine: how long a state is shown, where its flags send it,
// and when the published id follows.
#include "game/common/AnimationStateMachine.h"

#include <gtest/gtest.h>

#include "support/FixedSteps.h"

#include <type_traits>

using namespace GAME;

namespace {

using testsupport::StepsToRunOut;

// One bit for each flag Raise can set, so a table row can name a whole set. ALL_CHARACTER leaves
// out BOAT, which lets the boat rows raise the character flags with or without it.
enum FlagBit : unsigned {
    MOVING = 1u << 0,
    JUMP = 1u << 1,
    ATTACK = 1u << 2,
    SPECIAL = 1u << 3,
    KNOCKBACK = 1u << 4,
    STUN = 1u << 5,
    WIN = 1u << 6,
    FROZEN = 1u << 7,
    BOAT = 1u << 8,
    ALL_CHARACTER = MOVING | JUMP | ATTACK | SPECIAL | KNOCKBACK | STUN | WIN | FROZEN,
};

// Assigns nine flags, not just the raised ones: a bit missing from `flags` lowers its member.
// m_spare has no bit and keeps its value.
void Raise(AnimationStateMachine& m, unsigned flags)
{
    m.m_moving = flags & MOVING;
    m.m_jump = flags & JUMP;
    m.m_attack = flags & ATTACK;
    m.m_special = flags & SPECIAL;
    m.m_knockback = flags & KNOCKBACK;
    m.m_stun = flags & STUN;
    m.m_win = flags & WIN;
    m.m_frozen = flags & FROZEN;
    m.m_boatMoving = flags & BOAT;
}

// Steps until the current state changes; the step number it changed in, or 0
// when it stayed for `limit` steps.
int StepsUntilChange(AnimationStateMachine& m, int limit)
{
    // Compared after each step, so counting ends at the first change and the machine is left just
    // after it, with the new state as current.
    const StateIndex start = m.CurrentIndex();
    for (int step = 1; step <= limit; ++step) {
        m.Step();
        if (m.CurrentIndex() != start) return step;
    }
    return 0;
}

}  // namespace

// Updates one state directly, without Step, so no flag or transition takes part. The state is done
// one update after StepsToRunOut: 0.5 s gives 31 steps and is done on update 32, while 0.0 s is
// done on update 1.
TEST(AnimationStateMachine, AStateOfDurationDIsFirstDoneOnTheUpdateAfterItsTimerRunsOut)
{
    const struct {
        float duration;
        int doneOnUpdate;
    } cases[] = {
        {0.0f, 1}, {0.1f, 8}, {0.5f, 32}, {0.9f, 56}, {1.0f, 62}, {2.0f, 122}, {6.0f, 362},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepsToRunOut(c.duration) + 1, c.doneOnUpdate) << c.duration;
        AnimationStateMachine machine;
        AnimationState& idle = machine.State(StateIndex::Idle);
        // This has to load the timer as well as the duration: Idle is built with 0.0, and with the
        // timer left there the 6.0 s case could not last 362 updates.
        idle.SetDuration(c.duration);
        int update = 0;
        // The cap lies well above the longest case, 362, and turns a state that is never done into
        // a failed count instead of an endless loop.
        while (!idle.IsDone() && update < 1000) {
            idle.Update();
            ++update;
        }
        EXPECT_EQ(update, c.doneOnUpdate) << c.duration;
        EXPECT_FLOAT_EQ(idle.GetTimer(), c.duration) << "reloaded for the next visit";
        EXPECT_FLOAT_EQ(idle.GetDuration(), c.duration);
    }
}

TEST(AnimationStateMachine, ANewMachineIsIdleWithIdZeroAndStaysThereWithoutFlags)
{
    AnimationStateMachine machine;
    EXPECT_EQ(machine.CurrentIndex(), StateIndex::Idle);
    EXPECT_EQ(machine.m_animationId, ANIM_IDLE);
    EXPECT_FALSE(machine.m_moving || machine.m_jump || machine.m_attack || machine.m_special || machine.m_knockback ||
                 machine.m_stun || machine.m_win || machine.m_frozen || machine.m_spare || machine.m_boatMoving);
    machine.Step();
    EXPECT_EQ(machine.CurrentIndex(), StateIndex::Idle);
    EXPECT_TRUE(machine.State(StateIndex::Idle).IsDone()) << "done, and checking again every step";

    // What each state is built with, before SetDuration changes it. The ids do not follow the
    // table's order: Run has 2 and Jump has 1.
    const struct {
        StateIndex state;
        float duration;
        int id;
    } construction[] = {
        {StateIndex::Idle, 0.0f, 0},     {StateIndex::Run, 0.0f, 2},           {StateIndex::Jump, 0.1f, 1},
        {StateIndex::Attack, 1.0f, 3},   {StateIndex::SpecialAttack, 0.5f, 4}, {StateIndex::Knockback, 0.9f, 5},
        {StateIndex::Stun, 2.0f, 6},     {StateIndex::Win, 0.0f, 7},           {StateIndex::Frozen, 0.0f, 8},
        {StateIndex::BoatIdle, 0.0f, 9}, {StateIndex::BoatMove, 0.0f, 10},
    };
    for (const auto& c : construction) {
        EXPECT_FLOAT_EQ(machine.State(c.state).GetDuration(), c.duration) << int(c.state);
        EXPECT_FLOAT_EQ(machine.State(c.state).GetTimer(), c.duration) << int(c.state);
        EXPECT_EQ(machine.State(c.state).GetAnimationId(), c.id) << int(c.state);
    }
}

// Each row starts a fresh machine in `from`, raises the flags once and steps to the first change.
// Where flags compete, the row shows which test wins: STUN | MOVING takes Idle to Stun, FROZEN |
// JUMP takes it to Jump. A 0.5 s state leaves in step 32.
TEST(AnimationStateMachine, FlagsChooseTheNextStateInTheStatesOrderOfTests)
{
    const struct {
        const char* what;
        StateIndex from;
        float duration;  // of `from`
        unsigned flags;
        StateIndex to;
        int inStep;  // 0: never leaves
    } cases[] = {
        {"stun is tested before moving", StateIndex::Idle, 0.0f, STUN | MOVING, StateIndex::Stun, 1},
        {"frozen waits for every other Idle flag", StateIndex::Idle, 0.0f, FROZEN | JUMP, StateIndex::Jump, 1},
        {"frozen alone", StateIndex::Idle, 0.0f, FROZEN, StateIndex::Frozen, 1},
        {"a special beats the stop", StateIndex::Run, 0.0f, SPECIAL, StateIndex::SpecialAttack, 1},
        {"Run without moving stops", StateIndex::Run, 0.0f, 0, StateIndex::Idle, 1},
        {"SpecialAttack leaves once done, special or not", StateIndex::SpecialAttack, 0.5f, SPECIAL, StateIndex::Idle,
         32},
        {"SpecialAttack runs on", StateIndex::SpecialAttack, 0.5f, MOVING | SPECIAL, StateIndex::Run, 32},
        {"Jump stays while the jump flag is raised", StateIndex::Jump, 0.5f, JUMP | MOVING | STUN, StateIndex::Jump, 0},
        {"Jump lands", StateIndex::Jump, 0.5f, MOVING, StateIndex::Idle, 32},
        {"Jump into an attack", StateIndex::Jump, 0.5f, JUMP | ATTACK, StateIndex::Attack, 32},
        {"Attack clears its flag and hands over in the same step", StateIndex::Attack, 0.5f, ATTACK, StateIndex::Idle,
         32},
        {"Knockback likewise", StateIndex::Knockback, 0.5f, KNOCKBACK | MOVING, StateIndex::Idle, 32},
        {"Win 6.0 s goes to Idle even when moving", StateIndex::Win, 6.0f, WIN | MOVING, StateIndex::Idle, 362},
        {"Stun lasts as long as its flag", StateIndex::Stun, 0.0f, STUN, StateIndex::Stun, 0},
        {"Stun into a run", StateIndex::Stun, 0.0f, STUN | MOVING, StateIndex::Run, 1},
        {"Frozen lasts as long as its flag", StateIndex::Frozen, 0.0f, FROZEN | MOVING, StateIndex::Frozen, 0},
        {"BoatIdle ignores every character flag", StateIndex::BoatIdle, 0.0f, ALL_CHARACTER, StateIndex::BoatIdle, 0},
        {"BoatIdle moves", StateIndex::BoatIdle, 0.0f, BOAT, StateIndex::BoatMove, 1},
        {"BoatMove ignores every character flag", StateIndex::BoatMove, 0.0f, ALL_CHARACTER | BOAT,
         StateIndex::BoatMove, 0},
        {"BoatMove stops", StateIndex::BoatMove, 0.0f, ALL_CHARACTER, StateIndex::BoatIdle, 1},
        {"character states never test the boat flag", StateIndex::Idle, 0.0f, BOAT, StateIndex::Idle, 0},
    };
    for (const auto& c : cases) {
        AnimationStateMachine machine;
        // Replaces the duration the state was built with, so Stun, built with 2.0 s, can leave in
        // step 1 here.
        machine.State(c.from).SetDuration(c.duration);
        machine.m_current = &machine.State(c.from);
        Raise(machine, c.flags);
        // The limit has to exceed the slowest row, 362 steps; a smaller one would return 0 and
        // look like a state that never leaves.
        EXPECT_EQ(StepsUntilChange(machine, 400), c.inStep) << c.what;
        EXPECT_EQ(machine.CurrentIndex(), c.to) << c.what;
    }
}

TEST(AnimationStateMachine, AttackKnockbackAndWinClearOnlyTheirOwnFlag)
{
    const struct {
        StateIndex state;
        unsigned own;
    } cases[] = {
        {StateIndex::Attack, ATTACK},
        {StateIndex::Knockback, KNOCKBACK},
        {StateIndex::Win, WIN},
    };
    for (const auto& c : cases) {
        AnimationStateMachine machine;
        machine.m_current = &machine.State(c.state);
        // Raises the three self-clearing flags together, plus STUN, which none of these states may
        // touch. For Attack the rest is 116 & ~4 = 112, so knockback, win and stun must stay
        // raised.
        const unsigned raised = ATTACK | KNOCKBACK | WIN | STUN;
        Raise(machine, raised);
        // Stops at the first change because the next state could act on the flags left over;
        // Knockback, for one, would clear its own.
        StepsUntilChange(machine, 400);
        const unsigned left = raised & ~c.own;
        EXPECT_EQ(machine.m_attack, bool(left & ATTACK)) << int(c.state);
        EXPECT_EQ(machine.m_knockback, bool(left & KNOCKBACK)) << int(c.state);
        EXPECT_EQ(machine.m_win, bool(left & WIN)) << int(c.state);
        EXPECT_TRUE(machine.m_stun) << int(c.state);
    }
}

// Step publishes the id of the state it began in, so m_animationId still shows the old state after
// the step that changes it.
TEST(AnimationStateMachine, ThePublishedIdFollowsATransitionOneStepLate)
{
    AnimationStateMachine machine;
    machine.m_moving = true;
    machine.Step();
    EXPECT_EQ(machine.CurrentIndex(), StateIndex::Run);
    EXPECT_EQ(machine.m_animationId, ANIM_IDLE);
    machine.Step();
    EXPECT_EQ(machine.m_animationId, ANIM_RUN);

    machine.m_moving = false;
    // With moving lowered, Run goes to Idle first although jump is already raised. The three steps
    // therefore publish Run's id, then Idle's, then Jump's.
    machine.m_jump = true;
    machine.Step();  // Run stops
    machine.Step();  // Idle jumps
    EXPECT_EQ(machine.CurrentIndex(), StateIndex::Jump);
    EXPECT_EQ(machine.m_animationId, ANIM_IDLE);
    machine.Step();
    EXPECT_EQ(machine.m_animationId, ANIM_JUMP);
}

// The same machine jumps twice; a timer not reloaded after the first visit would make the second
// shorter than 32 steps.
TEST(AnimationStateMachine, EveryVisitStartsWithAFullTimer)
{
    AnimationStateMachine machine;
    machine.State(StateIndex::Jump).SetDuration(0.5f);
    for (int visit = 0; visit < 2; ++visit) {
        machine.m_jump = true;
        EXPECT_EQ(StepsUntilChange(machine, 10), 1) << visit;  // Idle -> Jump
        // Has to be lowered, because Jump does not land while its flag is raised, even with its
        // timer run out.
        machine.m_jump = false;
        EXPECT_EQ(StepsUntilChange(machine, 100), 32) << visit;  // Jump -> Idle, 0.5 s on
    }
}

TEST(AnimationStateMachine, ClearingTheFlagsAndGoingBackToIdle)
{
    AnimationStateMachine machine;
    Raise(machine, ALL_CHARACTER | BOAT);
    machine.m_spare = true;
    // A new machine is already in Idle, so without this move the check on ResetToIdle would prove
    // nothing.
    machine.m_current = &machine.State(StateIndex::Stun);
    machine.ClearFlags();
    machine.ResetToIdle();
    EXPECT_EQ(machine.CurrentIndex(), StateIndex::Idle);
    EXPECT_FALSE(machine.m_moving || machine.m_jump || machine.m_attack || machine.m_special || machine.m_knockback ||
                 machine.m_stun || machine.m_win || machine.m_frozen || machine.m_spare || machine.m_boatMoving);
}

// The machine owns its states through base pointers.
static_assert(std::has_virtual_destructor_v<AnimationState>);
