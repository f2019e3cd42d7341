#pragma once
// The base of the seven birds: the tuning of running, jumping, the basic attack
// and the special; the status flags and timers that the player, the
// interaction rules and the match controller read and write; the animation
// machine; the character's eight effect entities; and the operations the birds
// share. A character is one engine entity (made from the bird's prefab by the
// bird) plus this object, which the seat's Player creates and deletes. Every
// timer steps by the fixed 1/60 s per call; each operation runs once a frame.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/common/AnimationStateMachine.h"

namespace ENGINE {
class Entity;
struct Vector2D;
}  // namespace ENGINE

namespace GAME {

// What the character is doing, as far as input and knockback care. Only
// knocked back (running keeps it) and stunned (input is ignored) change
// behaviour; 7 is not used.
enum ActionState : int {
    ACTION_IDLE = 0,
    ACTION_JUMPING = 1,
    ACTION_RUN_LEFT = 2,
    ACTION_RUN_RIGHT = 3,
    ACTION_ATTACKING = 4,
    ACTION_SPECIAL = 5,
    ACTION_KNOCKED_BACK = 6,
    ACTION_STUNNED = 8,
};

// The effect prefabs every character carries, in the order they are made.
inline constexpr std::array<const char*, 8> kEffectPrefabs = {
    "JumpDustPrefab",   "KnockbackPrefab",   "LandDustPrefab",      "RunDustPrefab",
    "SpecialActiveRed", "SpecialActiveBlue", "SpecialActiveYellow", "SpecialActiveGreen",
};
// Where the effects wait while unused, and where the auras go during a special.
inline constexpr float kEffectParkX = -25.0f, kEffectParkY = -25.0f;
inline constexpr float kAuraParkX = 100.0f, kAuraParkY = 100.0f;
inline constexpr const char* kEffectTag = "GT_CharacterEffects";

// What the Dodo's and the Kiwi's specials leave in the arena belongs to the
// match, which lists, ages and deletes it (a fake hat is a hat; particles are
// timed entities): the seat hands its bird these, and a bird without them
// makes nothing. Lifetimes in seconds.
struct SpecialSpawns {
    // A fake hat thrown from a position with a velocity.
    ENGINE::Entity* (*fakeHat)(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity,
                               float lifetime) = nullptr;
    // A short-lived effect entity from a prefab.
    ENGINE::Entity* (*timedEntity)(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, float lifetime,
                                   const std::string& prefab) = nullptr;
};

class CharacterClass {
public:
    // Deletes the character's entity, its effect entities and the entities the
    // bird adopted: on a restart the arena's scene is not unloaded, so nothing
    // else removes them.
    virtual ~CharacterClass();

    // The bird's own special effect, run once per special after the wind-up.
    virtual void Special() {}
    // Back to idle at the start of a round; the birds also clear the machine's flags.
    virtual void ResetState() { m_actionState = ACTION_IDLE; }
    // The birds step the machine and pick their sprite sheet.
    virtual void UpdateAnimation() {}
    // The effects that have played, the busy timer and the basic attack; the
    // birds run their own timers, the animation and the special first.
    virtual void Update();

    // One frame of running while the key is held.
    void MoveLeft();
    void MoveRight();
    // A jump request.
    void Jump();
    // A special request: refused while busy, frozen or while one runs (the
    // special timer is also the cooldown).
    void StartSpecial();
    // The running special, and the aura while none runs.
    void UpdateSpecial();
    // Keeps the player's aura on the character.
    void PlaceSpecialAura();
    // The eight effect entities, parked and tagged "GT_CharacterEffects".
    void CreateEffects();
    // The bird's textures (and the effects'), and their release.
    void LoadChar();
    void UnloadChar();
    void PlayVictoryVoice();

    // The character's entity, or null when the bird has none.
    ENGINE::Entity* GetEntity() const;
    // The effect entity of a prefab name, or null when it was never made.
    ENGINE::Entity* GetEffect(const std::string& prefab) const;

    CharacterClass(const CharacterClass&) = delete;
    CharacterClass& operator=(const CharacterClass&) = delete;

    int m_entityId = -1;  // set by the bird
    bool m_hasHat = false;
    bool m_specialFired = false;
    bool m_busy = false;
    float m_frozenTimer = 0.0f;
    int m_characterType;
    float m_baseMoveSpeed = 4.5f;
    float m_moveSpeed = 4.5f;
    float m_jumpVelocity = -12.0f;  // y grows downwards
    float m_specialTimer = 0.0f;
    float m_specialAnimTime = 1.0f;
    float m_specialAnimTimer = 1.0f;
    float m_slowTimer = 0.0f;
    float m_busyTime = 0.2f;
    float m_busyTimer = 0.2f;
    float m_attackDelay = 0.2f;
    float m_attackDelayTimer = 0.2f;
    float m_knockbackPush = 60.0f;
    float m_knockbackLift = 7.0f;
    bool m_attackRequested = false;
    AnimationStateMachine m_animation;
    bool m_animationFrozen = false;
    std::array<float, kStateCount> m_stateDurations{};  // set by the bird, in the machine's order
    int m_actionState = ACTION_IDLE;
    std::map<std::string, ENGINE::Entity*> m_effects;
    int m_playerNumber = 0;  // 1-4, set by the Player
    SpecialSpawns m_spawns;  // set by the Player
    float m_specialWindUp = 0.0f;
    float m_specialWindUpTimer = 0.0f;
    float m_effectHoldA = 0.0f;
    float m_effectHoldB = 0.0f;
    bool m_specialEffectOn = false;
    bool m_specialRunning = false;
    bool m_grounded = false;
    bool m_airborne = false;
    bool m_specialHitboxLive = false;
    bool m_attackHitboxLive = false;
    bool m_shielded = false;
    bool m_knockedBack = false;
    bool m_frozen = false;

protected:
    explicit CharacterClass(int characterType);

    // An entity the bird made for its special, deleted with the character.
    void AdoptEntity(ENGINE::Entity* entity);
    // Gives each animation state the bird's duration from m_stateDurations.
    void ApplyStateDurations();

private:
    void Run(float direction);
    void PlayVoice(const char* suffix) const;
    // Dust and hit stars that have played leave the screen.
    void ParkPlayedEffects();

    // The channel of this bird's last footstep: a new one starts only once it ended.
    int m_footstepChannel = -1;
    // Sets of effect-texture references LoadChar took and UnloadChar has not
    // given back yet.
    int m_effectTextureHolds = 0;
    std::vector<ENGINE::Entity*> m_ownEntities;
};

}  // namespace GAME
