#pragma once
// One playing seat of a match: a player number (1-4) bound to a bird and to
// the seat's five keys, the seat's points, and its per-frame status: frozen,
// slowed, knocked back, dizzy. The arena builds one per seat and deletes them
// at its end; the interaction rules, the match controller and the HUD read and
// write the fields directly.
#include <cstdint>
#include <memory>

namespace GAME {

class CharacterClass;

class Player {
public:
    // Builds the seat's bird (a Dodo, with a log line, for a type that names
    // none), hands it the match's fake hats and timed entities for its
    // special, and reads its keys from the seat's control scheme. Clears
    // InputFrozen.
    Player(int characterType, int playerNumber);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Once per frame, first in the arena's update: the bird, then the seat's
    // statuses.
    void Update();
    // Once per frame in the arena's late update (and at once when a dizziness
    // ends): the seat's keys drive the bird.
    void HandleInput();

    int m_playerNumber;
    std::unique_ptr<CharacterClass> m_character;
    // Virtual-key codes, indexes into the input key tables; 0 is never down.
    std::uint8_t m_jumpKey = 0;
    std::uint8_t m_leftKey = 0;
    std::uint8_t m_rightKey = 0;
    std::uint8_t m_specialKey = 0;
    std::uint8_t m_attackKey = 0;
    int m_points = 0;
    bool m_knockedBack = false;
    float m_knockbackTimer = 0.0f;  // set to 0.5 s by every knockback
    bool m_dizzy = false;
    int m_hits = 0;                // hits counted in the current hit window
    float m_hitWindowTime = 0.0f;  // time since the first counted hit
    float m_dizzyDuration = 2.0f;  // what the dizzy timer reloads to
    // Counts down by twice the step while dizzy: a first dizziness lasts 1.5 s,
    // every later one 1.0 s.
    float m_dizzyTimer = 3.0f;
    bool m_dizzySoundPlayed = false;
    float m_hitWindow = 5.0f;

private:
    void UpdateFrozen();
    void UpdateHolds();
    void UpdateKnockback();
    void UpdateHitWindow();
    void UpdateDizzy();
    // The counters of a dizziness that has ended, ready for the next one.
    void EndDizziness();
    // Unless the bird is busy: the attack fires in the bird's update.
    void RequestAttack();
    // A held attack (first) or special takes the place of a run: true when
    // one was requested.
    bool AttackOrSpecialHeld(bool attackHeld, bool specialHeld);
};

}  // namespace GAME
