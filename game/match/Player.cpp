#include "game/match/Player.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/InputSystem.h"
#include "game/birds/BirdFactory.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EngineServices.h"
#include "game/common/Random.h"
#include "game/match/Hats.h"
#include "game/match/MatchGlobals.h"
#include "game/match/TimedEntities.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
// A dizziness runs on its own clock, twice the step.
constexpr float kDizzyStep = 0.033332f;
constexpr float kSlowSpeed = 2.0f;
constexpr float kJumpVelocity = -12.0f;
// The fall speed the seat allows after its update, and after its input pass.
constexpr float kFallCapUpdate = 11.0f;
constexpr float kFallCapInput = 13.0f;
constexpr int kDizzySounds = 2;
constexpr int kFallbackCharacter = 0;  // the settings' own default bird

void CapFallSpeed(CharacterClass& character, float cap)
{
    ENGINE::Entity* entity = character.GetEntity();
    ENGINE::ECSRigidBody* body = entity ? entity->GetRigidBody() : nullptr;
    if (body) body->SetVelY(std::min(body->GetVelY(), cap));
}

// The fake hats a seat's Dodo throws are the match's, from its prefab.
ENGINE::Entity* ThrowFakeHat(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, float lifetime)
{
    return CreateFakeHat(position, velocity, lifetime, kFakeHatPrefab);
}

bool Held(std::uint8_t key) { return ENGINE::InputSystem::GetInstance()->IsKeyHeld(key); }
bool Pressed(std::uint8_t key) { return ENGINE::InputSystem::GetInstance()->IsKeyTriggered(key); }

}  // namespace

Player::Player(int characterType, int playerNumber) : m_playerNumber(playerNumber)
{
    InputFrozen = false;

    if (playerNumber >= 1 && playerNumber <= ENGINE::ControlSchemeCount) {
        using ENGINE::InputAction;
        const ENGINE::ControlScheme scheme = ENGINE::ControllerSystem::GetInstance()->GetScheme(playerNumber - 1);
        // A scheme outside 0-3 gives every key 0, and the attack key reports it.
        m_jumpKey = ENGINE::ActionKey(scheme, InputAction::Up);
        m_leftKey = ENGINE::ActionKey(scheme, InputAction::Left);
        m_rightKey = ENGINE::ActionKey(scheme, InputAction::Right);
        m_specialKey = ENGINE::ActionKey(scheme, InputAction::Special);
        m_attackKey = ENGINE::ActionKey(scheme, InputAction::Attack);
    }

    m_character = CreateCharacter(characterType);
    if (!m_character) {
        // Every use of a seat reaches its bird: a seat without one cannot play.
        ENGINE::ConsoleLog("Player::Player: character type " + std::to_string(characterType) +
                           " is not a bird; the seat plays a Dodo.");
        m_character = CreateCharacter(kFallbackCharacter);
    }
    m_character->m_playerNumber = playerNumber;
    m_character->m_spawns = {ThrowFakeHat, SpawnTimedEntity};
}

Player::~Player() = default;

void Player::Update()
{
    m_character->Update();
    UpdateFrozen();
    CapFallSpeed(*m_character, kFallCapUpdate);
    UpdateHolds();
    UpdateKnockback();
    UpdateHitWindow();
    UpdateDizzy();
}

void Player::UpdateFrozen()
{
    CharacterClass& c = *m_character;
    if (c.m_frozen && c.m_frozenTimer >= 0.0f) {
        c.m_frozenTimer -= kStep;
        c.m_animation.m_frozen = true;
    } else if (c.m_frozenTimer < 0.0f) {
        c.m_frozen = false;
        c.m_animation.m_frozen = false;
    }
}

// The slow (S) counts only while neither effect hold runs (A: a Cassowary on
// fire, B: a Hoiho's frost); speed, jump and colour come back in every frame
// in which none of the three runs.
void Player::UpdateHolds()
{
    CharacterClass& c = *m_character;
    float& slow = c.m_slowTimer;
    float& holdA = c.m_effectHoldA;
    float& holdB = c.m_effectHoldB;
    const auto reset = [&c] {
        c.m_jumpVelocity = kJumpVelocity;
        c.m_moveSpeed = c.m_baseMoveSpeed;
        ENGINE::Entity* entity = c.GetEntity();
        if (entity && entity->GetGraphics()) entity->GetGraphics()->SetRGB(1.0f, 1.0f, 1.0f);
    };

    if (slow > 0.0f && holdB <= 0.0f) {
        if (holdA <= 0.0f) {
            slow -= kStep;
            c.m_moveSpeed = kSlowSpeed;
        }
    } else if (holdA <= 0.0f && holdB <= 0.0f) {
        reset();
    }

    if (holdB > 0.0f)
        holdB -= kStep;
    else if (holdA <= 0.0f && slow <= 0.0f)
        reset();

    if (holdA > 0.0f)
        holdA -= kStep;
    else if (slow <= 0.0f && holdB <= 0.0f)
        reset();
}

