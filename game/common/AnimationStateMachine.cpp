/*
 * Implements the state machine with two tables: one gives each state its animation id, starting
 * duration and the flag it clears, the other lists the transitions. Step updates the current
 * state, which publishes its id and counts down; only when its time is up are its transitions
 * tested against the request flags. The state classes add no behaviour of their own, so a change
 * of rules is normally a change in a table.
 */
#include "game/common/AnimationStateMachine.h"

#include "engine/core/EngineTime.h"

namespace GAME {

namespace {

using Machine = AnimationStateMachine;
using Flag = bool Machine::*;
using S = StateIndex;

constexpr float kStep = ENGINE::EngineTime::kFixedStep;

struct StateInfo {
    int animationId;
    float duration;  // at construction; every owner sets its own right after
    Flag clears;     // the request flag the state clears when its time is up, or none
};

// In the machine's order.
constexpr std::array<StateInfo, kStateCount> kStates{{
    {ANIM_IDLE, 0.0f, nullptr},
    {ANIM_RUN, 0.0f, nullptr},
    {ANIM_JUMP, 0.1f, nullptr},
    {ANIM_ATTACK, 1.0f, &Machine::m_attack},
    {ANIM_SPECIALATTACK, 0.5f, nullptr},
    {ANIM_KNOCKBACK, 0.9f, &Machine::m_knockback},
    {ANIM_STUN, 2.0f, nullptr},
    {ANIM_WIN, 0.0f, &Machine::m_win},
    {ANIM_FROZEN, 0.0f, nullptr},
    {ANIM_BOATIDLE, 0.0f, nullptr},
    {ANIM_BOATMOVE, 0.0f, nullptr},
}};

// One row per test: from `from`, go to `to` when `flag` equals `when` (no
// flag: always). A state's rows are tested in this order; the first that
// holds wins.
struct Transition {
    S from;
    Flag flag;
    bool when;
    S to;
};

// Order is priority within a state: Idle with both m_stun and m_attack raised goes to Stun, and
// Run with m_special raised and m_moving false goes to SpecialAttack before it can fall back to
// Idle. Rows of different states do not affect each other.
constexpr Transition kTransitions[] = {
    {S::Idle, &Machine::m_stun, true, S::Stun},
    {S::Idle, &Machine::m_moving, true, S::Run},
    {S::Idle, &Machine::m_knockback, true, S::Knockback},
    {S::Idle, &Machine::m_jump, true, S::Jump},
    {S::Idle, &Machine::m_attack, true, S::Attack},
    {S::Idle, &Machine::m_special, true, S::SpecialAttack},
    {S::Idle, &Machine::m_win, true, S::Win},
    {S::Idle, &Machine::m_frozen, true, S::Frozen},

    {S::Run, &Machine::m_stun, true, S::Stun},
    {S::Run, &Machine::m_special, true, S::SpecialAttack},
    {S::Run, &Machine::m_moving, false, S::Idle},
    {S::Run, &Machine::m_knockback, true, S::Knockback},
    {S::Run, &Machine::m_jump, true, S::Jump},
    {S::Run, &Machine::m_attack, true, S::Attack},
    {S::Run, &Machine::m_win, true, S::Win},
    {S::Run, &Machine::m_frozen, true, S::Frozen},

    {S::Jump, &Machine::m_jump, false, S::Idle},
    {S::Jump, &Machine::m_attack, true, S::Attack},
    {S::Jump, &Machine::m_win, true, S::Win},
    {S::Jump, &Machine::m_frozen, true, S::Frozen},

    {S::Attack, &Machine::m_attack, false, S::Idle},

    // Always hands over once its time is up, whatever the special flag says.
    {S::SpecialAttack, &Machine::m_moving, true, S::Run},
    {S::SpecialAttack, nullptr, true, S::Idle},

    {S::Knockback, &Machine::m_knockback, false, S::Idle},

    {S::Stun, &Machine::m_moving, true, S::Run},
    {S::Stun, &Machine::m_stun, false, S::Idle},

    {S::Win, &Machine::m_win, false, S::Idle},
    {S::Win, &Machine::m_moving, true, S::Run},

    {S::Frozen, &Machine::m_frozen, false, S::Idle},

    {S::BoatIdle, &Machine::m_boatMoving, true, S::BoatMove},
    {S::BoatMove, &Machine::m_boatMoving, false, S::BoatIdle},
};

const StateInfo& InfoOf(StateIndex index) { return kStates[static_cast<int>(index)]; }

}  // namespace

// m_duration is declared before m_timer, so the timer can be initialised from it. The duration is
// copied out of the table because SetDuration changes it for one object only.
AnimationState::AnimationState(AnimationStateMachine& owner, StateIndex index)
    : m_index(index), m_duration(InfoOf(index).duration), m_timer(m_duration), m_owner(&owner)
{
}

int AnimationState::GetAnimationId() const { return InfoOf(m_index).animationId; }

bool AnimationState::CheckTransition(const AnimationStateMachine& machine)
{
    if (!m_done) return false;
    for (const Transition& t : kTransitions) {
        if (t.from != m_index) continue;
        // A row without a flag always holds, so rows of the same state placed after it would never
        // be reached.
        if (t.flag && machine.*t.flag != t.when) continue;
        m_next = m_owner->m_states[static_cast<int>(t.to)].get();
        return true;
    }
    // No row holds, so the state stays done: later steps test the rows again at once, without
    // waiting out the timer a second time.
    return false;
}

AnimationState* AnimationState::GetNext()
{
    // Cleared on leaving, so that the next visit has to run its timer down before it may leave
    // again.
    m_done = false;
    return m_next;
}

void AnimationState::Update()
{
    const StateInfo& info = InfoOf(m_index);
    if (m_owner->m_animationId != info.animationId) m_owner->m_animationId = info.animationId;
    if (m_done) return;
    // Running out takes a step of its own: with a duration of exactly one step, the first Update
    // brings the timer to 0 and the second makes the state done. A duration of 0 is done in the
    // first Update.
    if (m_timer > 0.0f) {
        m_timer -= kStep;
        return;
    }
    // Reloaded as it runs out, so every visit starts with a full timer.
    m_timer = m_duration;
    m_done = true;
    // This happens before Step checks the transitions, so Attack, whose only row needs m_attack
    // false, returns to Idle in this same step.
    if (info.clears) m_owner->*info.clears = false;
}

void AnimationState::SetDuration(float seconds)
{
    // During a countdown this starts it over with the new length. It does not clear done, so a
    // state that is already done can still leave at once.
    m_duration = seconds;
    m_timer = seconds;
}

// The states must be created in StateIndex order, because State() uses the index as the array
// position. m_current is declared before m_states and is therefore null at first; it is set in the
// body, once the states exist.
AnimationStateMachine::AnimationStateMachine()
    : m_current(nullptr), m_states{std::make_unique<IdleState>(*this),          std::make_unique<RunState>(*this),
                                   std::make_unique<JumpState>(*this),          std::make_unique<AttackState>(*this),
                                   std::make_unique<SpecialAttackState>(*this), std::make_unique<KnockbackState>(*this),
                                   std::make_unique<StunState>(*this),          std::make_unique<WinState>(*this),
                                   std::make_unique<FrozenState>(*this),        std::make_unique<BoatIdleState>(*this),
                                   std::make_unique<BoatMoveState>(*this)}
{
    m_current = &State(StateIndex::Idle);
}

AnimationStateMachine::~AnimationStateMachine() = default;

void AnimationStateMachine::Step()
{
    AnimationState* current = m_current;
    current->Update();
    // At most one transition per step: the new state is not updated until the next one.
    if (current->CheckTransition(*this)) m_current = current->GetNext();
}

void AnimationStateMachine::ClearFlags()
{
    // Only the requests are cleared. The current state, its timer and the published id stay, so a
    // running state still finishes its time before it reacts.
    m_moving = m_jump = m_attack = m_special = m_knockback = false;
    m_stun = m_win = m_frozen = m_spare = m_boatMoving = false;
}

}  // namespace GAME
