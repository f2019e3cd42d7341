#pragma once
// Turns the request flags that gameplay raises and clears (moving, jump,
// attack, ...) into one current animation state, and publishes that state's
// animation id; the owner picks a sprite sheet by the id. A state knows only
// its minimum display time and its outgoing transitions: nothing of sprites,
// input or physics. Every bird owns one machine, and so does the boat of the
// map selection.
#include <array>
#include <memory>

namespace GAME {

class AnimationStateMachine;

// What the owners' sprite selection reads. The ids do not follow the
// machine's order of states: Jump is 1 and Run is 2.
enum AnimationId : int {
    ANIM_IDLE = 0,
    ANIM_JUMP = 1,
    ANIM_RUN = 2,
    ANIM_ATTACK = 3,
    ANIM_SPECIALATTACK = 4,
    ANIM_KNOCKBACK = 5,
    ANIM_STUN = 6,
    ANIM_WIN = 7,
    ANIM_FROZEN = 8,
    ANIM_BOATIDLE = 9,
    ANIM_BOATMOVE = 10,
};

// The machine's states in its own order (the order of the owners' eleven
// state durations).
enum class StateIndex : int {
    Idle,
    Run,
    Jump,
    Attack,
    SpecialAttack,
    Knockback,
    Stun,
    Win,
    Frozen,
    BoatIdle,
    BoatMove,
};
inline constexpr int kStateCount = 11;

// The base of the eleven state classes; one object per state per machine.
class AnimationState {
public:
    virtual ~AnimationState() = default;

    // While done: the first transition of this state's row that holds for the
    // machine's flags is kept as the next state, and the answer is true. While
    // not done, false at once.
    virtual bool CheckTransition(const AnimationStateMachine& machine);
    // The state the last successful check chose; clears done.
    virtual AnimationState* GetNext();
    // One fixed step: publish this state's id, then count the timer down; when
    // it has run out, reload it and become done (Attack, Knockback and Win
    // clear their own request flag at that moment).
    virtual void Update();
    virtual float GetDuration() const { return m_duration; }
    // Duration and timer both.
    virtual void SetDuration(float seconds);

    StateIndex Index() const { return m_index; }
    int GetAnimationId() const;
    float GetTimer() const { return m_timer; }
    bool IsDone() const { return m_done; }

    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

protected:
    AnimationState(AnimationStateMachine& owner, StateIndex index);

private:
    StateIndex m_index;
    float m_duration;
    float m_timer;
    bool m_done = false;
    AnimationState* m_next = nullptr;  // a state of the same machine
    AnimationStateMachine* m_owner;
};

class IdleState final : public AnimationState {
public:
    explicit IdleState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Idle) {}
};
class RunState final : public AnimationState {
public:
    explicit RunState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Run) {}
};
class JumpState final : public AnimationState {
public:
    explicit JumpState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Jump) {}
};
class AttackState final : public AnimationState {
public:
    explicit AttackState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Attack) {}
};
class SpecialAttackState final : public AnimationState {
public:
    explicit SpecialAttackState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::SpecialAttack) {}
};
class KnockbackState final : public AnimationState {
public:
    explicit KnockbackState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Knockback) {}
};
class StunState final : public AnimationState {
public:
    explicit StunState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Stun) {}
};
class WinState final : public AnimationState {
public:
    explicit WinState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Win) {}
};
class FrozenState final : public AnimationState {
public:
    explicit FrozenState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::Frozen) {}
};
class BoatIdleState final : public AnimationState {
public:
    explicit BoatIdleState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::BoatIdle) {}
};
class BoatMoveState final : public AnimationState {
public:
    explicit BoatMoveState(AnimationStateMachine& owner) : AnimationState(owner, StateIndex::BoatMove) {}
};

// Embedded by value in its owner. The owners read and write the flags and the
// current state directly.
class AnimationStateMachine {
public:
    // All flags clear, the eleven states at their construction durations, Idle
    // current. An owner that starts elsewhere assigns the current state itself.
    AnimationStateMachine();
    ~AnimationStateMachine();
    // The states point back at their machine.
    AnimationStateMachine(const AnimationStateMachine&) = delete;
    AnimationStateMachine& operator=(const AnimationStateMachine&) = delete;

    // Once per frame: Update the current state, check its transitions, and move
    // to the chosen state. The id written by Update shows a transition one step
    // later, when the new state runs its first Update.
    void Step();
    // Every request flag clear (the birds' ResetAnimationFlags).
    void ClearFlags();
    // Back to Idle, as the match does at the start of each round.
    void ResetToIdle() { m_current = &State(StateIndex::Idle); }

    AnimationState& State(StateIndex index) { return *m_states[static_cast<int>(index)]; }
    const AnimationState& State(StateIndex index) const { return *m_states[static_cast<int>(index)]; }
    StateIndex CurrentIndex() const { return m_current->Index(); }

    AnimationState* m_current;
    // The request flags, raised and cleared by gameplay; m_spare is raised by nothing.
    bool m_moving = false;
    bool m_jump = false;
    bool m_attack = false;
    bool m_special = false;
    bool m_knockback = false;
    bool m_stun = false;
    bool m_win = false;
    bool m_frozen = false;
    bool m_spare = false;
    bool m_boatMoving = false;
    std::array<std::unique_ptr<AnimationState>, kStateCount> m_states;
    // The id of the state that ran Update last.
    int m_animationId = ANIM_IDLE;
};

}  // namespace GAME
