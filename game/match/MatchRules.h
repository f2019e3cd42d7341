#pragma once
// The rules by which the characters of a match touch the world and each
// other, run once a frame after every seat's update: standing on ground, the
// Kiwi's slowing particles, taking the hat and fake hats, attacks, the new
// hat's short invulnerability, the Hoiho's freezing area, lava and the Teal's
// chicks. Everything works on contacts, the touch list physics keeps for each
// collider; an entity without a collider touches nothing. Each rule goes
// through the players in seat order.
#include <span>

namespace GAME {

class Player;

// How long a new hat stays out of reach, in seconds; every arena passes it.
inline constexpr float kHatInvulnerabilityLimit = 1.0f;

// The whole frame of rules, in their order. hatId is the hat the arena made at
// its start (its sparkles go with it); invulnerabilityTimer is the arena's own
// and is advanced and reset here.
void UpdateMatchInteractions(std::span<Player* const> players, int hatId, float& invulnerabilityTimer, float limit);

void UpdateGroundContacts(std::span<Player* const> players);
void ApplyKiwiParticleSlow(std::span<Player* const> players);
void UpdateHatPickup(std::span<Player* const> players, int hatId);
void ResolveAttacks(std::span<Player* const> players);
// Every "GT_Hat_Invul" entity becomes "GT_Hat" once the timer passes the limit.
void UpdateHatInvulnerability(float& timer, float limit);
void ApplyHoihoAoe(std::span<Player* const> players);
void ApplyLavaKnockback(std::span<Player* const> players);
void ApplyTealChicksKnockback(std::span<Player* const> players);

}  // namespace GAME
