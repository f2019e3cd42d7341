#pragma once
// The hat a match is fought over, and the fake hats the Dodo throws and a
// knocked-back wearer drops. A hat's life is told by tags: a new hat is
// "GT_Hat_Invul" and cannot be taken until the interaction rules make it
// "GT_Hat"; fake hats are "GT_Fake_Hat" by their prefab. Fake hats are listed
// in FakeHats (MatchGlobals.h) and expire after their lifetime.
#include <span>
#include <string>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

class Player;

inline constexpr const char* kHatName = "Tipare";
inline constexpr const char* kNewHatTag = "GT_Hat_Invul";
inline constexpr const char* kFakeHatTag = "GT_Fake_Hat";
inline constexpr const char* kSparkleTag = "GT_Sparkler";
inline constexpr const char* kSparklePrefab = "TipareSparkPrefab";
inline constexpr const char* kFakeHatPrefab = "FakeHatPrefab";

// The hat at a position with a velocity (x and y). A round's new hat floats
// where it is made, between two sparkles; a dropped hat falls and has none.
// Null when every entity is in use.
ENGINE::Entity* CreateHat(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, bool dropped);

// A fake hat from the prefab, listed with its lifetime. Null when every entity
// is in use (nothing is listed then).
ENGINE::Entity* CreateFakeHat(const ENGINE::Vector2D& position, const ENGINE::Vector2D& velocity, float lifetime,
                              const std::string& prefab);

// Once per frame: fake hats age by one step; the first that has reached its
// lifetime is deleted, and its expiry strips every worn fake hat (at most one
// expires a frame). A record whose hat no longer carries the fake hat's tag is
// passed over.
void UpdateFakeHats(std::span<Player* const> players);

// Drops the record of a fake hat that has been taken, before its slot can be
// handed to a new entity that the old record would age and delete.
void ForgetFakeHat(const ENGINE::Entity* fakeHat);

}  // namespace GAME