// Only the end of a knockback gives the bird back: clearing busy in every
// other frame would cut short the busy time after each attack.
void Player::UpdateKnockback()
{
    CharacterClass& c = *m_character;
    if (!m_knockedBack) return;
    if (m_knockbackTimer > 0.0f) {
        m_knockbackTimer -= kStep;
        c.m_busy = true;
        c.m_knockedBack = true;
        return;
    }
    m_knockedBack = false;
    c.m_knockedBack = false;
    c.m_busy = false;
    c.m_actionState = ACTION_IDLE;
}

void Player::UpdateHitWindow()
{
    if (m_hits <= 0) return;
    m_hitWindowTime += kStep;
    if (m_hitWindowTime < m_hitWindow) {
        if (m_hits >= 2) m_dizzy = true;
    } else if (m_dizzy) {
        // The window closing ends a dizziness as its own timer would, or the
        // next one would start silent and half run.
        EndDizziness();
    } else {
        // No dizziness ran: the dizzy timer keeps what the next one needs.
        m_hits = 0;
        m_hitWindowTime = 0.0f;
    }
}

void Player::UpdateDizzy()
{
    CharacterClass& c = *m_character;
    if (!m_dizzy) {
        c.m_animation.m_stun = false;
        return;
    }
    c.m_animation.m_stun = true;
    if (!m_dizzySoundPlayed) {
        c.m_actionState = ACTION_STUNNED;
        const int sound = Rand() % kDizzySounds;
        Audio()->PlaySound("SFX_N_KTK Sound effects_Dizzy" + std::to_string(sound + 1));
        m_dizzySoundPlayed = true;
    }
    if (m_dizzyTimer > 0.0f) {
        m_dizzyTimer -= kDizzyStep;
        c.m_busy = true;
        return;
    }
    EndDizziness();
    HandleInput();
}

void Player::EndDizziness()
{
    // The seat answers its keys again: the bird is no longer stunned, nor
    // busy unless a knockback still runs.
    CharacterClass& c = *m_character;
    c.m_actionState = m_knockedBack ? ACTION_KNOCKED_BACK : ACTION_IDLE;
    c.m_busy = m_knockedBack;
    m_dizzy = false;
    m_dizzySoundPlayed = false;
    m_dizzyTimer = m_dizzyDuration;
    m_hits = 0;
    m_hitWindowTime = 0.0f;
}

void Player::RequestAttack()
{
    if (m_character->m_busy) return;
    m_character->m_actionState = ACTION_ATTACKING;
    m_character->m_attackRequested = true;
}

// The order of the tests is the game's feel: holding left, jump and attack
// jumps and attacks, while right, jump and attack only attacks.
void Player::HandleInput()
{
    CharacterClass& c = *m_character;
    if (InputFrozen || c.m_actionState == ACTION_STUNNED) return;
    CapFallSpeed(c, kFallCapInput);

    const bool jumpHeld = Held(m_jumpKey), leftHeld = Held(m_leftKey), rightHeld = Held(m_rightKey);
    const bool specialHeld = Held(m_specialKey), attackHeld = Held(m_attackKey);
    if (!jumpHeld && !leftHeld && !rightHeld && !attackHeld && !specialHeld) {
        c.m_animation.m_moving = false;
        c.m_actionState = ACTION_IDLE;
    }

    if (Pressed(m_attackKey))
        RequestAttack();
    else if (Pressed(m_specialKey))
        c.StartSpecial();

    if (Pressed(m_jumpKey)) {
        if (attackHeld) {
            RequestAttack();
            return;
        }
        if (specialHeld) {
            if (c.m_actionState == ACTION_KNOCKED_BACK) return;
            c.m_actionState = ACTION_IDLE;
            c.m_animation.m_moving = false;
            c.StartSpecial();
            return;
        }
        c.Jump();
    }

    if (leftHeld) {
        if (jumpHeld) c.Jump();
        if (!AttackOrSpecialHeld(attackHeld, specialHeld)) c.MoveLeft();
        return;
    }
    if (rightHeld) {
        if (jumpHeld) {
            if (AttackOrSpecialHeld(attackHeld, specialHeld)) return;
            c.Jump();
        }
        if (!AttackOrSpecialHeld(attackHeld, specialHeld)) c.MoveRight();
    }
}

bool Player::AttackOrSpecialHeld(bool attackHeld, bool specialHeld)
{
    if (attackHeld) {
        RequestAttack();
        return true;
    }
    if (specialHeld) {
        m_character->StartSpecial();
        return true;
    }
    return false;
}

}  // namespace GAME
